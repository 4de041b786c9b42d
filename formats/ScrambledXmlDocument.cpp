/*
 * Feeds TinyXML's parser from four entry points: file name, stream, bytes in memory and string.
 * Each one resets the document's state, builds a zero-padded copy of the text and hands it to
 * parsePadded. File, stream and byte loads first descramble the copy in place with SaveCodec and
 * normalise its line ends, while Parse copies the caller's text as it is. parsePadded runs
 * nestsDeeperThan before the base parser and records a refusal in mTooDeep. nestsDeeperThan counts
 * possible element starts and walks the text with TinyXML's own node readers only when that count
 * passes the limit, keeping the open end tags in a vector instead of recursing.
 */
#include "formats/ScrambledXmlDocument.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "formats/SaveCodec.h"

namespace {

// CR LF and lone CR become LF, up to the first zero byte. Everything after the text, up to
// the end of the buffer, is zeroed: TinyXML may step a few bytes past the terminator.
void normaliseLineEnds(char* buffer, std::size_t size) {
    // q never passes p, because each step writes at most one byte for each byte it reads, so the
    // rewrite can share the buffer.
    const char* p = buffer;
    char* q = buffer;
    while (*p != '\0') {
        if (*p == '\r') {
            *q++ = '\n';
            ++p;
            if (*p == '\n') {
                ++p;
            }
        } else {
            *q++ = *p++;
        }
    }
    // Zeroing from q matters because removed CRs leave stale bytes between the new end of the text
    // and the old one.
    std::memset(q, 0, static_cast<std::size_t>(buffer + size - q));
}

}  // namespace

ScrambledXmlDocument::ScrambledXmlDocument(unsigned char key) : mKey(key) {}

bool ScrambledXmlDocument::LoadFile(TiXmlEncoding encoding) {
    // The name is copied first because the called LoadFile passes it to SetValue, which replaces
    // the string that ValueStr refers to.
    const std::string name = ValueStr();
    return LoadFile(name.c_str(), encoding);
}

