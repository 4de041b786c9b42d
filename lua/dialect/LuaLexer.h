#pragma once

#include <cstddef>
#include <cstdint>

namespace lualexer {

enum : unsigned char { kSpace = 1, kAlpha = 2, kDigit = 4 };

// Character classes of the "C" locale by byte; '_' counts as a letter.
struct CharClasses {
    unsigned char bits[256] = {};
    constexpr CharClasses() {
        bits[static_cast<int>(' ')] = kSpace;
        bits[static_cast<int>('\t')] = kSpace;
        bits[static_cast<int>('\n')] = kSpace;
        bits[static_cast<int>('\v')] = kSpace;
        bits[static_cast<int>('\f')] = kSpace;
        bits[static_cast<int>('\r')] = kSpace;
        for (int c = 'a'; c <= 'z'; ++c) {
            bits[c] = kAlpha;
            bits[c - 'a' + 'A'] = kAlpha;
        }
        bits[static_cast<int>('_')] = kAlpha;
        for (int c = '0'; c <= '9'; ++c) {
            bits[c] = kDigit;
        }
    }
};

inline constexpr CharClasses kClasses;

}  // namespace lualexer

// A tokenizer of Lua 5.1 source (plus the dialect's L"..." literals) over 8-bit bytes or
// 16-bit characters. It follows the interpreter's own lexical rules for token boundaries:
// names, numerals, short strings with their escapes, long brackets of any level (with the
// interpreter's "nesting of [[...]]" check), comments and operators. Characters above 127
// are never letters, digits or spaces, as in the "C" locale the interpreter runs in.
// Numerals are not converted, so a malformed numeral is one Number token.
//
// run() hands the tokens to a handler one after the other; it is a template so that the
// handler's work is compiled into each branch of the scanner.
template <typename Unit>
class LuaLexer {
  public:
    enum class Kind : std::uint8_t {
        Eof,
        Name,
        Keyword,
        Number,
        String,      // short or long string
        WideString,  // L"..." or L'...', begin points at the L
        Comment,     // only when comments are kept
        Op,
        Error,
    };

    // Keywords of Lua 5.1, in alphabetical order.
    enum Keyword : std::uint8_t {
        kAnd,
        kBreak,
        kDo,
        kElse,
        kElseif,
        kEnd,
        kFalse,
        kFor,
        kFunction,
        kIf,
        kIn,
        kLocal,
        kNil,
        kNot,
        kOr,
        kRepeat,
        kReturn,
        kThen,
        kTrue,
        kUntil,
        kWhile,
    };

    // Operator ids: a single-character operator has its character as id (255 for characters
    // above 127); these are the others.
    enum Op : std::uint8_t {
        kEq = 128,  // ==
        kLe,        // <=
        kGe,        // >=
        kNe,        // ~=
        kConcat,    // ..
        kDots,      // ...
    };

    enum class Error : std::uint8_t {
        None,
        UnfinishedString,
        UnfinishedLongString,
        UnfinishedLongComment,
        InvalidLongDelimiter,
        NestedLongString,
        EscapeTooLarge,
    };

    struct Token {
        Kind kind = Kind::Eof;
        std::uint8_t id = 0;  // keyword or operator id
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    LuaLexer(const Unit* data, std::size_t len, std::size_t start = 0)
        : mData(data), mLen(len), mPos(start) {}

    void setKeepComments(bool keep) { mKeepComments = keep; }
    void setWideLiterals(bool wide) { mWideLiterals = wide; }

    // Hands each token to handler.onToken(Kind kind, std::uint8_t id, std::size_t begin,
    // std::size_t end), which returns false to stop after it. Ends after the Eof token, or
    // after an Error token (its end is where the error is; error() tells which).
    template <typename Handler>
    void run(Handler& handler);

    // Reads the next token.
    void next(Token& token);

    Error error() const { return mError; }
    std::size_t errorPos() const { return mErrorPos; }
    std::size_t position() const { return mPos; }

    // The interpreter's message for a lexical error ("unfinished string" ...).
    static const char* errorText(Error error);
    // The line of the character at end, counting line breaks as the interpreter does ("\n",
    // "\r", "\r\n" and "\n\r" are one line break each).
    static int lineAt(const Unit* data, std::size_t end);
    // True when the characters [begin, end) hold a line break.
    static bool hasLineBreak(const Unit* data, std::size_t begin, std::size_t end);

