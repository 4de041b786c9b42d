// xml.eval on a 2 MB document, against lua-expat's lxp.lom.parse building its tables from the
// same text. Both run in a plain interpreter state with the standard libraries.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <cstdio>
#include <string>

#include "api/XmlLibrary.h"

namespace {

// A few thousand small elements with attributes, entities and references.
const std::string& document() {
    static const std::string text = [] {
        std::string t = "<?xml version=\"1.0\"?>\n<catalog>\n";
        int n = 0;
        while (t.size() < 2 * 1024 * 1024) {
            const std::string id = std::to_string(n++);
            t += "  <item id=\"" + id + "\" name=\"Item &amp; part " + id +
                 "\" kind='a&lt;b' price=\"12.50\">\n"
                 "    <title lang=\"en\">The &quot;" +
                 id +
                 "&quot; piece &#065;</title>\n"
                 "    <note>Fits &lt;slot&gt; 3 &amp; 4, ships in 2 days; see manual page " +
                 id +
                 ".</note>\n"
                 "    <tag/>\n"
                 "  </item>\n";
        }
        t += "</catalog>\n";
        return t;
    }();
    return text;
}

lua_State* newState() {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_getglobal(L, "package");
    lua_pushstring(L, "/usr/lib/x86_64-linux-gnu/lua/5.1/?.so");
    lua_setfield(L, -2, "cpath");
    lua_pushstring(L, "/usr/share/lua/5.1/?.lua");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
    lua_pushcfunction(L, XmlLibrary::open);
    lua_pushstring(L, "xml");
    lua_call(L, 1, 0);
    return L;
}

// Runs parse (a chunk that returns a function of the text) on the document per iteration,
// collecting the tables each time.
void runParser(benchmark::State& state, const char* parser) {
    lua_State* L = newState();
    if (luaL_dostring(L, parser) != 0) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    const int function = lua_gettop(L);
    const std::string& text = document();
    lua_pushlstring(L, text.data(), text.size());
    const int textIndex = lua_gettop(L);
    for (auto _ : state) {
        lua_pushvalue(L, function);
        lua_pushvalue(L, textIndex);
        if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) {
            state.SkipWithError(lua_isstring(L, -1) ? lua_tostring(L, -1) : "no table");
            break;
        }
        lua_pop(L, 1);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    lua_close(L);
}

void XmlEvalBaseline(benchmark::State& state) {
    runParser(state, "local lom = require 'lxp.lom' return function(s) return lom.parse(s) end");
}

void XmlEvalSubject(benchmark::State& state) {
    runParser(state, "return xml.eval");
}

}  // namespace

BENCHMARK(XmlEvalBaseline)->Name("XmlEval2MB/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(XmlEvalSubject)->Name("XmlEval2MB/subject")->Unit(benchmark::kMillisecond);
