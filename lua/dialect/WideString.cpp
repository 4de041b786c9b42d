/*
 * Gives Lua a wide string type: UTF-16 characters held in full userdata that share one registered
 * metatable and are interned through a weak registry table, so equal contents always yield the
 * same value. A second weak table caches conversions from byte strings, which are decoded as
 * UTF-8. WideString::check is the common entry point: it accepts a wide string, a byte string or a
 * number, and it replaces the argument slot with the wide value. Library versions of sub, find,
 * gsub, format and the rest build their results in a luaL_Buffer or a scratch userdata and finish
 * through push/internTop. open must run before anything else, because is() and internTop read the
 * registry entries it creates.
 */
#include "lua/dialect/WideString.h"

extern "C" {
#include <lauxlib.h>
}
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lua/dialect/LuaLexer.h"
#include "platform/Utf8.h"
#include "lua/dialect/WidePattern.h"

namespace {

// Registry keys: the metatable of wide strings, the intern table (characters -> value) and
// the cache of conversions from byte strings (byte string -> value). Both tables are weak.
char gMetaKey;
// Only the addresses of these bytes matter: each is pushed as a light userdata key, so the three
// registry entries cannot collide with each other or with string keys.
char gInternKey;
char gConvertedKey;

// pushFromUtf8 decodes up to this many characters into a local array; longer text goes to a
// scratch userdata.
constexpr std::size_t kStackUnits = 256;
// The same split for pushUtf8, counted in UTF-8 bytes.
constexpr std::size_t kStackBytes = 1024;
// A cap on characters, so a block's byte count (two per character) stays within INT_MAX; scratch,
// rep and concat all check against it.
constexpr std::size_t kMaxUnits = static_cast<std::size_t>(INT_MAX) / 2;

// Pushes nil if open has not yet created the entry for key.
void pushRegistry(lua_State* L, char* key) {
    lua_pushlightuserdata(L, key);
    lua_rawget(L, LUA_REGISTRYINDEX);
}

// A scratch block of n characters on top of the stack.
char16_t* scratch(lua_State* L, std::size_t n) {
    // The block is a userdata, so the collector frees it if a later step raises. One spare byte
    // means that even n = 0 asks for a nonempty block.
    if (n > kMaxUnits) {
        luaL_error(L, "resulting string too large");
    }
    return static_cast<char16_t*>(lua_newuserdata(L, n * sizeof(char16_t) + 1));
}

// Pushes the wide string held by the scratch block on top, and drops the block.
void pushScratch(lua_State* L, const char16_t* units, std::size_t n) {
    // push copies the characters into a Lua string before interning, so dropping the block
    // afterwards is allowed. Callers must push nothing between scratch and this call, because the
    // block has to sit directly under the new value.
    WideString::push(L, units, n);
    lua_remove(L, -2);
}

// Lua-style positions: a negative position counts from the end. With len 5, pos -1 gives 5, while
// pos -7 gives -1 and is clamped to 0. Positive positions pass through even when they exceed len,
// so callers clamp the upper end.
std::ptrdiff_t relativePosition(lua_Integer pos, std::size_t len) {
    if (pos < 0) {
        pos += static_cast<lua_Integer>(len) + 1;
    }
    return pos >= 0 ? static_cast<std::ptrdiff_t>(pos) : 0;
}

// The buffer holds raw bytes, two per character in native order; pushBuffer reinterprets them as
// characters.
void addUnits(luaL_Buffer* b, const char16_t* units, std::size_t n) {
    luaL_addlstring(b, reinterpret_cast<const char*>(units), n * sizeof(char16_t));
}

void addUnit(luaL_Buffer* b, char16_t c) {
    addUnits(b, &c, 1);
}

// Widens each byte to one character, so it is only fit for ASCII text such as snprintf output.
void addAscii(luaL_Buffer* b, const char* text) {
    while (*text != '\0') {
        addUnit(b, static_cast<unsigned char>(*text++));
    }
}

// Position captures in gsub replacement text are written with Lua's own number format. Position 3
// gives "3".
void addNumber(luaL_Buffer* b, lua_Number value) {
    char text[64];
    std::snprintf(text, sizeof text, LUA_NUMBER_FMT, value);
    addAscii(b, text);
}

// Ends a buffer of characters: the wide string is left on the stack.
void pushBuffer(luaL_Buffer* b) {
    // luaL_pushresult leaves a byte string of raw character bytes; internTop swaps it for the
    // interned wide value with the same bytes.
    luaL_pushresult(b);
    WideString::internTop(b->L);
}

// ---- captures -----------------------------------------------------------------------------

void pushCapture(lua_State* L, const WidePattern& ms, const char16_t* source, int i,
                 const char16_t* s, const char16_t* e) {
    // An index past the captures is accepted only for i = 0 when the pattern has none, and then it
    // yields the whole match from s to e.
    if (i >= ms.level()) {
        if (i != 0) {
            luaL_error(L, "invalid capture index");
        }
        WideString::push(L, s, static_cast<std::size_t>(e - s));
        return;
    }
    const WidePattern::Capture& capture = ms.capture(i);
    if (capture.len == WidePattern::kUnfinished) {
        luaL_error(L, "unfinished capture");
    }
    // A position capture gives the 1-based offset from the source start: "()" matching at source +
    // 4 pushes 5.
    if (capture.len == WidePattern::kPosition) {
        lua_pushinteger(L, capture.init - source + 1);
    } else {
        WideString::push(L, capture.init, static_cast<std::size_t>(capture.len));
    }
}

int pushCaptures(lua_State* L, const WidePattern& ms, const char16_t* source, const char16_t* s,
                 const char16_t* e) {
    // With no captures the whole match counts as one value. find passes a null s, so it gets no
    // captures at all beside its two indices.
    int n = ms.level() == 0 && s != nullptr ? 1 : ms.level();
    luaL_checkstack(L, n, "too many captures");
    for (int i = 0; i < n; ++i) {
        pushCapture(L, ms, source, i, s, e);
    }
    return n;
}

// ---- library functions --------------------------------------------------------------------

int wideLen(lua_State* L) {
    // Because check converts its argument, the length is counted in UTF-16 units, and a character
    // above U+FFFF counts as 2.
    std::size_t n = 0;
    WideString::check(L, 1, &n);
    lua_pushinteger(L, static_cast<lua_Integer>(n));
    return 1;
}

int wideSub(lua_State* L) {
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    // Example with n = 5: sub(-3) gives start 3 and end 5, which is three characters. sub(0) is
    // clamped to start 1, and sub(4, 2) yields the empty string.
    std::ptrdiff_t start = relativePosition(luaL_checkinteger(L, 2), n);
    std::ptrdiff_t end = relativePosition(luaL_optinteger(L, 3, -1), n);
    if (start < 1) {
        start = 1;
    }
    if (end > static_cast<std::ptrdiff_t>(n)) {
        end = static_cast<std::ptrdiff_t>(n);
    }
    if (start <= end) {
        WideString::push(L, s + start - 1, static_cast<std::size_t>(end - start + 1));
    } else {
        WideString::push(L, s, 0);
    }
    return 1;
}

// Each unit is mapped on its own with WidePattern's case tables, so the result always has the same
// length as the input.
int mapCase(lua_State* L, char16_t (*map)(char16_t)) {
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    char16_t* out = scratch(L, n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = map(s[i]);
    }
    pushScratch(L, out, n);
    return 1;
}

int wideUpper(lua_State* L) {
    return mapCase(L, WidePattern::toUpper);
}

int wideLower(lua_State* L) {
    return mapCase(L, WidePattern::toLower);
}

int wideRep(lua_State* L) {
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    lua_Integer count = luaL_checkinteger(L, 2);
    // A nonpositive count or an empty source gives the interned empty wide string.
    if (count <= 0 || n == 0) {
        WideString::push(L, s, 0);
        return 1;
    }
    // The limit is compared against kMaxUnits / n before multiplying, so n * count cannot
    // overflow. With n = 3 and count = 4 the result has 12 units, copied at offsets 0, 3, 6 and 9.
    if (static_cast<std::size_t>(count) > kMaxUnits / n) {
        return luaL_error(L, "resulting string too large");
    }
    std::size_t total = n * static_cast<std::size_t>(count);
    char16_t* out = scratch(L, total);
    for (lua_Integer i = 0; i < count; ++i) {
        std::memcpy(out + static_cast<std::size_t>(i) * n, s, n * sizeof(char16_t));
    }
    pushScratch(L, out, total);
    return 1;
}

int wideReverse(lua_State* L) {
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    char16_t* out = scratch(L, n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = s[n - 1 - i];
    }
    pushScratch(L, out, n);
    return 1;
}

int wideByte(lua_State* L) {
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    std::ptrdiff_t first = relativePosition(luaL_optinteger(L, 2, 1), n);
    // The default for last is first after adjustment, so byte(s, -2) on four characters returns
    // only unit 3. Values are code units, so a surrogate pair yields two numbers.
    std::ptrdiff_t last = relativePosition(luaL_optinteger(L, 3, first), n);
    if (first <= 0) {
        first = 1;
    }
    if (last > static_cast<std::ptrdiff_t>(n)) {
        last = static_cast<std::ptrdiff_t>(n);
    }
    if (first > last) {
        return 0;
    }
    std::ptrdiff_t count = last - first + 1;
    // Checked before the cast to int that luaL_checkstack needs.
    if (count >= INT_MAX) {
        return luaL_error(L, "string slice too long");
    }
    luaL_checkstack(L, static_cast<int>(count), "string slice too long");
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        lua_pushinteger(L, s[first + i - 1]);
    }
    return static_cast<int>(count);
}

