/*
 * Matches Lua-style patterns against wide strings, one UTF-16 code unit per character. match walks
 * the pattern recursively, and classEnd finds where a single item ends. singleMatch and
 * matchBracketClass test one unit against an item. maxExpand, minExpand, matchBalance and the
 * capture helpers handle quantifiers, %b and captures. The object holds the state shared by the
 * recursion: source and pattern bounds, the capture stack, the recursion depth and the first
 * error. Errors are recorded through fail instead of being raised, and once one is set, every call
 * to match returns null.
 */
#include "lua/dialect/WidePattern.h"

#include <locale.h>
#include <wctype.h>

#include <cstring>
#include <type_traits>

// A script error may jump past this object without running destructors, so it must not need one.
static_assert(std::is_trivially_destructible<WidePattern>::value,
              "a WidePattern may be skipped by a script error");

namespace {

constexpr char16_t kEscape = '%';

// Wide classification above ASCII comes from the C.UTF-8 locale (always present on Debian);
// without it only ASCII characters belong to classes.
locale_t wideLocale() {
    // Created once on first use and kept afterwards. A null locale means the locale is missing,
    // and callers then treat every unit above ASCII as outside every class.
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool isSurrogate(unsigned c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool asciiClass(unsigned c, unsigned lower) {
    switch (lower) {
        case 'a':
            // OR-ing with 0x20 folds ASCII upper case to lower case, so 'Q' (0x51) becomes 'q'
            // (0x71).
            return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        case 'c':
            return c < 0x20 || c == 0x7F;
        case 'd':
            return c >= '0' && c <= '9';
        case 'l':
            return c >= 'a' && c <= 'z';
        case 'p':
            return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) ||
                   (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
        case 's':
            // Space, plus tab, newline, vertical tab, form feed and carriage return.
            return c == ' ' || (c >= '\t' && c <= '\r');
        case 'u':
            return c >= 'A' && c <= 'Z';
        case 'w':
            return asciiClass(c, 'a') || asciiClass(c, 'd');
        case 'x':
            return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
        default:
            return false;
    }
}

bool wideClass(unsigned c, unsigned lower) {
    locale_t locale = wideLocale();
    // Surrogates are rejected before the locale is asked, since a lone surrogate is not a
    // character.
    if (locale == static_cast<locale_t>(0) || isSurrogate(c)) {
        return false;
    }
    wint_t w = static_cast<wint_t>(c);
    switch (lower) {
        case 'a':
            return iswalpha_l(w, locale) != 0;
        case 'c':
            return iswcntrl_l(w, locale) != 0;
        case 'l':
            return iswlower_l(w, locale) != 0;
        case 'p':
            return iswpunct_l(w, locale) != 0;
        case 's':
            return iswspace_l(w, locale) != 0;
        case 'u':
            return iswupper_l(w, locale) != 0;
        case 'w':
            return iswalnum_l(w, locale) != 0;
        default:
            return false;  // digits and hex digits are ASCII only
    }
}

}  // namespace

// An upper-case class letter means the complement: 'S' is tested as 's' and the result is
// inverted, so %S matches any non-space. A character that names no class matches only itself, so
// %. matches '.'.
bool WidePattern::matchClass(unsigned c, unsigned cl) {
    unsigned lower = cl >= 'A' && cl <= 'Z' ? cl + 0x20 : cl;
    bool result;
    switch (lower) {
        case 'a':
        case 'c':
        case 'd':
        case 'l':
        case 'p':
        case 's':
        case 'u':
        case 'w':
        case 'x':
            result = c < 0x80 ? asciiClass(c, lower) : wideClass(c, lower);
            break;
        case 'z':
            result = c == 0;
            break;
        default:
            return cl == c;
    }
    return lower != cl ? !result : result;
}

char16_t WidePattern::toUpper(char16_t c) {
    if (c < 0x80) {
        return c >= 'a' && c <= 'z' ? static_cast<char16_t>(c - 0x20) : c;
    }
    locale_t locale = wideLocale();
    if (locale == static_cast<locale_t>(0) || isSurrogate(c)) {
        return c;
    }
    wint_t u = towupper_l(static_cast<wint_t>(c), locale);
    // A mapping that leaves the 16-bit range or lands on a surrogate cannot fit in one char16_t,
    // so the unit is returned unchanged. toLower follows the same rule.
    return u <= 0xFFFF && !isSurrogate(u) ? static_cast<char16_t>(u) : c;
}

char16_t WidePattern::toLower(char16_t c) {
    if (c < 0x80) {
        return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c + 0x20) : c;
    }
    locale_t locale = wideLocale();
    if (locale == static_cast<locale_t>(0) || isSurrogate(c)) {
        return c;
    }
    wint_t u = towlower_l(static_cast<wint_t>(c), locale);
    return u <= 0xFFFF && !isSurrogate(u) ? static_cast<char16_t>(u) : c;
}

// A pattern with none of these special characters can be searched as a plain substring with
// findPlain. Units of 0x80 and above are never special. The c != 0 test keeps strchr from matching
// the array's terminating null.
bool WidePattern::isPlain(const char16_t* pattern, std::size_t len) {
    static const char kSpecials[] = "^$*+?.([%-";
    for (std::size_t i = 0; i < len; ++i) {
        char16_t c = pattern[i];
        if (c < 0x80 && c != 0 && std::strchr(kSpecials, static_cast<char>(c)) != nullptr) {
            return false;
        }
    }
    return true;
}

// An empty needle matches at the start. Otherwise a linear scan checks the first unit before
// comparing the whole needle.
const char16_t* WidePattern::findPlain(const char16_t* haystack, std::size_t len,
                                       const char16_t* needle, std::size_t needleLen) {
    if (needleLen == 0) {
        return haystack;
    }
    if (needleLen > len) {
        return nullptr;
    }
    const char16_t* last = haystack + (len - needleLen);
    for (const char16_t* s = haystack; s <= last; ++s) {
        if (*s == needle[0] && std::memcmp(s, needle, needleLen * sizeof(char16_t)) == 0) {
            return s;
        }
    }
    return nullptr;
}

// Only the first message is kept, so the reported error is the one that stopped matching, not one
// raised later while callers unwind.
const char16_t* WidePattern::fail(const char* message) {
    if (mError == nullptr) {
        mError = message;
    }
    return nullptr;
}

// Returns the position just past one single-unit item: past %x, past a whole [...] set, or one
// unit further otherwise.
const char16_t* WidePattern::classEnd(const char16_t* p) {
    char16_t c = *p++;
    if (c == kEscape) {
        if (p >= mPatternEnd) {
            return fail("malformed pattern (ends with '%')");
        }
        return p + 1;
    }
    if (c == '[') {
        if (p < mPatternEnd && *p == '^') {
            ++p;
        }
        for (;;) {  // the first character of a set is never its end, so "[]]" holds ']'
            if (p >= mPatternEnd) {
                return fail("malformed pattern (missing ']')");
            }
            c = *p++;
            // An escaped unit inside a set is skipped, so %] does not close the set.
            if (c == kEscape && p < mPatternEnd) {
                ++p;
            }
            if (p < mPatternEnd && *p == ']') {
                return p + 1;
            }
        }
    }
    return p;
}

// p points at '[' and ec at the closing ']'. A leading '^' negates the set. Ranges compare code
// units, so a-z covers 0x61 to 0x7A, and a '-' just before ']' is taken literally.
bool WidePattern::matchBracketClass(unsigned c, const char16_t* p, const char16_t* ec) const {
    bool positive = true;
    if (p[1] == '^') {
        positive = false;
        ++p;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            ++p;
            if (matchClass(c, *p)) {
                return positive;
            }
        } else if (p[1] == '-' && p + 2 < ec) {
            p += 2;
            if (p[-2] <= c && c <= *p) {
                return positive;
            }
        } else if (*p == c) {
            return positive;
        }
    }
    return !positive;
}

