/*
 * Out-of-line members of the Lua tokenizer for byte and 16-bit input. next() reads a single token
 * by running the template scanner run() with a handler that copies the first token it is given and
 * stops. longBracket() and readLongString() recognise and skip long brackets for both strings and
 * comments. The static helpers turn an error into its message and find line numbers without a
 * lexer object.
 */
#include "lua/dialect/LuaLexer.h"

namespace {

// Keeps the first token handed over.
template <typename Token, typename Kind>
struct FirstToken {
    Token* token;
    // Returning false makes run() stop after this first token. Every path of run() that stops this
    // way leaves mPos just past the token, so each call to next() continues where the last one
    // ended.
    bool onToken(Kind kind, std::uint8_t id, std::size_t begin, std::size_t end) {
        token->kind = kind;
        token->id = id;
        token->begin = begin;
        token->end = end;
        return false;
    }
};

}  // namespace

template <typename Unit>
void LuaLexer<Unit>::next(Token& token) {
    FirstToken<Token, Kind> first{&token};
    run(first);
}

template <typename Unit>
int LuaLexer<Unit>::longBracket(std::size_t i, std::size_t* after) const {
    // The character at i is the opening bracket, and the same character must close the run of '='.
    // For "[==[" at i this returns 2 with *after = i + 4. "[==x" returns -3, and "[x" returns -1.
    int bracket = at(i);
    std::size_t j = i + 1;
    int count = 0;
    while (at(j) == '=') {
        ++j;
        ++count;
    }
    if (at(j) == bracket) {
        *after = j + 1;
        return count;
    }
    // Plain '[' with no '=' gives -1, which run() treats as an operator. Any other negative value
    // means a run of '=' that is not closed, which run() reports as InvalidLongDelimiter.
    return -count - 1;
}

template <typename Unit>
bool LuaLexer<Unit>::readLongString(std::size_t i, int level, bool comment) {
    // The scan starts at the body. A ']' whose run of '=' has the wrong length moves i to the
    // character after that run. That character can itself be ']', so in level 0 the text "]=]]"
    // still closes at its last two characters.
    for (;;) {
        if (i >= mLen) {
            // The error position is the end of the input.
            setError(comment ? Error::UnfinishedLongComment : Error::UnfinishedLongString, mLen);
            return false;
        }
        Unit c = mData[i];
        if (c == ']') {
            std::size_t j = i + 1;
            int count = 0;
            while (at(j) == '=') {
                ++j;
                ++count;
            }
            if (count == level && at(j) == ']') {
                mPos = j + 1;
                return true;
            }
            i = j;
        } else if (c == '[' && level == 0 && at(i + 1) == '[') {
            setError(Error::NestedLongString, i);
            return false;
        } else {
            ++i;
        }
    }
}

template <typename Unit>
const char* LuaLexer<Unit>::errorText(Error error) {
    switch (error) {
        case Error::UnfinishedString:
            return "unfinished string";
        case Error::UnfinishedLongString:
            return "unfinished long string";
        case Error::UnfinishedLongComment:
            return "unfinished long comment";
        case Error::InvalidLongDelimiter:
            return "invalid long string delimiter";
        case Error::NestedLongString:
            return "nesting of [[...]] is deprecated";
        case Error::EscapeTooLarge:
            return "escape sequence too large";
        case Error::None:
            break;
    }
    return "no error";
}

template <typename Unit>
int LuaLexer<Unit>::lineAt(const Unit* data, std::size_t end) {
    int line = 1;
    std::size_t i = 0;
    while (i < end) {
        Unit c = data[i++];
        if (c == '\n' || c == '\r') {
            // A break made of two different characters counts once. "\r\n" is one break, but
            // "\n\n" is two, so lineAt on "a\n\nb" at the 'b' returns 3.
            if (i < end && (data[i] == '\n' || data[i] == '\r') && data[i] != c) {
                ++i;
            }
            ++line;
        }
    }
    return line;
}

template <typename Unit>
bool LuaLexer<Unit>::hasLineBreak(const Unit* data, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            return true;
        }
    }
    return false;
}

// run() is defined in the header, so each handler's instantiation happens where run() is called.
// Only the members defined here need these explicit instantiations.
template class LuaLexer<unsigned char>;
template class LuaLexer<char16_t>;