int wideChar(lua_State* L) {
    int n = lua_gettop(L);
    // The block sits above arguments 1..n, so they keep their indices while they are read. Every
    // value must fit a single unit from 0 to 0xFFFF.
    char16_t* out = scratch(L, static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        lua_Integer c = luaL_checkinteger(L, i);
        luaL_argcheck(L, c >= 0 && c <= 0xFFFF, i, "invalid value");
        out[i - 1] = static_cast<char16_t>(c);
    }
    pushScratch(L, out, static_cast<std::size_t>(n));
    return 1;
}

// Shared by find and match. init becomes a 0-based offset clamped to [0, ls]; ls itself means the
// empty tail, where a pattern that can match nothing still succeeds.
int findAux(lua_State* L, bool find) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char16_t* s = WideString::check(L, 1, &ls);
    const char16_t* p = WideString::check(L, 2, &lp);
    std::ptrdiff_t init = relativePosition(luaL_optinteger(L, 3, 1), ls) - 1;
    if (init < 0) {
        init = 0;
    } else if (static_cast<std::size_t>(init) > ls) {
        init = static_cast<std::ptrdiff_t>(ls);
    }
    // A true fourth argument, or a pattern with no special character, takes the plain substring
    // search. match never does.
    if (find && (lua_toboolean(L, 4) || WidePattern::isPlain(p, lp))) {
        const char16_t* found = WidePattern::findPlain(s + init, ls - init, p, lp);
        if (found != nullptr) {
            lua_pushinteger(L, found - s + 1);
            // The end is 1-based and inclusive: a needle of length 3 found at offset 2 returns 3
            // and 5.
            lua_pushinteger(L, static_cast<lua_Integer>(found - s + lp));
            return 2;
        }
    } else {
        // A leading '^' is stripped from the pattern and limits the loop to a single attempt at
        // init.
        bool anchor = lp > 0 && p[0] == '^';
        const char16_t* pattern = anchor ? p + 1 : p;
        WidePattern ms(s, ls, pattern, anchor ? lp - 1 : lp);
        std::ptrdiff_t at = init;
        do {
            // Each attempt starts with no captures. The error survives reset, so it is checked
            // after every match.
            ms.reset();
            const char16_t* e = ms.match(s + at, pattern);
            if (ms.error() != nullptr) {
                return luaL_error(L, "%s", ms.error());
            }
            if (e != nullptr) {
                if (find) {
                    // e - s is the 0-based end offset after the match, which is the same number as
                    // the 1-based inclusive end.
                    lua_pushinteger(L, at + 1);
                    lua_pushinteger(L, e - s);
                    return pushCaptures(L, ms, s, nullptr, nullptr) + 2;
                }
                return pushCaptures(L, ms, s, s + at, e);
            }
        } while (at++ < static_cast<std::ptrdiff_t>(ls) && !anchor);
    }
    lua_pushnil(L);
    return 1;
}