bool WidePattern::singleMatch(unsigned c, const char16_t* p, const char16_t* ep) const {
    switch (*p) {
        case '.':
            return true;
        case kEscape:
            return matchClass(c, p[1]);
        case '[':
            // ep - 1 is the set's closing ']'.
            return matchBracketClass(c, p, ep - 1);
        default:
            return *p == c;
    }
}

// For %bxy, the source must start with x. depth counts nested x…y pairs, and the match ends just
// after the y that brings it to zero: %b() on "(a(b))c" consumes "(a(b))". There is no match if
// the source ends first.
const char16_t* WidePattern::matchBalance(const char16_t* s, const char16_t* p) {
    if (p + 1 >= mPatternEnd) {
        return fail("unbalanced pattern");
    }
    if (s >= mSourceEnd || *s != p[0]) {
        return nullptr;
    }
    char16_t open = p[0];
    char16_t close = p[1];
    int depth = 1;
    while (++s < mSourceEnd) {
        if (*s == close) {
            if (--depth == 0) {
                return s + 1;
            }
        } else if (*s == open) {
            ++depth;
        }
    }
    return nullptr;
}

// Counts how many units the item matches, then backtracks starting from the longest run. An error
// from the rest of the pattern stops the backtracking at once.
const char16_t* WidePattern::maxExpand(const char16_t* s, const char16_t* p, const char16_t* ep) {
    std::ptrdiff_t i = 0;
    while (s + i < mSourceEnd && singleMatch(s[i], p, ep)) {
        ++i;
    }
    while (i >= 0) {  // try with the longest run first
        const char16_t* result = match(s + i, ep + 1);
        if (result != nullptr || mError != nullptr) {
            return result;
        }
        --i;
    }
    return nullptr;
}

