#pragma once

#include <cstddef>

// Lua pattern matching on 16-bit characters: the items, sets, classes, quantifiers, captures,
// back references, %b and %f of the "string" library's patterns. Character classes follow the
// "C" locale for ASCII and the C.UTF-8 locale's wide classification above it (surrogates are
// in no class). A malformed pattern does not raise: the match fails and error() says why, so
// the object holds nothing that needs destruction and may live across interpreter calls.
class WidePattern {
  public:
    static constexpr int kMaxCaptures = 32;
    static constexpr int kMaxDepth = 200;
    static constexpr std::ptrdiff_t kUnfinished = -1;
    static constexpr std::ptrdiff_t kPosition = -2;

    struct Capture {
        const char16_t* init;
        std::ptrdiff_t len;  // kUnfinished, kPosition or the length
    };

    WidePattern(const char16_t* source, std::size_t sourceLen, const char16_t* pattern,
                std::size_t patternLen)
        : mSource(source), mSourceEnd(source + sourceLen), mPatternEnd(pattern + patternLen) {}

    // Starts a new attempt (captures cleared); the error stays.
    void reset() {
        mLevel = 0;
        mDepth = 0;
    }
    // Matches the pattern from p on against the source at s: the end of the match or null.
    const char16_t* match(const char16_t* s, const char16_t* p);

    const char* error() const { return mError; }
    int level() const { return mLevel; }
    const Capture& capture(int i) const { return mCaptures[i]; }

    // True when no character of the pattern is special ("^$*+?.([%-").
    static bool isPlain(const char16_t* pattern, std::size_t len);
    // The first occurrence of needle in haystack, or null.
    static const char16_t* findPlain(const char16_t* haystack, std::size_t len,
                                     const char16_t* needle, std::size_t needleLen);
    // Does c belong to the class letter cl (a, c, d, l, p, s, u, w, x, z; upper case negates)?
    static bool matchClass(unsigned c, unsigned cl);
    static char16_t toUpper(char16_t c);
    static char16_t toLower(char16_t c);

  private:
    const char16_t* fail(const char* message);
    const char16_t* classEnd(const char16_t* p);
    bool singleMatch(unsigned c, const char16_t* p, const char16_t* ep) const;
    bool matchBracketClass(unsigned c, const char16_t* p, const char16_t* ec) const;
    const char16_t* matchBalance(const char16_t* s, const char16_t* p);
    const char16_t* maxExpand(const char16_t* s, const char16_t* p, const char16_t* ep);
    const char16_t* minExpand(const char16_t* s, const char16_t* p, const char16_t* ep);
    const char16_t* startCapture(const char16_t* s, const char16_t* p, std::ptrdiff_t what);
    const char16_t* endCapture(const char16_t* s, const char16_t* p);
    const char16_t* matchCapture(const char16_t* s, unsigned l);

    const char16_t* mSource;
    const char16_t* mSourceEnd;
    const char16_t* mPatternEnd;
    int mLevel = 0;
    int mDepth = 0;
    const char* mError = nullptr;
    Capture mCaptures[kMaxCaptures];
};
