/*
 * Turns the tokens of an XML text into a flat event list. Writer lays each event out as a type
 * byte, native 32-bit words and length-prefixed strings. evaluate walks the tokens with a stack of
 * open elements, counting each one's entries and attributes. An open event is written with zero
 * counts and patched when its element closes. read() walks the same layout back.
 */
#include "api/XmlEvaluator.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "formats/XmlCodeTable.h"
#include "formats/XmlTokenizer.h"

namespace {

// Length word of an unnamed open event; text() refuses strings this long, so no real name length
// can equal it.
constexpr std::uint32_t kNoName = 0xFFFFFFFFu;

class Writer {
  public:
    Writer(XmlBuffer& out, const XmlCodeTable& codes) : mOut(out), mCodes(codes) {}

    bool ok() const { return mOk; }
    bool tooLarge() const { return mTooLarge; }

    // Writes an open event; returns its offset for patching the counts later.
    std::size_t open(std::uint32_t index, const std::string_view* name) {
        const std::size_t offset = mOut.size();
        const std::uint32_t words[4] = {index, 0, 0, kNoName};
        header(XmlEvaluator::Event::kOpen, words, name == nullptr ? 4 : 3);
        if (name != nullptr) {
            text(*name);
        }
        return offset;
    }

    // Skipped after a failed write, since the open event may then be missing; offset + 1 + 4 steps
    // over the type byte and the index word onto the two counts.
    void patchCounts(std::size_t offset, std::size_t content, std::size_t attributes) {
        if (!mOk) {
            return;
        }
        const std::uint32_t counts[2] = {clamp(content), clamp(attributes)};
        mOut.patch(offset + 1 + 4, counts, sizeof counts);
    }

    void attribute(std::string_view name, std::string_view value) {
        header(XmlEvaluator::Event::kAttribute, nullptr, 0);
        text(name);
        decoded(value);
    }

    void content(std::uint32_t index, std::string_view value) {
        header(XmlEvaluator::Event::kText, &index, 1);
        decoded(value);
    }

    void close() { header(XmlEvaluator::Event::kClose, nullptr, 0); }

  private:
    // Keeps counts positive as the int sizes that pushTree hands to lua_createtable.
    static std::uint32_t clamp(std::size_t n) {
        return n > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<std::uint32_t>(n);
    }

    // The event type and up to four words, in one piece.
    void header(char type, const std::uint32_t* words, std::size_t count) {
        char bytes[1 + 4 * sizeof(std::uint32_t)];
        bytes[0] = type;
        if (count > 0) {
            std::memcpy(bytes + 1, words, count * sizeof(std::uint32_t));
        }
        // Once mOk is false, every later write is skipped.
        mOk = mOk && mOut.append(bytes, 1 + count * sizeof(std::uint32_t));
    }
    // A length word and the bytes.
    void text(std::string_view s) {
        if (s.size() >= kNoName) {
            mTooLarge = true;
            mOk = false;
            return;
        }
        const auto length = static_cast<std::uint32_t>(s.size());
        // Reserving first means the two appends need no growth and cannot fail between the length
        // and the bytes.
        mOk = mOk && mOut.reserve(sizeof length + s.size()) &&
              mOut.append(&length, sizeof length) && mOut.append(s.data(), s.size());
    }
    void decoded(std::string_view s) {
        if (!mCodes.mayDecode(s)) {
            text(s);
            return;
        }
        mCodes.decode(s, mDecoded, mScratch);
        text(mDecoded);
    }

