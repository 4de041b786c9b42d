#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The XML library's tokenizer: splits a text into tag names, attribute tokens ("name='v'"),
// texts and CDATA contents, with three one-byte tokens for the structure. It is no validating
// reader: comments, declarations and document types are skipped, end tags are not read.
class XmlTokenizer {
  public:
    // The structure tokens. A token of the text that begins with one of these bytes is taken
    // for the structure token.
    static constexpr char kTagOpened = '\x1C';
    static constexpr char kHeaderClosed = '\x1D';
    static constexpr char kElementEnded = '\x1B';

    // text is not copied and must outlive the tokenizer.
    XmlTokenizer(const char* text, std::size_t length);

    // Reads the next token; false when the stream has ended. The previous token is gone.
    bool next();
    // The current token (valid until the next call of next()).
    std::string_view token() const { return mToken; }

  private:
    bool at(std::size_t pos, const char* literal, std::size_t n) const;
    std::size_t find(std::size_t from, const char* literal, std::size_t n) const;
    void append(std::size_t pos);
    void appendRun(std::size_t start, std::size_t end);
    std::string_view current() const;
    void trimCurrent();

    const char* mText;
    std::size_t mLength;
    std::size_t mPos = 0;
    bool mInTag = false;
    char mQuote = 0;
    // The pending token (a structure byte or a CDATA content), empty when none.
    std::string_view mPending;
    std::string_view mToken;
    // The current token: a run of the text while it is contiguous, else copied in mBuffer.
    std::size_t mRunStart = 0;
    std::size_t mTokenLength = 0;
    bool mBuffered = false;
    std::string mBuffer;
};