  private:
    static unsigned classOf(Unit c) {
        if constexpr (sizeof(Unit) == 1) {
            return lualexer::kClasses.bits[c];
        } else {
            return c < 256 ? lualexer::kClasses.bits[c] : 0;
        }
    }
    static bool isDigit(int c) { return c >= '0' && c <= '9'; }
    static bool same(const Unit* s, const char* word, std::size_t n) {
        for (std::size_t i = 1; i < n; ++i) {
            if (s[i] != static_cast<unsigned char>(word[i])) {
                return false;
            }
        }
        return true;
    }
    static int keywordId(const Unit* s, std::size_t n);

    int at(std::size_t i) const { return i < mLen ? static_cast<int>(mData[i]) : -1; }
    void setError(Error error, std::size_t pos) {
        mError = error;
        mErrorPos = pos;
    }
    // Level of the long bracket opening at mData[i] ('[' or ']'), or -1 - (number of '=')
    // when the characters there do not form one; sets *after to the index after it.
    int longBracket(std::size_t i, std::size_t* after) const;
    bool readLongString(std::size_t bodyStart, int level, bool comment);
    bool readShortString(std::size_t quote);
    void readNumber(std::size_t i);

    const Unit* mData;
    std::size_t mLen;
    std::size_t mPos;
    bool mKeepComments = false;
    bool mWideLiterals = true;
    Error mError = Error::None;
    std::size_t mErrorPos = 0;
};

template <typename Unit>
inline int LuaLexer<Unit>::keywordId(const Unit* s, std::size_t n) {
    switch (s[0]) {
        case 'a':
            return n == 3 && same(s, "and", 3) ? kAnd : -1;
        case 'b':
            return n == 5 && same(s, "break", 5) ? kBreak : -1;
        case 'd':
            return n == 2 && s[1] == 'o' ? kDo : -1;
        case 'e':
            if (n == 3) {
                return same(s, "end", 3) ? kEnd : -1;
            }
            if (n == 4) {
                return same(s, "else", 4) ? kElse : -1;
            }
            return n == 6 && same(s, "elseif", 6) ? kElseif : -1;
        case 'f':
            if (n == 3) {
                return same(s, "for", 3) ? kFor : -1;
            }
            if (n == 5) {
                return same(s, "false", 5) ? kFalse : -1;
            }
            return n == 8 && same(s, "function", 8) ? kFunction : -1;
        case 'i':
            if (n != 2) {
                return -1;
            }
            return s[1] == 'f' ? kIf : s[1] == 'n' ? kIn : -1;
        case 'l':
            return n == 5 && same(s, "local", 5) ? kLocal : -1;
        case 'n':
            if (n != 3) {
                return -1;
            }
            return same(s, "nil", 3) ? kNil : same(s, "not", 3) ? kNot : -1;
        case 'o':
            return n == 2 && s[1] == 'r' ? kOr : -1;
        case 'r':
            if (n != 6) {
                return -1;
            }
            return same(s, "repeat", 6) ? kRepeat : same(s, "return", 6) ? kReturn : -1;
        case 't':
            if (n != 4) {
                return -1;
            }
            return same(s, "then", 4) ? kThen : same(s, "true", 4) ? kTrue : -1;
        case 'u':
            return n == 5 && same(s, "until", 5) ? kUntil : -1;
        case 'w':
            return n == 5 && same(s, "while", 5) ? kWhile : -1;
        default:
            return -1;
    }
}

template <typename Unit>
inline bool LuaLexer<Unit>::readShortString(std::size_t quote) {
    Unit delimiter = mData[quote];
    std::size_t i = quote + 1;
    for (;;) {
        if (i >= mLen) {
            setError(Error::UnfinishedString, i);
            return false;
        }
        Unit c = mData[i];
        if (c == delimiter) {
            mPos = i + 1;
            return true;
        }
        if (c == '\n' || c == '\r') {
            setError(Error::UnfinishedString, i);
            return false;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        int e = at(i + 1);
        if (e == -1) {
            ++i;
        } else if (e == '\n' || e == '\r') {
            i += 2;
            int p = at(i);
            if ((p == '\n' || p == '\r') && p != e) {
                ++i;
            }
        } else if (isDigit(e)) {
            std::size_t j = i + 1;
            int value = 0;
            for (int k = 0; k < 3 && isDigit(at(j)); ++k, ++j) {
                value = value * 10 + (at(j) - '0');
            }
            if (value > 255) {
                setError(Error::EscapeTooLarge, i);
                return false;
            }
            i = j;
        } else {
            i += 2;
        }
    }
}

template <typename Unit>
inline void LuaLexer<Unit>::readNumber(std::size_t i) {
    do {
        ++i;
    } while (isDigit(at(i)) || at(i) == '.');
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        if (at(i) == '+' || at(i) == '-') {
            ++i;
        }
    }
    while (i < mLen && (classOf(mData[i]) & (lualexer::kAlpha | lualexer::kDigit)) != 0) {
        ++i;
    }
    mPos = i;
}

template <typename Unit>
template <typename Handler>
inline void LuaLexer<Unit>::run(Handler& handler) {
    if (mError != Error::None) {
        handler.onToken(Kind::Error, 0, mErrorPos, mErrorPos);
        return;
    }
    // The position lives in a local: stores through the character pointer could otherwise
    // alias the member and keep it out of a register.
    const Unit* const data = mData;
    const std::size_t len = mLen;
    std::size_t pos = mPos;
    for (;;) {
        while (pos < len && (classOf(data[pos]) & lualexer::kSpace) != 0) {
            ++pos;
        }
        const std::size_t begin = pos;
        if (begin >= len) {
            mPos = pos;
            handler.onToken(Kind::Eof, 0, begin, begin);
            return;
        }
        const Unit c = data[begin];
        const unsigned cls = classOf(c);
        if (cls & lualexer::kAlpha) {
            std::size_t end = begin + 1;
            while (end < len && (classOf(data[end]) & (lualexer::kAlpha | lualexer::kDigit)) != 0) {
                ++end;
            }
            pos = end;
            if (end - begin == 1 && c == 'L' && mWideLiterals && end < len &&
                (data[end] == '"' || data[end] == '\'')) {
                if (!readShortString(end)) {
                    handler.onToken(Kind::Error, 0, begin, mErrorPos);
                    return;
                }
                pos = mPos;
                if (!handler.onToken(Kind::WideString, 0, begin, pos)) {
                    return;
                }
                continue;
            }
            int keyword =
                end - begin >= 2 && end - begin <= 8 ? keywordId(data + begin, end - begin) : -1;
            bool more =
                keyword >= 0
                    ? handler.onToken(Kind::Keyword, static_cast<std::uint8_t>(keyword), begin, end)
                    : handler.onToken(Kind::Name, 0, begin, end);
            if (!more) {
                mPos = pos;
                return;
            }
            continue;
        }
        if ((cls & lualexer::kDigit) || (c == '.' && begin + 1 < len && isDigit(data[begin + 1]))) {
            readNumber(begin);
            pos = mPos;
            if (!handler.onToken(Kind::Number, 0, begin, pos)) {
                return;
            }
            continue;
        }
        std::uint8_t id = c < 128 ? static_cast<std::uint8_t>(c) : 255;
        std::size_t end = begin + 1;
        switch (c) {
            case '-':
                if (at(begin + 1) != '-') {
                    break;
                }
                {
                    mPos = begin + 2;
                    std::size_t after = 0;
                    int level = at(mPos) == '[' ? longBracket(mPos, &after) : -1;
                    if (level >= 0) {
                        if (!readLongString(after, level, true)) {
                            handler.onToken(Kind::Error, 0, begin, mErrorPos);
                            return;
                        }
                        pos = mPos;
                    } else {
                        pos = begin + 2;
                        while (pos < len && data[pos] != '\n' && data[pos] != '\r') {
                            ++pos;
                        }
                        mPos = pos;
                    }
                }
                if (mKeepComments && !handler.onToken(Kind::Comment, 0, begin, pos)) {
                    return;
                }
                continue;
            case '[': {
                std::size_t after = 0;
                int level = longBracket(begin, &after);
                if (level >= 0) {
                    if (!readLongString(after, level, false)) {
                        handler.onToken(Kind::Error, 0, begin, mErrorPos);
                        return;
                    }
                    pos = mPos;
                    if (!handler.onToken(Kind::String, 0, begin, pos)) {
                        return;
                    }
                    continue;
                }
                if (level != -1) {
                    mPos = begin;
                    setError(Error::InvalidLongDelimiter, begin);
                    handler.onToken(Kind::Error, 0, begin, begin);
                    return;
                }
                break;
            }
            case '"':
            case '\'':
                if (!readShortString(begin)) {
                    handler.onToken(Kind::Error, 0, begin, mErrorPos);
                    return;
                }
                pos = mPos;
                if (!handler.onToken(Kind::String, 0, begin, pos)) {
                    return;
                }
                continue;
            case '=':
            case '<':
            case '>':
            case '~':
                if (at(begin + 1) == '=') {
                    end = begin + 2;
                    id = c == '=' ? kEq : c == '<' ? kLe : c == '>' ? kGe : kNe;
                }
                break;
            case '.':
                if (at(begin + 1) == '.') {
                    bool dots = at(begin + 2) == '.';
                    end = begin + (dots ? 3 : 2);
                    id = dots ? kDots : kConcat;
                }
                break;
            default:
                break;
        }
        pos = end;
        if (!handler.onToken(Kind::Op, id, begin, end)) {
            mPos = pos;
            return;
        }
    }
}