bool ScrambledXmlDocument::LoadFile(const char* filename, TiXmlEncoding encoding) {
    SetValue(filename);
    std::string data;
    // The reader applies the size, file-type and opening rules, and the status it keeps tells the
    // failures apart below.
    if (mReader.read(filename, data) != DataFileReader::Status::kOk) {
        // A file that cannot be opened leaves the document as it was, as TinyXML's own load
        // does; a file that was opened and refused empties it.
        ClearError();
        mTooDeep = false;
        if (mReader.status() != DataFileReader::Status::kCannotOpen) {
            Clear();
            location.Clear();
        }
        // Running out of memory is reported as TinyXML's general error, and any other refusal as a
        // file-open error.
        SetError(mReader.status() == DataFileReader::Status::kNoMemory ? TIXML_ERROR
                                                                       : TIXML_ERROR_OPENING_FILE,
                 nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // The bytes as read, marker included, take the same path as bytes held in memory.
    return loadBytes(data.data(), data.size(), encoding);
}

bool ScrambledXmlDocument::LoadFile(FILE* file, TiXmlEncoding encoding) {
    // A null stream fails before Clear, so the document keeps its earlier contents.
    ClearError();
    mTooDeep = false;
    if (file == nullptr) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    Clear();
    location.Clear();

    // Only regular files (or streams without a descriptor) have a length to read.
    struct stat info;
    const int fd = fileno(file);
    // A negative descriptor skips the check; otherwise a failed fstat, or a stream that is not a
    // regular file such as a pipe or directory, is refused.
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    long length = 0;
    // If seeking to the end fails, length stays 0 and the stream is reported as empty.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    std::fseek(file, 0, SEEK_SET);
    if (length <= 0) {
        SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (static_cast<unsigned long>(length) > DataFileReader::kMaxSize) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(length);
    // One byte for the terminator plus kPadding zero bytes after it, so reading a few bytes past
    // the terminator still lands on zeros.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size + 1 + kPadding]);
    if (!buffer) {
        SetError(TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (std::fread(buffer.get(), size, 1, file) != 1) {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // With the marker, the payload moves 4 bytes down and the freed bytes are zeroed; without it,
    // the bytes stay as read and the memset below supplies the terminator.
    SaveCodec::decodeInPlace(buffer.get(), size, mKey);
    std::memset(buffer.get() + size, 0, 1 + kPadding);
    // The size passed includes the padding, so everything after the shortened text, up to the end
    // of the buffer, is zero.
    normaliseLineEnds(buffer.get(), size + 1 + kPadding);
    parsePadded(buffer.get(), nullptr, encoding);
    return !Error();
}

bool ScrambledXmlDocument::loadBytes(const char* data, std::size_t length, TiXmlEncoding encoding) {
    ClearError();
    mTooDeep = false;
    Clear();
    location.Clear();
    // Only zero bytes are refused here. A marker-only file passes and decodes to empty text, which
    // TinyXML then reports as an empty document.
    if (length == 0) {
        SetError(TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1 + kPadding]);
    if (!buffer) {
        SetError(TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::memcpy(buffer.get(), data, length);
    SaveCodec::decodeInPlace(buffer.get(), length, mKey);
    std::memset(buffer.get() + length, 0, 1 + kPadding);
    normaliseLineEnds(buffer.get(), length + 1 + kPadding);
    parsePadded(buffer.get(), nullptr, encoding);
    return !Error();
}

const char* ScrambledXmlDocument::Parse(const char* p, TiXmlParsingData* data,
                                        TiXmlEncoding encoding) {
    mTooDeep = false;
    if (p == nullptr) {
        return TiXmlDocument::Parse(p, data, encoding);
    }
    // Parse neither descrambles nor rewrites line ends. strlen bounds the copy, so the caller's
    // text must be zero-terminated.
    const std::size_t length = std::strlen(p);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1 + kPadding]);
    if (!buffer) {
        ClearError();
        SetError(TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return nullptr;
    }
    std::memcpy(buffer.get(), p, length);
    std::memset(buffer.get() + length, 0, 1 + kPadding);
    // The end pointer lies inside the copy, which is freed on return, so it is translated back: an
    // end 120 bytes into the copy becomes p + 120.
    const char* end = parsePadded(buffer.get(), data, encoding);
    // The caller's pointer, at the same offset.
    return end == nullptr ? nullptr : p + (end - buffer.get());
}

const char* ScrambledXmlDocument::parsePadded(const char* text, TiXmlParsingData* data,
                                              TiXmlEncoding encoding) {
    mTooDeep = false;
    // Empty text skips the guard and goes straight to TinyXML, which reports the empty document.
    if (*text != '\0' && nestsDeeperThan(text, mMaxDepth, encoding)) {
        // A refused document is emptied and given a parsing error, so it looks like any other
        // failed parse except through tooDeep().
        Clear();
        ClearError();
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        mTooDeep = true;
        return nullptr;
    }
    return TiXmlDocument::Parse(text, data, encoding);
}

bool ScrambledXmlDocument::nestsDeeperThan(const char* p, int limit, TiXmlEncoding encoding) {
    // Every element starts at a '<' followed by a name's first character: few of them
    // cannot nest deeply.
    int starts = 0;
    // The count stops once it passes the limit, so the pre-scan reads no further than the element
    // start numbered limit + 1.
    for (const char* q = p; *q != '\0' && starts <= limit; ++q) {
        if (*q == '<' &&
            (IsAlpha(static_cast<unsigned char>(q[1]), encoding) != 0 || q[1] == '_')) {
            ++starts;
        }
    }
    // With the default limit of 4096, a text with 4096 or fewer element starts never reaches the
    // walk.
    if (starts <= limit) {
        return false;
    }

    // Walk the text as the parser does, keeping the end tags of the open elements. The
    // parser stops at its first error, so the walk stops there too.
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    // A UTF-8 byte-order mark switches an unknown encoding to UTF-8, as TinyXML's document parse
    // does.
    if (encoding == TIXML_ENCODING_UNKNOWN && bytes[0] == 0xEF && bytes[1] == 0xBB &&
        bytes[2] == 0xBF) {
        encoding = TIXML_ENCODING_UTF8;
    }
    std::vector<std::string> endTags;
    p = SkipWhiteSpace(p, encoding);
    while (p != nullptr && *p != '\0') {
        // Inside an element, anything that does not start with '<' is read as text by TinyXML's
        // own text reader.
        if (!endTags.empty() && *p != '<') {
            TiXmlText text("");
            p = text.Parse(p, nullptr, encoding);
        } else if (!endTags.empty() && StringEqual(p, "</", false, encoding)) {
            const std::string& endTag = endTags.back();
            // The close tag must match the innermost open element's "</name" exactly. A mismatch
            // is a parse error, and the walk stops there.
            if (!StringEqual(p, endTag.c_str(), false, encoding)) {
                return false;
            }
            p = SkipWhiteSpace(p + endTag.size(), encoding);
            if (p == nullptr || *p != '>') {
                return false;
            }
            ++p;
            endTags.pop_back();
        } else {
            // A null node means the parser would fail at this point.
            std::unique_ptr<TiXmlNode> node(Identify(p, encoding));
            if (!node) {
                return false;
            }
            if (node->ToElement() == nullptr) {
                p = node->Parse(p, nullptr, encoding);
                // A declaration before any element sets the encoding from its encoding attribute:
                // empty or UTF-8 means UTF-8, and anything else means the legacy encoding.
                if (endTags.empty() && encoding == TIXML_ENCODING_UNKNOWN && p != nullptr &&
                    node->ToDeclaration() != nullptr) {
                    const char* declared = node->ToDeclaration()->Encoding();
                    if (*declared == '\0' || StringEqual(declared, "UTF-8", true, encoding) ||
                        StringEqual(declared, "UTF8", true, encoding)) {
                        encoding = TIXML_ENCODING_UTF8;
                    } else {
                        encoding = TIXML_ENCODING_LEGACY;
                    }
                }
            } else {
                // An element at this depth, even an empty or broken one, is too deep.
                if (static_cast<int>(endTags.size()) >= limit) {
                    // With limit 2, "<a><b><c/></b></a>" opens a and b, so c meets two open end
                    // tags and the text is refused.
                    return true;
                }
                // The start tag: name, attributes, then "/>" or ">".
                std::string name;
                p = ReadName(SkipWhiteSpace(p + 1, encoding), &name, encoding);
                bool opened = false;
                while (p != nullptr && *p != '\0') {
                    p = SkipWhiteSpace(p, encoding);
                    if (p == nullptr || *p == '\0') {
                        return false;
                    }
                    // A '/' must be followed by '>'. Such an empty element opens nothing, so no
                    // end tag is kept for it.
                    if (*p == '/') {
                        if (p[1] != '>') {
                            return false;
                        }
                        p += 2;
                        break;
                    }
                    if (*p == '>') {
                        ++p;
                        opened = true;
                        break;
                    }
                    // Anything else is read as an attribute, and a null result from its reader
                    // ends the walk.
                    TiXmlAttribute attribute;
                    p = attribute.Parse(p, nullptr, encoding);
                }
                if (p == nullptr) {
                    return false;
                }
                if (opened) {
                    // The end tag is kept as "</name" so that the close-tag check can compare the
                    // text's next bytes directly.
                    endTags.push_back("</" + name);
                }
            }
        }
        if (p != nullptr) {
            p = SkipWhiteSpace(p, encoding);
        }
    }
    // The text ended, or the walk stopped at an error, before any element reached the limit.
    return false;
}