int wideFind(lua_State* L) {
    return findAux(L, true);
}

int wideMatch(lua_State* L) {
    return findAux(L, false);
}

// Upvalue 3 holds the 0-based offset where the next search begins. Upvalues 1 and 2 were turned
// into wide strings by wideGmatch; if either is not a wide string, iteration simply ends.
int gmatchStep(lua_State* L) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char16_t* s = WideString::get(L, lua_upvalueindex(1), &ls);
    const char16_t* p = WideString::get(L, lua_upvalueindex(2), &lp);
    if (s == nullptr || p == nullptr) {
        return 0;
    }
    WidePattern ms(s, ls, p, lp);
    for (lua_Integer at = lua_tointeger(L, lua_upvalueindex(3)); at <= static_cast<lua_Integer>(ls);
         ++at) {
        ms.reset();
        const char16_t* e = ms.match(s + at, p);
        if (ms.error() != nullptr) {
            return luaL_error(L, "%s", ms.error());
        }
        if (e != nullptr) {
            // For example "a*" over "ba": at 0 the match is empty, so next becomes 1; at 1 it
            // matches "a", so next becomes 2.
            lua_Integer next = e - s;
            if (e == s + at) {
                ++next;  // an empty match: go on at the next character
            }
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return pushCaptures(L, ms, s, s + at, e);
        }
    }
    return 0;
}

int wideGmatch(lua_State* L) {
    std::size_t n = 0;
    // check replaces arguments 1 and 2 in place, and settop drops any extras, so the closure
    // captures exactly the two wide strings plus start offset 0.
    WideString::check(L, 1, &n);
    WideString::check(L, 2, &n);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchStep, 3);
    return 1;
}

// Appends one match's replacement to b. In text mode argument 3 was already converted by wideGsub,
// so get finds a wide string there.
void addReplacement(lua_State* L, luaL_Buffer* b, const WidePattern& ms, const char16_t* source,
                    const char16_t* s, const char16_t* e, bool text) {
    if (text) {
        std::size_t lr = 0;
        const char16_t* r = WideString::get(L, 3, &lr);
        for (std::size_t i = 0; i < lr; ++i) {
            if (r[i] != '%') {
                addUnit(b, r[i]);
                continue;
            }
            // As in the "string" library, a '%' at the very end stands for a zero character.
            char16_t d = ++i < lr ? r[i] : 0;
            // A '%' followed by a non-digit adds that character itself, so "%%" gives "%".
            if (d < '0' || d > '9') {
                addUnit(b, d);
            } else if (d == '0' || (d == '1' && ms.level() == 0)) {
                addUnits(b, s, static_cast<std::size_t>(e - s));
            } else {
                // "%2" selects capture index 1, the second one.
                int l = d - '1';
                if (l >= ms.level()) {
                    luaL_error(L, "invalid capture index");
                }
                const WidePattern::Capture& capture = ms.capture(l);
                if (capture.len == WidePattern::kUnfinished) {
                    luaL_error(L, "unfinished capture");
                }
                if (capture.len == WidePattern::kPosition) {
                    addNumber(b, static_cast<lua_Number>(capture.init - source + 1));
                } else {
                    addUnits(b, capture.init, static_cast<std::size_t>(capture.len));
                }
            }
        }
        return;
    }
    // A function receives every capture, or the whole match when there are none. A table is
    // indexed by the first capture or by the whole match.
    if (lua_type(L, 3) == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        int n = pushCaptures(L, ms, source, s, e);
        lua_call(L, n, 1);
    } else {
        pushCapture(L, ms, source, 0, s, e);
        lua_gettable(L, 3);
    }
    // false or nil keeps the original text of the match.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        addUnits(b, s, static_cast<std::size_t>(e - s));
        return;
    }
    int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER && !WideString::is(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    // The value is converted in place with check, then swapped for a byte string holding its raw
    // bytes, because luaL_addvalue appends the bytes of a string on top and cannot take a
    // userdata.
    int top = lua_gettop(L);
    std::size_t n = 0;
    const char16_t* units = WideString::check(L, top, &n);
    lua_pushlstring(L, reinterpret_cast<const char*>(units), n * sizeof(char16_t));
    lua_replace(L, top);
    luaL_addvalue(b);
}

