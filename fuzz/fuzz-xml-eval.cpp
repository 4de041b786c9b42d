// Fuzzes xml.eval (tokenizer, decoding, table building) and xml.encode with arbitrary text.
// The first byte chooses what runs (eval, encode then eval, or decoding alone); the rest is
// the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "formats/XmlCodeTable.h"
#include "api/XmlLibrary.h"

namespace {

// Decoding of the registered codes as one replacement pass per pair, last registered first.
std::string decodeByPasses(const XmlCodeTable& codes, std::string text) {
    for (std::size_t i = codes.size(); i-- > 0;) {
        const std::string& from = codes.pair(i).second;
        std::string out;
        std::size_t pos = 0;
        for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
             at = text.find(from, pos)) {
            out += text.substr(pos, at - pos) + codes.pair(i).first;
            pos = at + from.size();
        }
        text = out + text.substr(pos);
    }
    return text;
}

lua_State* state() {
    static lua_State* L = [] {
        lua_State* s = luaL_newstate();
        luaL_openlibs(s);
        lua_pushcfunction(s, XmlLibrary::open);
        lua_pushstring(s, "xml");
        lua_call(s, 1, 0);
        // Walks a result without recursion and checks what every element must have.
        const char* check = R"lua(
            function check(root)
                if root == nil then return end
                local stack, n = { root }, 1
                while n > 0 do
                    local t = stack[n]
                    stack[n] = nil
                    n = n - 1
                    assert(type(t) == "table")
                    local mt = getmetatable(t)
                    assert(mt and mt.__index == xml)
                    assert(t[0] == nil or type(t[0]) == "string")
                    for k, v in pairs(t) do
                        if type(k) == "string" then assert(type(v) == "string") end
                    end
                    for i = 1, #t do
                        if type(t[i]) == "table" then
                            n = n + 1
                            stack[n] = t[i]
                        else
                            assert(type(t[i]) == "string")
                        end
                    end
                end
            end
            xml.registerCode("\194\169", "&copy;")
            function roundtrip(s) return xml.eval("<a>" .. xml.encode(s) .. "</a>") end)lua";
        if (luaL_dostring(s, check) != 0) {
            std::abort();
        }
        return s;
    }();
    return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    lua_State* L = state();
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    lua_settop(L, 0);
    if (data[0] % 3 == 2) {
        // Without numeric references, the one-pass entity decoding equals the pass per pair.
        const std::string input(text, length);
        if (input.find("&#") == std::string::npos) {
            std::string decoded;
            XmlCodeTable::shared().decode(input, decoded);
            if (decoded != decodeByPasses(XmlCodeTable::shared(), input)) {
                std::abort();
            }
        }
        return 0;
    }
    if (data[0] % 3 == 0) {
        lua_getglobal(L, "check");
        lua_getglobal(L, "xml");
        lua_getfield(L, -1, "eval");
        lua_remove(L, -2);
        lua_pushlstring(L, text, length);
        if (lua_pcall(L, 1, 1, 0) != 0 || lua_pcall(L, 1, 0, 0) != 0) {
            std::abort();  // eval raises nothing for a string, and its tables are well formed
        }
    } else {
        // Encoding then evaluating gives a one-entry element, never an error.
        lua_getglobal(L, "roundtrip");
        lua_pushlstring(L, text, length);
        if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) {
            std::abort();
        }
    }
    lua_settop(L, 0);
    static int runs = 0;
    if (++runs % 64 == 0) {
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    return 0;
}
