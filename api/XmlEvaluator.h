#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api/XmlBuffer.h"

class XmlCodeTable;

// The first half of xml.eval: reads a text with XmlTokenizer and writes the element tree it
// describes as a flat list of events into an XmlBuffer. The script side (XmlLibrary) turns
// the events into tables. The tree is built without recursion, so nesting depth is bounded
// only by the text.
//
// Rules: a tag opens an element (the root, or the next entry of the current element); its
// name is the next token; tokens with "=" up to the end of the tag are attributes, with the
// value taken after "=" and its opening quote, without the last character, decoded. An empty
// element ("/>"), an end tag (whose name is not read) or the end of the text inside a tag
// closes the element; closing the root ends the evaluation. Any other token is text, decoded
// and appended. Tokens before the first tag are ignored.
//
// A depth limit (for files: XmlLibrary::kMaxFileDepth) refuses a text as soon as the tokens
// open an element nested deeper than the limit, before anything else of the text is read.
class XmlEvaluator {
  public:
    enum class Status { kOk, kNoMemory, kTooLarge, kTooDeep };

    struct Event {
        enum Type : char { kOpen = 'O', kAttribute = 'A', kText = 'T', kClose = 'C' };
        Type type;
        // kOpen, kText: the index in the parent element (0 for the root).
        std::uint32_t index;
        // kOpen: how many content entries and attributes the element gets.
        std::uint32_t contentCount;
        std::uint32_t attributeCount;
        // kOpen: whether a name token was read.
        bool hasName;
        // kOpen: the name; kAttribute: the name; kText: the text.
        std::string_view name;
        // kAttribute: the decoded value.
        std::string_view value;
    };

    // Evaluates length bytes of text into events (appended to out). Texts of 2 GiB or more
    // are refused (kTooLarge); with a maxDepth above 0, so is a text that nests elements more
    // than maxDepth deep (kTooDeep; out then holds the events read so far).
    static Status run(const char* text, std::size_t length, const XmlCodeTable& codes,
                      XmlBuffer& out, std::size_t maxDepth = 0);

    // Reads the event at offset of a list written by run() and moves offset past it; false at
    // the end of the list.
    static bool read(const XmlBuffer& events, std::size_t& offset, Event& event);
};