int wideGsub(lua_State* L) {
    std::size_t ls = 0;
    std::size_t lp = 0;
    const char16_t* source = WideString::check(L, 1, &ls);
    const char16_t* p = WideString::check(L, 2, &lp);
    int type = lua_type(L, 3);
    // Replacement text is converted at argument 3 up front, so addReplacement can read it with
    // get.
    bool text = type == LUA_TSTRING || type == LUA_TNUMBER || WideString::is(L, 3);
    if (text) {
        std::size_t n = 0;
        WideString::check(L, 3, &n);
    } else {
        luaL_argcheck(L, type == LUA_TFUNCTION || type == LUA_TTABLE, 3,
                      "string/function/table expected");
    }
    // The default limit of ls + 1 is the most matches possible: one at every offset, including the
    // end.
    lua_Integer maxCount = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
    bool anchor = lp > 0 && p[0] == '^';
    const char16_t* pattern = anchor ? p + 1 : p;
    WidePattern ms(source, ls, pattern, anchor ? lp - 1 : lp);
    const char16_t* s = source;
    const char16_t* end = source + ls;
    lua_Integer count = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (count < maxCount) {
        ms.reset();
        const char16_t* e = ms.match(s, pattern);
        if (ms.error() != nullptr) {
            return luaL_error(L, "%s", ms.error());
        }
        if (e != nullptr) {
            ++count;
            addReplacement(L, &b, ms, source, s, e, text);
        }
        // A nonempty match resumes after itself. Otherwise one character is copied and skipped, so
        // an empty match never repeats. gsub("abc", "x*", "-") gives "-a-b-c-" with count 4, the
        // last match being at the end.
        if (e != nullptr && e > s) {
            s = e;
        } else if (s < end) {
            addUnit(&b, *s++);
        } else {
            break;
        }
        if (anchor) {
            break;
        }
    }
    // Copies whatever follows the last attempt.
    addUnits(&b, s, static_cast<std::size_t>(end - s));
    pushBuffer(&b);
    lua_pushinteger(L, count);
    return 2;
}

// ---- format -------------------------------------------------------------------------------

constexpr const char* kFormatFlags = "-+ #0";

// ASCII digits only; other Unicode digits end a width or precision.
bool isDigitUnit(char16_t c) {
    return c >= '0' && c <= '9';
}

// Reads flags, width and precision after '%' into form ("%-5.2"); returns the conversion.
const char16_t* scanFormat(lua_State* L, const char16_t* p, const char16_t* end, char* form) {
    // Accepts at most five flag characters, two width digits and two precision digits. form gets
    // '%' plus that ASCII text, at most 11 characters, which leaves room in form[32] for the 'l'
    // and conversion letter appended later. For "-5.2s" form becomes "%-5.2", and the returned
    // pointer is at 's'.
    const char16_t* start = p;
    // The zero check is needed because strchr also finds the string's terminating zero, which
    // would make a zero unit count as a flag.
    while (p < end && *p < 0x80 && *p != 0 && std::strchr(kFormatFlags, static_cast<char>(*p))) {
        ++p;
    }
    if (static_cast<std::size_t>(p - start) >= std::strlen(kFormatFlags) + 1) {
        luaL_error(L, "invalid format (repeated flags)");
    }
    for (int i = 0; i < 2 && p < end && isDigitUnit(*p); ++i) {
        ++p;
    }
    if (p < end && *p == '.') {
        ++p;
        for (int i = 0; i < 2 && p < end && isDigitUnit(*p); ++i) {
            ++p;
        }
    }
    if (p < end && isDigitUnit(*p)) {
        luaL_error(L, "invalid format (width or precision too long)");
    }
    *form++ = '%';
    for (const char16_t* q = start; q < p; ++q) {
        *form++ = static_cast<char>(*q);
    }
    *form = '\0';
    return p;
}

// Adds characters with the width, precision and '-' flag of form.
void addPadded(luaL_Buffer* b, const char16_t* units, std::size_t n, const char* form) {
    // Parses back the form written by scanFormat. Precision truncates, width pads with spaces (the
    // '0' flag is read but still pads with spaces), and '-' puts the padding after the text.
    // "%-5.2" with "abcd" gives "ab" followed by three spaces.
    bool left = false;
    const char* p = form + 1;
    while (*p != '\0' && std::strchr(kFormatFlags, *p) != nullptr) {
        left = left || *p == '-';
        ++p;
    }
    std::size_t width = 0;
    while (*p >= '0' && *p <= '9') {
        width = width * 10 + static_cast<std::size_t>(*p++ - '0');
    }
    if (*p == '.') {
        std::size_t precision = 0;
        ++p;
        while (*p >= '0' && *p <= '9') {
            precision = precision * 10 + static_cast<std::size_t>(*p++ - '0');
        }
        if (n > precision) {
            n = precision;
        }
    }
    std::size_t pad = width > n ? width - n : 0;
    for (std::size_t i = 0; !left && i < pad; ++i) {
        addUnit(b, ' ');
    }
    addUnits(b, units, n);
    for (std::size_t i = 0; left && i < pad; ++i) {
        addUnit(b, ' ');
    }
}