// Tries the rest of the pattern first and consumes one more unit only when that fails, so '-'
// takes the shortest run.
const char16_t* WidePattern::minExpand(const char16_t* s, const char16_t* p, const char16_t* ep) {
    for (;;) {
        const char16_t* result = match(s, ep + 1);
        if (result != nullptr || mError != nullptr) {
            return result;
        }
        if (s < mSourceEnd && singleMatch(*s, p, ep)) {
            ++s;
        } else {
            return nullptr;
        }
    }
}

// what is kUnfinished for '(' and kPosition for '()'. If the rest of the pattern fails, the slot
// is released again, so backtracking leaves no stray capture.
const char16_t* WidePattern::startCapture(const char16_t* s, const char16_t* p,
                                          std::ptrdiff_t what) {
    if (mLevel >= kMaxCaptures) {
        return fail("too many captures");
    }
    mCaptures[mLevel].init = s;
    mCaptures[mLevel].len = what;
    ++mLevel;
    const char16_t* result = match(s, p);
    if (result == nullptr) {
        --mLevel;
    }
    return result;
}

// Closes the innermost capture that is still open, so in ((a)b) the first ')' closes the inner
// one. On failure the capture is reopened for backtracking.
const char16_t* WidePattern::endCapture(const char16_t* s, const char16_t* p) {
    int l = mLevel - 1;
    while (l >= 0 && mCaptures[l].len != kUnfinished) {
        --l;
    }
    if (l < 0) {
        return fail("invalid pattern capture");
    }
    mCaptures[l].len = s - mCaptures[l].init;
    const char16_t* result = match(s, p);
    if (result == nullptr) {
        mCaptures[l].len = kUnfinished;
    }
    return result;
}

