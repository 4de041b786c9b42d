// Fuzzes the dialect's libraries that read formats and data: string.pack and string.unpack,
// the wide-string library with its patterns, and the dump functions, on one interpreter per
// process (made by LuaState::create, collected after every input and made anew every 8192
// inputs).
//
// Input: byte 0 chooses the library call, bytes 1 and 2 are the lengths of the texts A and B,
// bytes 3 and 4 two small numbers; the texts A, B and C follow. Values for argument lists and
// the dumped value are decoded from C (see pushValues and Builder).
//
// Checks beyond the sanitizers (a failed check aborts with its message):
// - unpack then pack gives the bytes back (floats: the same values); whatever pack writes,
//   unpack reads back to its end;
// - on ASCII subjects and patterns the wide-string functions give what the "string" library
//   gives (the wide matcher stops at a nesting depth the stock one does not have, and reads
//   zero characters in a pattern, where the stock one ends the pattern);
// - a dump at level 0 compiles, and running it in an empty environment rebuilds the value
//   (without what a dump leaves out: cycles, tables below the indent limit, functions);
//   so does a dump of the globals (of a coroutine whose globals are a small table).
//
// Skipped inputs (they would take very long for a correct reason): patterns whose
// backtracking could take more than about 2^22 steps on the subject (every '*', '+' and '-'
// can multiply the work by the number of subject characters its item matches; see
// patternCost), wstring.rep results above 64 Ki characters, and dumped values that share
// tables more than four times (each shared table is written out again wherever it appears,
// so sharing doubles the text).
//
// Leaks are checked when the run ends (LEAKS_AT_EXIT in CMakeLists.txt; FuzzOptions.cpp says
// why not after every input).
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
}

#include "Check.h"
#include "lua/host/LuaState.h"