// Escapes the quote, backslash and newline with a backslash before the character itself, writes \r
// and \000 for carriage return and zero, and copies every other unit, non-ASCII included, as it
// is.
void addQuoted(luaL_Buffer* b, const char16_t* s, std::size_t n) {
    addUnit(b, '"');
    for (std::size_t i = 0; i < n; ++i) {
        switch (s[i]) {
            case '"':
            case '\\':
            case '\n':
                addUnit(b, '\\');
                addUnit(b, s[i]);
                break;
            case '\r':
                addAscii(b, "\\r");
                break;
            case 0:
                addAscii(b, "\\000");
                break;
            default:
                addUnit(b, s[i]);
                break;
        }
    }
    addUnit(b, '"');
}

long integerArgument(lua_State* L, int arg) {
    lua_Number v = luaL_checknumber(L, arg);
    // The upper bound is -LONG_MIN as a number, one past LONG_MAX. The cast truncates toward zero,
    // so 3.7 formats as 3.
    if (!(v >= static_cast<lua_Number>(LONG_MIN) && v < -static_cast<lua_Number>(LONG_MIN))) {
        luaL_argerror(L, arg, "number has no integer representation");
    }
    return static_cast<long>(v);
}

unsigned long unsignedArgument(lua_State* L, int arg) {
    lua_Number v = luaL_checknumber(L, arg);
    // The range runs up to twice -LONG_MIN, which covers every unsigned long. A negative value
    // goes through long and then wraps modulo the type's range, so -1 becomes ULONG_MAX.
    if (!(v >= static_cast<lua_Number>(LONG_MIN) && v < -2.0 * static_cast<lua_Number>(LONG_MIN))) {
        luaL_argerror(L, arg, "number has no integer representation");
    }
    return v < 0 ? static_cast<unsigned long>(static_cast<long>(v)) : static_cast<unsigned long>(v);
}

// arg starts at 1, the format itself, and each directive takes the next argument. Numeric
// conversions are done with snprintf into an ASCII text and then widened to characters.
int wideFormat(lua_State* L) {
    int top = lua_gettop(L);
    int arg = 1;
    std::size_t fl = 0;
    const char16_t* f = WideString::check(L, 1, &fl);
    const char16_t* end = f + fl;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (f < end) {
        if (*f != '%') {
            addUnit(&b, *f++);
            continue;
        }
        if (f + 1 < end && f[1] == '%') {
            addUnit(&b, '%');
            f += 2;
            continue;
        }
        ++f;
        if (++arg > top) {
            luaL_argerror(L, arg, "no value");
        }
        char form[32];
        f = scanFormat(L, f, end, form);
        // A format that ends after '%' or after flags gives conversion 0, which reaches the
        // default error.
        char16_t conversion = f < end ? *f++ : 0;
        char text[512];
        std::size_t len = std::strlen(form);
        switch (conversion) {
            case 'c': {
                lua_Integer c = luaL_checkinteger(L, arg);
                luaL_argcheck(L, c >= 0 && c <= 0xFFFF, arg, "invalid value");
                char16_t unit = static_cast<char16_t>(c);
                addPadded(&b, &unit, 1, form);
                break;
            }
            case 'd':
            case 'i':
                // integerArgument returns long, so the length modifier 'l' is inserted before the
                // letter.
                form[len] = 'l';
                form[len + 1] = static_cast<char>(conversion);
                form[len + 2] = '\0';
                std::snprintf(text, sizeof text, form, integerArgument(L, arg));
                addAscii(&b, text);
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                form[len] = 'l';
                form[len + 1] = static_cast<char>(conversion);
                form[len + 2] = '\0';
                std::snprintf(text, sizeof text, form, unsignedArgument(L, arg));
                addAscii(&b, text);
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                form[len] = static_cast<char>(conversion);
                form[len + 1] = '\0';
                std::snprintf(text, sizeof text, form, luaL_checknumber(L, arg));
                addAscii(&b, text);
                break;
            case 'q': {
                std::size_t n = 0;
                const char16_t* s = WideString::check(L, arg, &n);
                addQuoted(&b, s, n);
                break;
            }
            case 's': {
                std::size_t n = 0;
                const char16_t* s = WideString::check(L, arg, &n);
                // When there is no precision and the string has at least 100 characters, it is
                // copied whole and any width is ignored.
                if (std::strchr(form, '.') == nullptr && n >= 100) {
                    addUnits(&b, s, n);
                } else {
                    addPadded(&b, s, n, form);
                }
                break;
            }
            default:
                // Printable ASCII options are named in the message; any other unit is reported
                // without it.
                if (conversion > 0x20 && conversion < 0x7F) {
                    return luaL_error(L, "invalid option '%%%c' to 'format'",
                                      static_cast<int>(conversion));
                }
                return luaL_error(L, "invalid option '%%' to 'format'");
        }
    }
    pushBuffer(&b);
    return 1;
}

// ---- lualex -------------------------------------------------------------------------------