// %1 to %9 must name a closed capture, and the text it captured must appear again at s. The digit
// '0' gives l = -1, which is an error.
const char16_t* WidePattern::matchCapture(const char16_t* s, unsigned digit) {
    int l = static_cast<int>(digit) - '1';
    if (l < 0 || l >= mLevel || mCaptures[l].len == kUnfinished) {
        return fail("invalid capture index");
    }
    std::size_t len = static_cast<std::size_t>(mCaptures[l].len);
    if (static_cast<std::size_t>(mSourceEnd - s) >= len &&
        std::memcmp(mCaptures[l].init, s, len * sizeof(char16_t)) == 0) {
        return s + len;
    }
    return nullptr;
}

const char16_t* WidePattern::match(const char16_t* s, const char16_t* p) {
    if (mError != nullptr) {
        return nullptr;
    }
    // Each nested call counts toward kMaxDepth, so a very deep pattern ends with an error instead
    // of exhausting the C stack.
    if (++mDepth > kMaxDepth) {
        return fail("pattern too complex");
    }
    const char16_t* result = nullptr;
    for (;;) {
        if (p >= mPatternEnd) {
            result = s;
            break;
        }
        if (*p == '(') {
            result = p + 1 < mPatternEnd && p[1] == ')' ? startCapture(s, p + 2, kPosition)
                                                        : startCapture(s, p + 1, kUnfinished);
            break;
        }
        if (*p == ')') {
            result = endCapture(s, p + 1);
            break;
        }
        // '$' anchors only as the last unit of the pattern. Anywhere else it is an ordinary
        // character.
        if (*p == '$' && p + 1 == mPatternEnd) {
            result = s == mSourceEnd ? s : nullptr;
            break;
        }
        if (*p == kEscape && p + 1 < mPatternEnd) {
            char16_t next = p[1];
            if (next == 'b') {
                s = matchBalance(s, p + 2);
                if (s == nullptr) {
                    break;
                }
                // Skips '%', 'b' and the two delimiter units.
                p += 4;
                continue;
            }
            if (next == 'f') {
                p += 2;
                if (p >= mPatternEnd || *p != '[') {
                    fail("missing '[' after '%f' in pattern");
                    break;
                }
                const char16_t* ep = classEnd(p);
                if (ep == nullptr) {
                    break;
                }
                // A frontier matches the empty position where the previous unit is outside the set
                // and the current one is inside it. The start and the end of the source count as
                // unit 0, so %f[%a] matches just before 'w' in " word".
                unsigned previous = s == mSource ? 0 : s[-1];
                unsigned current = s < mSourceEnd ? *s : 0;
                if (!matchBracketClass(previous, p, ep - 1) &&
                    matchBracketClass(current, p, ep - 1)) {
                    p = ep;
                    continue;
                }
                break;
            }
            if (next >= '0' && next <= '9') {
                s = matchCapture(s, next);
                if (s == nullptr) {
                    break;
                }
                p += 2;
                continue;
            }
        }
        const char16_t* ep = classEnd(p);
        if (ep == nullptr) {
            break;
        }
        bool matched = s < mSourceEnd && singleMatch(*s, p, ep);
        if (ep < mPatternEnd) {
            // '?' first tries with the unit consumed, and then without it.
            if (*ep == '?') {
                if (matched) {
                    result = match(s + 1, ep + 1);
                    if (result != nullptr || mError != nullptr) {
                        break;
                    }
                }
                p = ep + 1;
                continue;
            }
            if (*ep == '*') {
                result = maxExpand(s, p, ep);
                break;
            }
            if (*ep == '+') {
                // '+' needs one match, then continues like '*' from the next unit.
                result = matched ? maxExpand(s + 1, p, ep) : nullptr;
                break;
            }
            if (*ep == '-') {
                result = minExpand(s, p, ep);
                break;
            }
        }
        // With no quantifier, the item must match exactly one unit, and the loop moves on without
        // recursing.
        if (!matched) {
            break;
        }
        ++s;
        p = ep;
    }
    --mDepth;
    return result;
}