    XmlBuffer& mOut;
    const XmlCodeTable& mCodes;
    std::string mDecoded;
    std::string mScratch;
    bool mOk = true;
    bool mTooLarge = false;
};

bool isStructure(std::string_view token, char marker) {
    return !token.empty() && token[0] == marker;
}

// An open element: where its event is, and what it holds so far.
struct OpenElement {
    // Offset of the open event, for patchCounts; content counts child elements and text alike and
    // numbers the next entry.
    std::size_t offset;
    std::size_t content;
    std::size_t attributes;
};

XmlEvaluator::Status evaluate(const char* text, std::size_t length, const XmlCodeTable& codes,
                              XmlBuffer& out, std::size_t maxDepth) {
    // The events take about as much room as the text.
    out.reserve(length + length / 4 + 64);
    Writer writer(out, codes);
    XmlTokenizer tokens(text, length);
    std::vector<OpenElement> open;
    bool rootSeen = false;

    // Closes the current element; true when it was the root.
    auto close = [&]() {
        writer.patchCounts(open.back().offset, open.back().content, open.back().attributes);
        writer.close();
        open.pop_back();
        return open.empty();
    };

    while (writer.ok() && tokens.next()) {
        std::string_view token = tokens.token();
        if (isStructure(token, XmlTokenizer::kTagOpened)) {
            if (open.empty() && rootSeen) {
                break;
            }
            // With maxDepth 256, the tag that would make the 257th open element returns kTooDeep,
            // leaving the events so far in out.
            if (maxDepth > 0 && open.size() >= maxDepth) {
                return XmlEvaluator::Status::kTooDeep;
            }
            rootSeen = true;
            // The root gets 0; an entry takes the parent's incremented content count, so in
            // <a>x<b/></a> x gets 1 and b gets 2.
            const auto index = static_cast<std::uint32_t>(open.empty() ? 0 : ++open.back().content);
            // A tag at the very end of the text still opens an unnamed element, which is left for
            // the final loop.
            if (!tokens.next()) {
                open.push_back({writer.open(index, nullptr), 0, 0});
                break;
            }
            token = tokens.token();
            // When the tag closes at once, no name is read, and that token goes to the header loop
            // without another next().
            const bool nameIsEnd = isStructure(token, XmlTokenizer::kHeaderClosed) ||
                                   isStructure(token, XmlTokenizer::kElementEnded);
            open.push_back({writer.open(index, nameIsEnd ? nullptr : &token), 0, 0});
            // The header: attributes up to its end.
            bool ended = true;
            bool more = nameIsEnd || tokens.next();
            while (more && writer.ok()) {
                token = tokens.token();
                if (isStructure(token, XmlTokenizer::kHeaderClosed)) {
                    ended = false;
                    break;
                }
                if (isStructure(token, XmlTokenizer::kElementEnded)) {
                    break;
                }
                // Tokens without '=' are skipped. For id="7": equals is 2, start is 4 (past '='
                // and the quote), end is 5, and the value is "7"; if start is not below end, the
                // value is empty.
                const std::size_t equals = token.find('=');
                if (equals != std::string_view::npos) {
                    const std::size_t start = equals + 2;
                    const std::size_t end = token.size() - 1;
                    const std::string_view value =
                        start < end ? token.substr(start, end - start) : std::string_view();
                    writer.attribute(token.substr(0, equals), value);
                    ++open.back().attributes;
                }
                more = tokens.next();
            }
            if (!more) {
                break;  // the text ended inside the tag
            }
            if (ended && close()) {
                break;
            }
        } else if (isStructure(token, XmlTokenizer::kElementEnded)) {
            // An end token closes the innermost element whatever it names; with none open, it is
            // skipped.
            if (!open.empty() && close()) {
                break;
            }
        } else if (!open.empty()) {
            writer.content(static_cast<std::uint32_t>(++open.back().content), token);
        }
    }
    // Elements left open end with the text.
    while (writer.ok() && !open.empty()) {
        // These get their counts but no close event; pushTree pops the element still on its stack
        // after the list.
        writer.patchCounts(open.back().offset, open.back().content, open.back().attributes);
        open.pop_back();
    }
    // Checked before ok() because text() clears mOk too.
    if (writer.tooLarge()) {
        return XmlEvaluator::Status::kTooLarge;
    }
    return writer.ok() ? XmlEvaluator::Status::kOk : XmlEvaluator::Status::kNoMemory;
}

// memcpy is used because words follow a one-byte type and may be unaligned.
std::uint32_t readWord(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

XmlEvaluator::Status XmlEvaluator::run(const char* text, std::size_t length,
                                       const XmlCodeTable& codes, XmlBuffer& out,
                                       std::size_t maxDepth) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        return Status::kTooLarge;
    }
    // A bad_alloc from the element stack or the decode strings becomes kNoMemory.
    try {
        return evaluate(text, length, codes, out, maxDepth);
    } catch (const std::bad_alloc&) {
        return Status::kNoMemory;
    }
}

bool XmlEvaluator::read(const XmlBuffer& events, std::size_t& offset, Event& event) {
    if (offset >= events.size()) {
        return false;
    }
    const char* p = events.data() + offset;
    // Reset so that fields this event type does not carry read as zero or empty.
    event = Event();
    event.type = static_cast<Event::Type>(*p++);
    switch (event.type) {
        case Event::kOpen: {
            event.index = readWord(p);
            event.contentCount = readWord(p + 4);
            event.attributeCount = readWord(p + 8);
            // kNoName marks an unnamed element; otherwise this is the length of the name that
            // follows.
            const std::uint32_t n = readWord(p + 12);
            p += 16;
            event.hasName = n != kNoName;
            if (event.hasName) {
                event.name = std::string_view(p, n);
                p += n;
            }
            break;
        }
        case Event::kAttribute: {
            std::uint32_t n = readWord(p);
            event.name = std::string_view(p + 4, n);
            p += 4 + n;
            n = readWord(p);
            event.value = std::string_view(p + 4, n);
            p += 4 + n;
            break;
        }
        case Event::kText: {
            event.index = readWord(p);
            const std::uint32_t n = readWord(p + 4);
            event.name = std::string_view(p + 8, n);
            p += 8 + n;
            break;
        }
        case Event::kClose:
            break;
    }
    offset = static_cast<std::size_t>(p - events.data());
    return true;
}