int wideLualex(lua_State* L) {
    // Lexes one token from a 1-based position clamped to 1..n+1, keeping comments. It returns the
    // kind, the token's text as a wide string and the 1-based position just past the token, ready
    // to pass as the next start. A token spanning offsets 0 to 5 returns 6. On a lexer error it
    // returns nil, the message and the token's 1-based start.
    std::size_t n = 0;
    const char16_t* s = WideString::check(L, 1, &n);
    std::ptrdiff_t init = relativePosition(luaL_optinteger(L, 2, 1), n);
    if (init < 1) {
        init = 1;
    }
    if (static_cast<std::size_t>(init) > n + 1) {
        init = static_cast<std::ptrdiff_t>(n) + 1;
    }
    using Lexer = LuaLexer<char16_t>;
    Lexer lexer(s, n, static_cast<std::size_t>(init - 1));
    lexer.setKeepComments(true);
    Lexer::Token token;
    lexer.next(token);
    const char* kind = "op";
    switch (token.kind) {
        case Lexer::Kind::Error:
            lua_pushnil(L);
            lua_pushstring(L, Lexer::errorText(lexer.error()));
            lua_pushinteger(L, static_cast<lua_Integer>(token.begin) + 1);
            return 3;
        case Lexer::Kind::Eof:
            kind = "eof";
            break;
        case Lexer::Kind::Name:
            kind = "name";
            break;
        case Lexer::Kind::Keyword:
            kind = "keyword";
            break;
        case Lexer::Kind::Number:
            kind = "number";
            break;
        case Lexer::Kind::String:
            kind = "string";
            break;
        case Lexer::Kind::WideString:
            kind = "wstring";
            break;
        case Lexer::Kind::Comment:
            kind = "comment";
            break;
        case Lexer::Kind::Op:
            break;
    }
    lua_pushstring(L, kind);
    WideString::push(L, s + token.begin, token.end - token.begin);
    lua_pushinteger(L, static_cast<lua_Integer>(token.end) + 1);
    return 3;
}

// ---- globals and metamethods --------------------------------------------------------------

int toWide(lua_State* L) {
    // Wide strings come back unchanged, numbers are formatted with Lua's number format, and byte
    // strings are decoded as UTF-8 through the conversion cache.
    luaL_checkany(L, 1);
    if (WideString::is(L, 1)) {
        lua_settop(L, 1);
        return 1;
    }
    switch (lua_type(L, 1)) {
        case LUA_TNUMBER:
            WideString::pushNumber(L, lua_tonumber(L, 1));
            return 1;
        case LUA_TSTRING:
            WideString::pushFromUtf8(L, 1);
            return 1;
        default:
            break;
    }
    // Other values use __tostring when present, and otherwise the same "nil", "true"/"false" or
    // "type: address" text that tostring gives.
    if (!luaL_callmeta(L, 1, "__tostring")) {
        switch (lua_type(L, 1)) {
            case LUA_TNIL:
                lua_pushliteral(L, "nil");
                break;
            case LUA_TBOOLEAN:
                lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false");
                break;
            default:
                lua_pushfstring(L, "%s: %p", luaL_typename(L, 1), lua_topointer(L, 1));
                break;
        }
    }
    int top = lua_gettop(L);
    // lua_isstring also accepts numbers, so __tostring may return a number, a byte string or a
    // wide string.
    if (!WideString::is(L, top) && !lua_isstring(L, top)) {
        return luaL_error(L, "'__tostring' must return a string");
    }
    std::size_t n = 0;
    // check replaces the top slot with the wide value, which is the one returned.
    WideString::check(L, top, &n);
    return 1;
}

// Installed as the global type, so wide strings report "wstring" instead of "userdata".
int typeName(lua_State* L) {
    luaL_checkany(L, 1);
    if (WideString::is(L, 1)) {
        lua_pushliteral(L, "wstring");
    } else {
        lua_pushstring(L, luaL_typename(L, 1));
    }
    return 1;
}

// string.__wide: what a wide literal compiles to ("text"):__wide().
int wideLiteral(lua_State* L) {
    // Goes through the conversion cache, so the same literal text gives the same wide value every
    // time it is evaluated.
    luaL_checktype(L, 1, LUA_TSTRING);
    WideString::pushFromUtf8(L, 1);
    return 1;
}

int metaLen(lua_State* L) {
    std::size_t n = 0;
    WideString::get(L, 1, &n);
    lua_pushinteger(L, static_cast<lua_Integer>(n));
    return 1;
}

// Either operand may be a wide string, a byte string or a number, and both are converted. The size
// test is written as na > kMaxUnits - nb so that the sum is never formed when it is too large.
int metaConcat(lua_State* L) {
    for (int i = 1; i <= 2; ++i) {
        int type = lua_type(L, i);
        if (type != LUA_TSTRING && type != LUA_TNUMBER && !WideString::is(L, i)) {
            return luaL_error(L, "attempt to concatenate a %s value", luaL_typename(L, i));
        }
    }
    std::size_t na = 0;
    std::size_t nb = 0;
    const char16_t* a = WideString::check(L, 1, &na);
    const char16_t* b = WideString::check(L, 2, &nb);
    if (na > kMaxUnits - nb) {
        return luaL_error(L, "resulting string too large");
    }
    char16_t* out = scratch(L, na + nb);
    std::memcpy(out, a, na * sizeof(char16_t));
    std::memcpy(out + na, b, nb * sizeof(char16_t));
    pushScratch(L, out, na + nb);
    return 1;
}

int compareArguments(lua_State* L) {
    std::size_t na = 0;
    std::size_t nb = 0;
    const char16_t* a = WideString::get(L, 1, &na);
    const char16_t* b = WideString::get(L, 2, &nb);
    // Comparing a wide string with any value that is not a wide string raises an error.
    if (a == nullptr || b == nullptr) {
        return luaL_error(L, "attempt to compare %s with %s", luaL_typename(L, 1),
                          luaL_typename(L, 2));
    }
    // Characters are compared by UTF-16 unit value, so characters above U+FFFF sort between U+D7FF
    // and U+E000.
    return WideString::compare(a, na, b, nb);
}

int metaLt(lua_State* L) {
    lua_pushboolean(L, compareArguments(L) < 0);
    return 1;
}

int metaLe(lua_State* L) {
    lua_pushboolean(L, compareArguments(L) <= 0);
    return 1;
}

