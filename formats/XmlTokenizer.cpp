/*
 * Splits a text in place into tokens. next() scans from mPos, tracking whether it is inside a tag
 * and inside a quote, and builds each token as a view of the text; it copies into mBuffer only
 * when skipped markup, such as a comment, splits a token into separate pieces. A structure byte or
 * CDATA content met while a token is being built is held in mPending and returned by the following
 * call, so text before a tag comes out ahead of the tag's byte. Returned views last until the next
 * call.
 */
#include "formats/XmlTokenizer.h"

#include <cstring>

namespace {

// The one-byte pending tokens are views of these arrays, whose storage outlives every call.
const char kTagOpenedText[1] = {XmlTokenizer::kTagOpened};
const char kHeaderClosedText[1] = {XmlTokenizer::kHeaderClosed};
const char kElementEndedText[1] = {XmlTokenizer::kElementEnded};

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Characters with no meaning to the tokenizer anywhere.
bool isOrdinary(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case '\'':
        case '"':
        case '/':
        case '<':
        case '>':
            return false;
        default:
            return true;
    }
}

}  // namespace

XmlTokenizer::XmlTokenizer(const char* text, std::size_t length) : mText(text), mLength(length) {}

// The remaining length is checked first so memcmp never reads past the text; pos must not exceed
// mLength, as the subtraction is unsigned.
bool XmlTokenizer::at(std::size_t pos, const char* literal, std::size_t n) const {
    return mLength - pos >= n && std::memcmp(mText + pos, literal, n) == 0;
}

// Returns mLength both when the literal is absent and when from lies past the end; callers then
// move mPos to the end, so an unterminated construct swallows the rest of the text.
std::size_t XmlTokenizer::find(std::size_t from, const char* literal, std::size_t n) const {
    if (from > mLength) {
        return mLength;
    }
    std::string_view rest(mText + from, mLength - from);
    const std::size_t found = rest.find(std::string_view(literal, n));
    return found == std::string_view::npos ? mLength : from + found;
}

// While each new byte directly follows the run, the token stays a view with no copy; the first gap
// copies the run into mBuffer, and later bytes are pushed there.
void XmlTokenizer::append(std::size_t pos) {
    if (mTokenLength == 0) {
        mRunStart = pos;
        mTokenLength = 1;
        mBuffered = false;
        return;
    }
    if (!mBuffered) {
        if (mRunStart + mTokenLength == pos) {
            ++mTokenLength;
            return;
        }
        mBuffer.assign(mText + mRunStart, mTokenLength);
        mBuffered = true;
    }
    mBuffer.push_back(mText[pos]);
    ++mTokenLength;
}

void XmlTokenizer::appendRun(std::size_t start, std::size_t end) {
    if (mTokenLength == 0) {
        mRunStart = start;
        mTokenLength = end - start;
        mBuffered = false;
        return;
    }
    if (!mBuffered) {
        if (mRunStart + mTokenLength == start) {
            mTokenLength += end - start;
            return;
        }
        mBuffer.assign(mText + mRunStart, mTokenLength);
        mBuffered = true;
    }
    mBuffer.append(mText + start, end - start);
    mTokenLength += end - start;
}

std::string_view XmlTokenizer::current() const {
    return std::string_view(mBuffered ? mBuffer.data() : mText + mRunStart, mTokenLength);
}

// Text outside a tag is taken whole up to the next "<", so trailing blanks land here; the buffer
// shrinks too, keeping it in step with mTokenLength.
void XmlTokenizer::trimCurrent() {
    const char* data = mBuffered ? mBuffer.data() : mText + mRunStart;
    while (mTokenLength > 0 && isBlank(data[mTokenLength - 1])) {
        --mTokenLength;
    }
    if (mBuffered) {
        mBuffer.resize(mTokenLength);
    }
}