namespace {

const char* const kPrelude = R"lua(
local fail, tunpack, select, type, pcall, tostring = fuzz_fail, unpack, select, type, pcall, tostring
local spack, sunpack = string.pack, string.unpack

local function sameValue(a, b)
    if type(a) == "number" and type(b) == "number" and a ~= a then return b ~= b end
    return a == b
end

function unpackCheck(fmt, data, init)
    local r = { pcall(sunpack, fmt, data, init) }
    if not r[1] then return end
    local n = #r
    local pos = r[n]
    if type(pos) ~= "number" then fail("unpack: no position") end
    local start = init or 1
    if start < 0 then start = #data + start + 1 end
    if pos < start or pos > #data + 1 then fail("unpack: position out of the data") end
    if n > 4000 then return end  -- more values than a call can take
    local ok, packed = pcall(spack, fmt, tunpack(r, 2, n - 1))
    if not ok then fail("pack refuses what unpack gave: " .. tostring(packed)) end
    if packed == data:sub(start, pos - 1) then return end
    -- A float's NaN may change its bits on the way through a double; the values must agree.
    local again = { pcall(sunpack, fmt, packed) }
    if not again[1] or #again ~= n then fail("unpack(pack(values)) differs in count") end
    for i = 2, n - 1 do
        if not sameValue(r[i], again[i]) then fail("unpack(pack(values)) differs at " .. i) end
    end
    if not fmt:find("f", 1, true) then fail("pack(unpack(data)) is not the data") end
end

function packCheck(fmt, ...)
    local ok, packed = pcall(spack, fmt, ...)
    if not ok then return end
    local r = { pcall(sunpack, fmt, packed) }
    if not r[1] then fail("unpack refuses what pack wrote: " .. tostring(r[2])) end
    if r[#r] ~= #packed + 1 then fail("unpack stops before the end of what pack wrote") end
    unpackCheck(fmt, packed)
end

-- Results as one text, so that wide and byte strings compare.
local function canon(...)
    local out = {}
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        local t = type(v)
        if t == "wstring" or t == "string" then
            out[i] = "s:" .. tostring(v)
        elseif t == "number" then
            out[i] = "n:" .. string.format("%.17g", v)
        else
            out[i] = t .. ":" .. tostring(v)
        end
    end
    return table.concat(out, "\0")
end

local function runPattern(lib, variant, s, p, r, init, max)
    if variant == 0 then
        return lib.find(s, p, init, max % 2 == 1)
    elseif variant == 1 then
        return lib.match(s, p, init)
    elseif variant == 2 then
        local out = {}
        for a, b in lib.gmatch(s, p) do
            out[#out + 1] = canon(a, b)
        end
        return table.concat(out, "\1")
    elseif variant == 3 then
        return lib.gsub(s, p, r, max)
    elseif variant == 4 then
        return lib.gsub(s, p, function(a, b)
            if #tostring(a) % 2 == 0 then return b end
            return false
        end, max)
    else
        return lib.gsub(s, p, { [r] = r .. r }, max)
    end
end

function patternCheck(variant, s, p, r, init, max, ascii)
    local wide = { pcall(runPattern, wstring, variant, towstring(s), towstring(p), towstring(r),
                         init, max) }
    if type(wide[1]) ~= "boolean" then fail("pcall") end
    if not ascii then return end
    local bytes = { pcall(runPattern, string, variant, s, p, r, init, max) }
    if wide[1] and bytes[1] then
        local a, b = canon(tunpack(wide, 2, #wide)), canon(tunpack(bytes, 2, #bytes))
        if a ~= b then fail("wstring and string differ:\n" .. a .. "\n" .. b) end
    elseif wide[1] ~= bytes[1] then
        local why = tostring(wide[1] and bytes[2] or wide[2])
        if not why:find("pattern too complex", 1, true) then
            fail("only one of wstring and string fails: " .. why)
        end
    end
end

function miscCheck(variant, text, n1, n2, ascii)
    local w = towstring(text)
    if variant == 0 then
        local got = wstring.sub(w, n1, n2)
        if ascii and tostring(got) ~= string.sub(text, n1, n2) then fail("sub differs") end
    elseif variant == 1 then
        local a, b = canon(wstring.byte(w, n1, n2)), canon(string.byte(text, n1, n2))
        if ascii and a ~= b then fail("byte differs") end
    elseif variant == 2 then
        local got = wstring.rep(w, n1)
        if #got ~= (n1 > 0 and #w * n1 or 0) then fail("rep length") end
    elseif variant == 3 then
        local u, l, r = wstring.upper(w), wstring.lower(w), wstring.reverse(w)
        if #u ~= #w or #l ~= #w or #r ~= #w then fail("case or reverse changes the length") end
        if ascii and (tostring(u) ~= text:upper() or tostring(l) ~= text:lower() or
                      tostring(r) ~= text:reverse()) then
            fail("upper, lower or reverse differs")
        end
    elseif variant == 4 then
        local pos, steps = 1, 0
        while true do
            local kind, token, nextPos = wstring.lualex(w, pos)
            steps = steps + 1
            if kind == nil or kind == "eof" then break end
            if nextPos <= pos or steps > #w + 1 then fail("lualex does not advance") end
            if wstring.sub(w, pos, nextPos - 1):find(token, 1, true) == nil then
                fail("lualex token is not in its span")
            end
            pos = nextPos
        end
    elseif variant == 5 then
        local back = towstring(tostring(w))
        if back ~= w then fail("towstring(tostring(w)) ~= w") end
        local joined = w .. text
        if #joined ~= #w + #towstring(text) then fail("concat length") end
        if (w < joined) == (joined <= w) then fail("compare") end
    else
        local codes = { wstring.byte(w, 1, -1) }
        if wstring.char(tunpack(codes)) ~= w then fail("char(byte(w)) ~= w") end
    end
end

function formatCheck(fmt, ...)
    local ok, out = pcall(wstring.format, fmt, ...)
    if ok and type(out) ~= "wstring" then fail("format gives no wide string") end
end

local function dumpable(v)
    local t = type(v)
    return t == "number" or t == "string" or t == "boolean" or t == "wstring" or t == "table"
end

local function scalarKey(k)
    local t = type(k)
    return t == "number" or t == "string" or t == "boolean" or t == "wstring"
end

local kMaxDepth = 150
local function rebuilt(a, b, level, maxLevel, active)
    if type(a) ~= "table" then
        if not dumpable(a) then return b == nil end
        return sameValue(a, b)
    end
    if active[a] or (maxLevel >= 0 and level + 1 > maxLevel) or level + 1 > kMaxDepth then
        return b == nil
    end
    if type(b) ~= "table" then return false end
    active[a] = true
    local count = 0
    for k, v in pairs(a) do
        if scalarKey(k) then
            if not rebuilt(v, b[k], level + 1, maxLevel, active) then return false end
            if b[k] ~= nil then count = count + 1 end
        end
    end
    active[a] = nil
    for _ in pairs(b) do count = count - 1 end
    return count == 0
end

function dumpCheck(key, value, alphabetical, maxLevel, writeAll, level)
    local text = LuaDumpObject(":string", key, value, alphabetical, level, maxLevel, writeAll)
    if type(text) ~= "string" then fail("dump gives no text") end
    if level ~= 0 then return end
    local chunk, err = loadstring(text, "=dump")
    if not chunk then fail("dump does not compile: " .. err .. "\n" .. text) end
    if not scalarKey(key) or (type(key) == "number" and key ~= key) then return end
    local env = { towstring = towstring }
    env._G = env
    setfenv(chunk, env)
    local ok, why = pcall(chunk)
    if not ok then fail("dump does not run: " .. tostring(why) .. "\n" .. text) end
    if not rebuilt(value, env[key], 0, maxLevel, {}) then fail("dump does not rebuild:\n" .. text) end
end

-- LuaDumpGlobals in a coroutine whose globals are a small table holding the value: the same
-- walk as over the real globals, without writing every library each time.
function globalsCheck(value, alphabetical, maxLevel, writeAll)
    local env = { fuzz_value = value, print = print, [1.5] = towstring("x") }
    env._G = env
    local co = coroutine.create(function()
        return LuaDumpGlobals(":string", alphabetical, maxLevel, writeAll)
    end)
    debug.setfenv(co, env)
    local ok, text = coroutine.resume(co)
    if not ok then fail("globals dump fails: " .. tostring(text)) end
    local chunk, err = loadstring(text, "=globals")
    if not chunk then fail("globals dump does not compile: " .. err .. "\n" .. text) end
    local out = { towstring = towstring }
    out._G = out
    setfenv(chunk, out)
    local ran, why = pcall(chunk)
    if not ran then fail("globals dump does not run: " .. tostring(why) .. "\n" .. text) end
    if not rebuilt(value, out.fuzz_value, 0, maxLevel, { [env] = true }) or out[1.5] ~= towstring("x") then
        fail("globals dump does not rebuild:\n" .. text)
    end
end
)lua";

constexpr double kPatternBudget = 4194304.0;  // 2^22 matcher steps
constexpr std::size_t kMaxRepeat = 65536;
constexpr int kMaxShared = 4;
constexpr int kMaxTables = 256;

LuaState* gLua = nullptr;

int fuzzFail(lua_State* L) {
    std::fprintf(stderr, "check failed: %s\n", lua_tostring(L, 1));
    std::abort();
}

lua_State* state() {
    static unsigned runs = 0;
    if (gLua != nullptr && ++runs % 8192 == 0) {
        delete gLua;
        gLua = nullptr;
    }
    if (gLua == nullptr) {
        gLua = LuaState::create();
        check(gLua != nullptr, "interpreter");
        lua_State* L = gLua->state();
        lua_register(L, "fuzz_fail", fuzzFail);
        if (luaL_dostring(L, kPrelude) != 0) {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            std::abort();
        }
    }
    return gLua->state();
}

// Reads the bytes of C one at a time.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;

    bool more() const { return at < end; }
    std::uint8_t byte() { return at < end ? *at++ : 0; }
    std::size_t take(std::size_t n, const char** text) {
        n = n < static_cast<std::size_t>(end - at) ? n : static_cast<std::size_t>(end - at);
        *text = reinterpret_cast<const char*>(at);
        at += n;
        return n;
    }
};

// Pushes one scalar chosen by tag: a small integer, a double from 8 bytes, a byte string, a
// wide string (from UTF-8), a boolean, nil, a special number.
void pushScalar(lua_State* L, std::uint8_t tag, Reader& in) {
    switch (tag % 7) {
        case 0:
            lua_pushinteger(L, static_cast<std::int8_t>(in.byte()));
            break;
        case 1: {
            std::uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) {
                bits = bits << 8 | in.byte();
            }
            double d;
            std::memcpy(&d, &bits, sizeof d);
            lua_pushnumber(L, d);
            break;
        }
        case 2:
        case 3: {
            const char* text;
            std::size_t n = in.take(in.byte() % 32, &text);
            lua_pushlstring(L, text, n);
            if (tag % 7 == 3) {
                lua_getglobal(L, "towstring");
                lua_insert(L, -2);
                lua_call(L, 1, 1);
            }
            break;
        }
        case 4:
            lua_pushboolean(L, in.byte() & 1);
            break;
        case 5:
            lua_pushnil(L);
            break;
        default: {
            static const double kSpecial[] = {
                0.0,          -0.0,          HUGE_VAL, -HUGE_VAL, std::nan(""), 4294967295.0,
                2147483648.0, -2147483649.0, 1e300,    1e-300,    0.5};
            lua_pushnumber(L, kSpecial[in.byte() % 11]);
            break;
        }
    }
}

// Argument lists for pack and format: up to 64 scalars.
int pushValues(lua_State* L, Reader& in) {
    int n = 0;
    // Room for the values, a scalar's temporaries and the function that call() adds.
    luaL_checkstack(L, 64 + 4, "fuzz arguments");
    while (in.more() && n < 64) {
        pushScalar(L, in.byte(), in);
        ++n;
    }
    return n;
}

// Builds a value from C with a small stack machine: scalars, new tables, t[k] = v, appending,
// references to tables made earlier (sharing and cycles) and functions. Leaves the value on
// top, or returns false for an input skipped because of its sharing.
struct Builder {
    lua_State* L;
    Reader in;
    int tables;  // index of the table of the tables made so far
    int base;
    int made = 0;
    int shared = 0;

    int depth() const { return lua_gettop(L) - base; }

    bool run() {
        while (in.more()) {
            std::uint8_t op = in.byte();
            lua_checkstack(L, 4);
            switch (op % 10) {
                case 0:
                case 1:
                case 2:
                    if (depth() < 64) {
                        pushScalar(L, static_cast<std::uint8_t>(op / 10), in);
                    }
                    break;
                case 3:
                    if (depth() < 64 && made < kMaxTables) {
                        lua_newtable(L);
                        lua_pushvalue(L, -1);
                        lua_rawseti(L, tables, ++made);
                    }
                    break;
                case 4:
                case 5:
                    // t[k] = v with v on top, k below it, t below that.
                    if (depth() >= 3 && lua_istable(L, -3) && !lua_isnil(L, -2) &&
                        !(lua_isnumber(L, -2) && std::isnan(lua_tonumber(L, -2)))) {
                        lua_rawset(L, -3);
                    } else if (depth() >= 1) {
                        lua_pop(L, 1);
                    }
                    break;
                case 6:
                case 7:
                    // Appends v to the table below it.
                    if (depth() >= 2 && lua_istable(L, -2)) {
                        lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
                    }
                    break;
                case 8:
                    if (made > 0 && depth() < 64) {
                        if (++shared > kMaxShared) {
                            return false;
                        }
                        lua_rawgeti(L, tables, in.byte() % made + 1);
                    }
                    break;
                default:
                    if (depth() < 64) {
                        lua_getglobal(L, in.byte() % 2 ? "print" : "io");
                    }
                    break;
            }
        }
        // The value is the bottom one; what lies above it was left unfinished.
        if (depth() == 0) {
            lua_pushnil(L);
        }
        lua_settop(L, base + 1);
        return true;
    }
};

// Whether the byte c is in the class letter cl of the patterns (ASCII, "C" locale).
bool inClass(unsigned char c, unsigned char cl) {
    bool in;
    switch (std::tolower(cl)) {
        case 'a':
            in = std::isalpha(c);
            break;
        case 'c':
            in = std::iscntrl(c);
            break;
        case 'd':
            in = std::isdigit(c);
            break;
        case 'l':
            in = std::islower(c);
            break;
        case 'p':
            in = std::ispunct(c);
            break;
        case 's':
            in = std::isspace(c);
            break;
        case 'u':
            in = std::isupper(c);
            break;
        case 'w':
            in = std::isalnum(c);
            break;
        case 'x':
            in = std::isxdigit(c);
            break;
        case 'z':
            in = c == 0;
            break;
        default:
            return c == cl;
    }
    return std::isupper(cl) ? !in : in;
}

// A bound on the matcher's steps: every start, times a linear step (%b, a back reference), times
// for every repeated item ('*', '+', '-') one more than the subject characters it could take,
// and 2 for every '?'. Sets, '.' and non-ASCII items count as taking any character.
double patternCost(const std::uint8_t* subject, std::size_t sn, const std::uint8_t* pattern,
                   std::size_t pn) {
    const double n = static_cast<double>(sn) + 2;
    double cost = n * n;
    int itemClass = -1;  // the last single item: a byte, a class (256 + letter) or any (-1)
    for (std::size_t i = 0; i < pn && cost <= kPatternBudget; ++i) {
        const std::uint8_t p = pattern[i];
        if (p == '*' || p == '+' || p == '-') {
            double takes = 0;
            for (std::size_t k = 0; k < sn; ++k) {
                takes += itemClass < 0 ? 1
                         : itemClass >= 256
                             ? inClass(subject[k], static_cast<unsigned char>(itemClass - 256))
                             : subject[k] == itemClass;
            }
            cost *= takes + 1;
            itemClass = -1;
        } else if (p == '?') {
            cost *= 2;
        } else if (p == '%' && i + 1 < pn) {
            ++i;
            itemClass = pattern[i] < 0x80 && std::isalpha(pattern[i]) ? 256 + pattern[i]
                        : pattern[i] < 0x80                           ? pattern[i]
                                                                      : -1;
        } else {
            itemClass = p == '.' || p == '[' || p == ']' || p >= 0x80 ? -1 : p;
        }
    }
    return cost;
}

bool ascii(const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

int call(lua_State* L, const char* function, int args, int base) {
    lua_getglobal(L, function);
    lua_insert(L, base + 1);
    if (lua_pcall(L, args, 0, 0) != 0) {
        // Only memory may run out; every check that fails aborts.
        check(std::strstr(lua_tostring(L, -1), "memory") != nullptr, lua_tostring(L, -1));
    }
    lua_settop(L, base);
    return 0;
}

int runOne(lua_State* L, const std::uint8_t* data, std::size_t size) {
    const std::uint8_t op = data[0];
    std::size_t rest = size - 5;
    std::size_t na = data[1] < rest ? data[1] : rest;
    std::size_t nb = data[2] < rest - na ? data[2] : rest - na;
    const auto n1 = static_cast<std::int8_t>(data[3]);
    const std::uint8_t n2 = data[4];
    const char* a = reinterpret_cast<const char*>(data + 5);
    const char* b = a + na;
    const char* c = b + nb;
    const std::size_t nc = rest - na - nb;
    const int base = lua_gettop(L);
    const int variant = op / 8;
    Reader values{reinterpret_cast<const std::uint8_t*>(c),
                  reinterpret_cast<const std::uint8_t*>(c + nc)};

    switch (op % 8) {
        case 0:  // unpack(A, C, n1)
            lua_pushlstring(L, a, na);
            lua_pushlstring(L, c, nc);
            if (n1 != 0) {
                lua_pushinteger(L, n1);
            } else {
                lua_pushnil(L);
            }
            return call(L, "unpackCheck", 3, base);
        case 1:  // pack(A, values from C)
            lua_pushlstring(L, a, na);
            return call(L, "packCheck", 1 + pushValues(L, values), base);
        case 2:  // patterns: subject C, pattern A, replacement B
            if (patternCost(reinterpret_cast<const std::uint8_t*>(c), nc,
                            reinterpret_cast<const std::uint8_t*>(a), na) > kPatternBudget) {
                return -1;
            }
            lua_pushinteger(L, variant % 6);
            lua_pushlstring(L, c, nc);
            lua_pushlstring(L, a, na);
            lua_pushlstring(L, b, nb);
            lua_pushinteger(L, n1);
            lua_pushinteger(L, n2);
            // The stock matcher ends a pattern at its first zero byte.
            lua_pushboolean(L, ascii(a, na) && ascii(b, nb) && ascii(c, nc) &&
                                   std::memchr(a, 0, na) == nullptr);
            return call(L, "patternCheck", 7, base);
        case 3:  // format(A, values from C)
            lua_pushlstring(L, a, na);
            return call(L, "formatCheck", 1 + pushValues(L, values), base);
        case 4:  // other wide-string functions on C
            if (variant % 7 == 2 && static_cast<std::size_t>(n1 > 0 ? n1 : 0) * nc > kMaxRepeat) {
                return -1;
            }
            lua_pushinteger(L, variant % 7);
            lua_pushlstring(L, c, nc);
            lua_pushinteger(L, n1);
            lua_pushinteger(L, static_cast<std::int8_t>(n2));
            lua_pushboolean(L, ascii(c, nc));
            return call(L, "miscCheck", 5, base);
        default: {  // the dump functions on a value built from C; key A
            lua_newtable(L);
            Builder builder{L, values, lua_gettop(L), lua_gettop(L)};
            if (!builder.run()) {
                lua_settop(L, base);
                return -1;
            }
            lua_remove(L, builder.tables);
            const bool alphabetical = (variant & 1) == 0;
            const bool writeAll = (variant & 2) != 0;
            const int maxLevel = n2 % 8 == 7 ? -1 : n2 % 8;
            if (op % 8 == 7 && (variant & 8) == 0) {
                lua_pushboolean(L, alphabetical);
                lua_pushinteger(L, maxLevel);
                lua_pushboolean(L, writeAll);
                return call(L, "globalsCheck", 4, base);
            }
            // The key: a name, any text, a number or a wide string.
            Reader keyReader{reinterpret_cast<const std::uint8_t*>(a),
                             reinterpret_cast<const std::uint8_t*>(a + na)};
            if (na == 0) {
                lua_pushliteral(L, "value");
            } else {
                pushScalar(L, keyReader.byte(), keyReader);
            }
            lua_insert(L, -2);
            lua_pushboolean(L, alphabetical);
            lua_pushinteger(L, maxLevel);
            lua_pushboolean(L, writeAll);
            lua_pushinteger(L, (variant & 4) != 0 ? n1 & 7 : 0);
            return call(L, "dumpCheck", 6, base);
        }
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    int result;
};

// One input, run as a protected call: building values may raise (memory).
int runInput(lua_State* L) {
    Input* input = static_cast<Input*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    input->result = runOne(L, input->data, input->size);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    lua_State* L = state();
    Input input{data, size, 0};
    if (lua_cpcall(L, runInput, &input) != 0) {
        check(std::strstr(lua_tostring(L, -1), "memory") != nullptr, lua_tostring(L, -1));
    }
    lua_settop(L, 0);
    // Every input's garbage is freed before the next one, so that what an input does to
    // memory shows with that input alone.
    lua_gc(L, LUA_GCCOLLECT, 0);
    return input.result;
}