// Gives the text back as UTF-8 bytes, which is what tostring and print show.
int metaToString(lua_State* L) {
    std::size_t n = 0;
    const char16_t* s = WideString::get(L, 1, &n);
    if (s == nullptr) {
        return luaL_typerror(L, 1, WideString::kTypeName);
    }
    WideString::pushUtf8(L, s, n);
    return 1;
}

// Weak values mode: an entry disappears once its wide string is no longer reachable elsewhere, so
// neither table keeps strings alive.
void newWeakTable(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
}

}  // namespace

// Two passes: count the units first, then decode into a buffer of exactly that size.
std::u16string WideString::fromUtf8(const std::string& text) {
    std::u16string out(unitsForUtf8(text.data(), text.size()), u'\0');
    decodeUtf8(text.data(), text.size(), out.data());
    return out;
}

std::string WideString::toUtf8(const std::u16string& text) {
    std::string out(bytesForUnits(text.data(), text.size()), '\0');
    encodeUtf8(text.data(), text.size(), out.data());
    return out;
}

// Callers size buffers with this count before decodeUtf8 writes into them, so the two functions
// must walk the bytes the same way. Code points from 0x10000 up need a surrogate pair.
std::size_t WideString::unitsForUtf8(const char* text, std::size_t len) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < len) {
        if (s[i] < 0x80) {
            ++i;
            ++units;
            continue;
        }
        std::size_t used = 0;
        std::uint32_t cp = Utf8::decode(s + i, len - i, &used);
        i += used;
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

void WideString::decodeUtf8(const char* text, std::size_t len, char16_t* out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < len) {
        if (s[i] < 0x80) {
            *out++ = s[i++];
            continue;
        }
        std::size_t used = 0;
        std::uint32_t cp = Utf8::decode(s + i, len - i, &used);
        i += used;
        // U+1F600 becomes 0xF600 after subtracting 0x10000, giving the high unit 0xD800 + 0x3D =
        // 0xD83D and the low unit 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
    }
}

namespace {

// The code point starting at units[i] (a surrogate pair counts as one); *used gets 1 or 2.
std::uint32_t codePointAt(const char16_t* units, std::size_t n, std::size_t i, std::size_t* used) {
    // Only a high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. A surrogate without its partner is returned as its own value and uses
    // one unit.
    char16_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
        *used = 2;
        return 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
    }
    *used = 1;
    return c;
}

}  // namespace

std::size_t WideString::bytesForUnits(const char16_t* units, std::size_t n) {
    std::size_t bytes = 0;
    std::size_t i = 0;
    while (i < n) {
        std::size_t used = 0;
        std::uint32_t cp = codePointAt(units, n, i, &used);
        i += used;
        // UTF-8 byte length per code point. pushUtf8 and toUtf8 size their buffers from this total
        // before encodeUtf8 writes.
        bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    return bytes;
}

void WideString::encodeUtf8(const char16_t* units, std::size_t n, char* out) {
    std::size_t i = 0;
    while (i < n) {
        std::size_t used = 0;
        std::uint32_t cp = codePointAt(units, n, i, &used);
        i += used;
        out += Utf8::encode(cp, out);
    }
}

// Lexicographic by unit, and a proper prefix comes first: "ab" against "abc" gives -1.
int WideString::compare(const char16_t* a, std::size_t na, const char16_t* b, std::size_t nb) {
    std::size_t n = na < nb ? na : nb;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

bool WideString::is(lua_State* L, int index) {
    // A wide string is a userdata whose metatable is raw-equal to the registered one. Both
    // metatables are popped before returning.
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) {
        return false;
    }
    pushRegistry(L, &gMetaKey);
    bool result = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    return result;
}

const char16_t* WideString::get(lua_State* L, int index, std::size_t* n) {
    if (!is(L, index)) {
        return nullptr;
    }
    *n = lua_objlen(L, index) / sizeof(char16_t);
    return static_cast<const char16_t*>(lua_touserdata(L, index));
}

const char16_t* WideString::check(lua_State* L, int index, std::size_t* n) {
    // A relative index is made absolute first, because the conversion pushes values that would
    // shift it. Pseudo-indices are left alone.
    if (index < 0 && index > LUA_REGISTRYINDEX) {
        index = lua_gettop(L) + index + 1;
    }
    const char16_t* units = get(L, index, n);
    if (units != nullptr) {
        return units;
    }
    switch (lua_type(L, index)) {
        case LUA_TSTRING:
            pushFromUtf8(L, index);
            break;
        case LUA_TNUMBER:
            pushNumber(L, lua_tonumber(L, index));
            break;
        default:
            luaL_typerror(L, index, kTypeName);
            return nullptr;
    }
    // The converted value replaces the argument in its slot, which keeps it alive for the caller,
    // and a later check of the same index then takes the fast path.
    lua_replace(L, index);
    return get(L, index, n);
}

// Expects a byte string of raw character bytes on top and leaves the interned wide value in its
// place. Equal contents give the same userdata, so == and table keys compare wide strings by
// content.
void WideString::internTop(lua_State* L) {
    luaL_checkstack(L, 4, "too many wide strings");
    int key = lua_gettop(L);
    pushRegistry(L, &gInternKey);
    int table = key + 1;
    lua_pushvalue(L, key);
    lua_rawget(L, table);
    // Already interned: the existing value replaces the key, and the intern table is dropped.
    if (!lua_isnil(L, -1)) {
        lua_replace(L, key);
        lua_settop(L, key);
        return;
    }
    lua_pop(L, 1);
    std::size_t len = 0;
    const char* bytes = lua_tolstring(L, key, &len);
    void* block = lua_newuserdata(L, len);
    // memcpy is skipped for the empty string.
    if (len > 0) {
        std::memcpy(block, bytes, len);
    }
    pushRegistry(L, &gMetaKey);
    lua_setmetatable(L, -2);
    // The new value is stored under its byte string, so the next push of the same characters finds
    // it.
    lua_pushvalue(L, key);
    lua_pushvalue(L, -2);
    lua_rawset(L, table);
    lua_replace(L, key);
    lua_settop(L, key);
}

void WideString::push(lua_State* L, const char16_t* units, std::size_t n) {
    lua_pushlstring(L, reinterpret_cast<const char*>(units), n * sizeof(char16_t));
    internTop(L);
}

// The cache is keyed by the byte string itself. A hit pushes the stored wide value, and a miss
// decodes, interns and stores the result. The cache table sits under the result until it is
// removed at the end.
void WideString::pushFromUtf8(lua_State* L, int index) {
    if (index < 0 && index > LUA_REGISTRYINDEX) {
        index = lua_gettop(L) + index + 1;
    }
    luaL_checkstack(L, 4, "too many wide strings");
    pushRegistry(L, &gConvertedKey);
    int cache = lua_gettop(L);
    lua_pushvalue(L, index);
    lua_rawget(L, cache);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, cache);
        return;
    }
    lua_pop(L, 1);
    std::size_t len = 0;
    const char* text = lua_tolstring(L, index, &len);
    std::size_t n = unitsForUtf8(text, len);
    if (n <= kStackUnits) {
        // push copies the bytes into a Lua string, so this local array may go out of scope
        // afterwards.
        char16_t units[kStackUnits];
        decodeUtf8(text, len, units);
        push(L, units, n);
    } else {
        char16_t* units = scratch(L, n);
        decodeUtf8(text, len, units);
        pushScratch(L, units, n);
    }
    lua_pushvalue(L, index);
    lua_pushvalue(L, -2);
    lua_rawset(L, cache);
    lua_remove(L, cache);
}

