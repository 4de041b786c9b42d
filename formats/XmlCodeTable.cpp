/*
 * Converts text to and from XML escaped form with an ordered table of pairs seeded with the five
 * standard entities; add appends pairs and refuses a repeated decoded form. encode applies the
 * pairs in table order and writes bytes of 128 and above as three-digit numeric references. decode
 * turns such references back into bytes first, then undoes the pairs in reverse order. add also
 * tracks whether every pair keeps the '&name;' shape, which lets decode use one scan, and which
 * first bytes can start an encoded form, which mayDecode checks.
 */
#include "formats/XmlCodeTable.h"

#include <cstring>

namespace {

// Replaces every occurrence of from by to, left to right; false when there was none (out is
// then left as it was).
bool replaceAll(std::string_view text, std::string_view from, std::string_view to,
                std::string& out) {
    // An empty from would match everywhere, so it counts as no match.
    if (from.empty()) {
        return false;
    }
    std::size_t at = text.find(from);
    if (at == std::string_view::npos) {
        return false;
    }
    out.clear();
    std::size_t pos = 0;
    while (at != std::string_view::npos) {
        out.append(text.data() + pos, at - pos);
        out.append(to.data(), to.size());
        pos = at + from.size();
        at = text.find(from, pos);
    }
    out.append(text.data() + pos, text.size() - pos);
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

XmlCodeTable::XmlCodeTable() {
    mPairs.reserve(8);
    std::memset(mTrigger, 0, sizeof mTrigger);
    std::memset(mEncodedBytes, 0, sizeof mEncodedBytes);
    // '&' is marked before any pair is added, so the count starts at 1 and adding "&amp;" does not
    // raise it.
    mTrigger[static_cast<unsigned char>('&')] = true;
    mTriggerCount = 1;
    add("&", "&amp;");
    add("<", "&lt;");
    add(">", "&gt;");
    add("\"", "&quot;");
    add("'", "&apos;");
}

XmlCodeTable& XmlCodeTable::shared() {
    static XmlCodeTable table;
    return table;
}

bool XmlCodeTable::add(std::string_view decoded, std::string_view encoded) {
    // Pairs are matched on the decoded form only, and a second pair for the same decoded text
    // leaves the table unchanged.
    for (const auto& existing : mPairs) {
        if (existing.first == decoded) {
            return false;
        }
    }
    mPairs.emplace_back(std::string(decoded), std::string(encoded));
    // Once a pair breaks the shape, the flag stays false. To keep it, the encoded form must be
    // '&', then text with no '&' or ';', then ';', and none of the decoded bytes may appear in any
    // earlier encoded form.
    if (mEntityShaped) {
        bool entity =
            encoded.size() >= 2 && encoded.front() == '&' && encoded.back() == ';' &&
            encoded.substr(1, encoded.size() - 2).find_first_of("&;") == std::string_view::npos;
        for (char c : decoded) {
            entity = entity && !mEncodedBytes[static_cast<unsigned char>(c)];
        }
        mEntityShaped = entity;
        for (char c : encoded) {
            mEncodedBytes[static_cast<unsigned char>(c)] = true;
        }
    }
    if (!encoded.empty() && !mTrigger[static_cast<unsigned char>(encoded[0])]) {
        mTrigger[static_cast<unsigned char>(encoded[0])] = true;
        ++mTriggerCount;
    }
    return true;
}

bool XmlCodeTable::mayDecode(std::string_view text) const {
    if (text.empty()) {
        return false;
    }
    // With '&' as the only trigger, one memchr over the text answers the same question.
    if (mTriggerCount == 1) {
        return std::memchr(text.data(), '&', text.size()) != nullptr;
    }
    for (char c : text) {
        if (mTrigger[static_cast<unsigned char>(c)]) {
            return true;
        }
    }
    return false;
}

void XmlCodeTable::decode(std::string_view text, std::string& out) const {
    // The three-argument form takes scratch from the caller and reuses its storage.
    std::string scratch;
    decode(text, out, scratch);
}

void XmlCodeTable::decode(std::string_view text, std::string& out, std::string& scratch) const {
    // Numeric references, into scratch when there is one.
    bool replaced = false;
    std::size_t pos = 0;
    std::size_t at = text.find("&#");
    // Only references of exactly three digits count, so "&#233;" becomes byte 233. The scan ends
    // at the first "&#" not of that shape, and the rest of the text is copied unchanged.
    while (at != std::string_view::npos && at + 6 <= text.size() && isDigit(text[at + 2]) &&
           isDigit(text[at + 3]) && isDigit(text[at + 4]) && text[at + 5] == ';') {
        if (!replaced) {
            scratch.clear();
            replaced = true;
        }
        const int value =
            (text[at + 2] - '0') * 100 + (text[at + 3] - '0') * 10 + (text[at + 4] - '0');
        scratch.append(text.data() + pos, at - pos);
        // The value is taken modulo 256, so "&#300;" gives byte 44.
        scratch.push_back(static_cast<char>(value % 256));
        pos = at + 6;
        at = text.find("&#", pos);
    }
    if (replaced) {
        scratch.append(text.data() + pos, text.size() - pos);
    }
    const std::string_view numeric = replaced ? std::string_view(scratch) : text;

    if (mEntityShaped) {
        decodeEntities(numeric, out);
        return;
    }
    out.assign(numeric.data(), numeric.size());
    // Pairs are undone last added first, so "&amp;" is undone after every other pair, and
    // "&amp;lt;" decodes to "&lt;" rather than "<".
    for (std::size_t i = mPairs.size(); i-- > 0;) {
        if (replaceAll(out, mPairs[i].second, mPairs[i].first, scratch)) {
            out.swap(scratch);
        }
    }
}

void XmlCodeTable::decodeEntities(std::string_view text, std::string& out) const {
    out.clear();
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t pos = 0;
    std::size_t at = 0;
    while (at < size) {
        const void* amp = std::memchr(data + at, '&', size - at);
        if (amp == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(amp) - data);
        std::size_t end = at + 1;
        // A name runs to the next ';'. Meeting another '&' first means this '&' starts no
        // reference, and the scan restarts at the new '&'.
        while (end < size && data[end] != '&' && data[end] != ';') {
            ++end;
        }
        // With no ';' before the end, the rest of the text is copied as it is.
        if (end == size) {
            break;
        }
        if (data[end] == '&') {
            at = end;
            continue;
        }
        const std::size_t length = end - at + 1;
        // Only a whole "&name;" equal to an encoded form is replaced, last added pair first. An
        // unknown name such as "&foo;" is kept, and the scan moves past its ';'.
        for (std::size_t i = mPairs.size(); i-- > 0;) {
            const std::string& encoded = mPairs[i].second;
            if (encoded.size() == length && std::memcmp(encoded.data(), data + at, length) == 0) {
                out.append(data + pos, at - pos);
                out.append(mPairs[i].first);
                pos = end + 1;
                break;
            }
        }
        at = end + 1;
    }
    out.append(data + pos, size - pos);
}

void XmlCodeTable::encode(std::string_view text, std::string& out) const {
    std::string current(text);
    std::string next;
    // Pairs run in table order with "&" first, so the '&' of entities made by later pairs is not
    // escaped again: "<" becomes "&lt;", not "&amp;lt;".
    for (const auto& p : mPairs) {
        if (replaceAll(current, p.first, p.second, next)) {
            current.swap(next);
        }
    }
    out.clear();
    out.reserve(current.size());
    for (char c : current) {
        const auto byte = static_cast<unsigned char>(c);
        // Each byte of 128 and above, such as each byte of a UTF-8 sequence, becomes a three-digit
        // reference: byte 233 is written as "&#233;", which decode reads back.
        if (byte >= 128) {
            char reference[8];
            reference[0] = '&';
            reference[1] = '#';
            reference[2] = static_cast<char>('0' + byte / 100);
            reference[3] = static_cast<char>('0' + byte / 10 % 10);
            reference[4] = static_cast<char>('0' + byte % 10);
            reference[5] = ';';
            out.append(reference, 6);
        } else {
            out.push_back(c);
        }
    }
}