// A token held back by the previous call is returned before any scanning.
bool XmlTokenizer::next() {
    if (!mPending.empty()) {
        mToken = mPending;
        mPending = std::string_view();
        return true;
    }
    // The outer loop repeats when a pass only skipped blanks, comments or declarations and built
    // nothing.
    mTokenLength = 0;
    mBuffered = false;
    for (;;) {
        bool complete = false;
        while (!complete && mPos < mLength) {
            // Inside a quoted value everything up to the closing quote belongs to the token;
            // so does everything up to the next "<" in a text that has begun.
            if (mQuote != 0 || (!mInTag && mTokenLength > 0)) {
                // When the stop byte sits right at mPos, nothing is appended and that byte falls
                // through to the cases below.
                const char stop = mQuote != 0 ? mQuote : '<';
                const void* found = std::memchr(mText + mPos, stop, mLength - mPos);
                const std::size_t end =
                    found == nullptr
                        ? mLength
                        : static_cast<std::size_t>(static_cast<const char*>(found) - mText);
                if (end > mPos) {
                    appendRun(mPos, end);
                    mPos = end;
                    continue;
                }
            }
            const char c = mText[mPos];
            if (isBlank(c)) {
                if (mTokenLength == 0) {
                    // Blanks before a token are dropped, all of them at once.
                    do {
                        ++mPos;
                    } while (mPos < mLength && isBlank(mText[mPos]));
                } else if (mInTag && mQuote == 0) {
                    complete = true;
                    ++mPos;
                } else {
                    append(mPos++);
                }
            } else if (c == '\'' || c == '"') {
                // A quote opens or closes a value only inside a tag, and it stays in the token, as
                // in name='v'.
                if (mInTag) {
                    if (mQuote == 0) {
                        mQuote = c;
                    } else if (mQuote == c) {
                        mQuote = 0;
                    }
                }
                append(mPos++);
            } else if (c == '/') {
                const char following = mPos + 1 < mLength ? mText[mPos + 1] : '\0';
                if (mInTag && mQuote == 0 && following == '>') {
                    mInTag = false;
                    mPending = std::string_view(kElementEndedText, 1);
                    mPos += 2;
                    complete = true;
                } else {
                    append(mPos++);
                }
            } else if (c == '<') {
                const char following = mPos + 1 < mLength ? mText[mPos + 1] : '\0';
                if (mQuote != 0) {
                    append(mPos++);
                } else if (following == '!' && mLength - mPos >= 5 && at(mPos, "<!--", 4)) {
                    const std::size_t end = find(mPos + 4, "-->", 3);
                    mPos = end == mLength ? mLength : end + 3;
                } else if (following == '!' && mLength - mPos >= 10 && at(mPos, "<![CDATA[", 9)) {
                    const std::size_t start = mPos + 9;
                    const std::size_t end = find(start, "]]>", 3);
                    mPos = end == mLength ? mLength : end + 3;
                    const std::string_view content(mText + start, end - start);
                    if (mTokenLength == 0) {
                        if (content.empty()) {
                            mPos = mLength;  // an empty section here ends the stream
                            return false;
                        }
                        mToken = content;
                        return true;
                    }
                    mPending = content;
                    complete = true;
                } else if (following == '?' || following == '!') {
                    const std::size_t end = find(mPos + 1, ">", 1);
                    mPos = end == mLength ? mLength : end + 1;
                } else if (mInTag) {
                    append(mPos++);
                } else if (following == '/') {
                    mPending = std::string_view(kElementEndedText, 1);
                    const std::size_t end = find(mPos + 2, ">", 1);
                    mPos = end == mLength ? mLength : end + 1;
                    complete = true;
                } else {
                    mPending = std::string_view(kTagOpenedText, 1);
                    mInTag = true;
                    ++mPos;
                    complete = true;
                }
            } else if (c == '>' && mInTag && mQuote == 0) {
                mInTag = false;
                mPending = std::string_view(kHeaderClosedText, 1);
                ++mPos;
                complete = true;
            } else {
                // A run of ordinary characters joins the token at once.
                const std::size_t start = mPos++;
                while (mPos < mLength && isOrdinary(mText[mPos])) {
                    ++mPos;
                }
                appendRun(start, mPos);
            }
        }
        // Trimming can empty a token made only of blanks; the pending token then comes out, or at
        // the end of the text the stream ends with an empty token.
        trimCurrent();
        if (mTokenLength > 0) {
            mToken = current();
            return true;
        }
        if (!mPending.empty()) {
            mToken = mPending;
            mPending = std::string_view();
            return true;
        }
        if (mPos >= mLength) {
            mToken = std::string_view();
            return false;
        }
    }
}