void WideString::pushNumber(lua_State* L, lua_Number value) {
    char text[64];
    // The number's text is ASCII, so each byte widens to exactly one character.
    int len = std::snprintf(text, sizeof text, LUA_NUMBER_FMT, value);
    char16_t units[64];
    for (int i = 0; i < len; ++i) {
        units[i] = static_cast<unsigned char>(text[i]);
    }
    push(L, units, static_cast<std::size_t>(len));
}

void WideString::pushUtf8(lua_State* L, const char16_t* units, std::size_t n) {
    std::size_t bytes = bytesForUnits(units, n);
    if (bytes <= kStackBytes) {
        char text[kStackBytes];
        encodeUtf8(units, n, text);
        lua_pushlstring(L, text, bytes);
        return;
    }
    // Longer text is encoded into a temporary userdata, which is removed once lua_pushlstring has
    // copied it.
    char* text = static_cast<char*>(lua_newuserdata(L, bytes));
    encodeUtf8(units, n, text);
    lua_pushlstring(L, text, bytes);
    lua_remove(L, -2);
}

int WideString::open(lua_State* L) {
    static const luaL_Reg kLibrary[] = {
        {"byte", wideByte},     {"char", wideChar},    {"find", wideFind},
        {"format", wideFormat}, {"gfind", wideGmatch}, {"gmatch", wideGmatch},
        {"gsub", wideGsub},     {"len", wideLen},      {"lower", wideLower},
        {"match", wideMatch},   {"rep", wideRep},      {"reverse", wideReverse},
        {"sub", wideSub},       {"upper", wideUpper},  {"lualex", wideLualex},
        {nullptr, nullptr},
    };
    // Both weak tables are created before any function can push a wide string.
    lua_pushlightuserdata(L, &gInternKey);
    newWeakTable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, &gConvertedKey);
    newWeakTable(L);
    lua_rawset(L, LUA_REGISTRYINDEX);

    // luaL_register leaves the library table on the stack, and it is kept as open's single result.
    luaL_register(L, kTypeName, kLibrary);
    int library = lua_gettop(L);
    lua_getfield(L, library, "gmatch");
    lua_setfield(L, library, "gfind");  // one function under both names

    lua_pushlightuserdata(L, &gMetaKey);
    lua_newtable(L);
    lua_pushvalue(L, library);
    // With the library table as __index, methods can be called on values, as in s:sub(1, 2).
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, metaLen);
    lua_setfield(L, -2, "__len");
    lua_pushcfunction(L, metaConcat);
    lua_setfield(L, -2, "__concat");
    lua_pushcfunction(L, metaLt);
    lua_setfield(L, -2, "__lt");
    lua_pushcfunction(L, metaLe);
    lua_setfield(L, -2, "__le");
    lua_pushcfunction(L, metaToString);
    lua_setfield(L, -2, "__tostring");
    // The type's name for argument errors ("string expected, got wstring"), as type() says.
    lua_pushliteral(L, "wstring");
    lua_setfield(L, -2, "__name");
    lua_rawset(L, LUA_REGISTRYINDEX);

    lua_pushcfunction(L, toWide);
    lua_setfield(L, LUA_GLOBALSINDEX, "towstring");
    lua_pushcfunction(L, typeName);
    lua_setfield(L, LUA_GLOBALSINDEX, "type");
    lua_getfield(L, LUA_GLOBALSINDEX, "string");
    // string.__wide is added only when a global string table exists.
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, wideLiteral);
        lua_setfield(L, -2, "__wide");
    }
    lua_pop(L, 1);
    lua_settop(L, library);
    return 1;
}
