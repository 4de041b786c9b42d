// The dialect's cost when loading source: a 1 MiB script that uses `continue` and wide
// literals, through ScriptDialect::load, against luaL_loadbuffer on its plain Lua translation;
// and a 1 MiB script without extensions (but with the word "continue", so that it is scanned
// in full), through ScriptDialect::load, against luaL_loadbuffer on the same text.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
}

#include <string>

#include "lua/host/LuaState.h"
#include "lua/dialect/ScriptDialect.h"

namespace {

// Appends numbered functions M.f0, M.f1, ... until the text reaches 1 << 20 = 1048576 bytes, so
// the last function can take it slightly past 1 MiB; each one uses an L"..." literal and
// `continue`.
std::string dialectScript() {
    std::string text = "local M = {}\n";
    int n = 0;
    while (text.size() < (1u << 20)) {
        std::string id = std::to_string(n++);
        text += "function M.f" + id +
                "(a, b)\n"
                "  local t = { x = a, y = b, name = L\"item" +
                id +
                "\" }\n"
                "  for i = 1, 10 do\n"
                "    if i % 3 == 0 then continue end\n"
                "    if t.x > 1000 then break end\n"
                "    t.x = t.x + i * 2\n"
                "  end\n"
                "  return t.x + t.y, #t.name\nend\n";
    }
    return text;
}

// Has the same shape as dialectScript but with plain string literals and an assignment in place of
// `continue`; the word "continue" appears only in the leading comment.
std::string plainScript() {
    std::string text =
        "-- no extension here, but the word continue makes the scan run\nlocal M = {}\n";
    int n = 0;
    while (text.size() < (1u << 20)) {
        std::string id = std::to_string(n++);
        text += "function M.f" + id +
                "(a, b)\n"
                "  local t = { x = a, y = b, name = \"item" +
                id +
                "\" }\n"
                "  for i = 1, 10 do\n"
                "    if i % 3 == 0 then t.skip = true end\n"
                "    if t.x > 1000 then break end\n"
                "    t.x = t.x + i * 2\n"
                "  end\n"
                "  return t.x + t.y, #t.name\nend\n";
    }
    return text;
}

// The baseline of the dialect pair loads `translated`, the plain Lua that ScriptDialect::translate
// makes from `dialect`; translate's result and error are not checked here.
struct Scripts {
    std::string dialect = dialectScript();
    std::string translated;
    std::string plain = plainScript();
    Scripts() {
        std::string error;
        ScriptDialect::translate(dialect, "bench", translated, error);
    }
};

// The function-local static builds the three texts on first use, before any timed loop starts.
const Scripts& scripts() {
    static Scripts s;
    return s;
}

// kDialect picks the loader at compile time; a load that fails stops the benchmark with the
// message Lua left on the stack.
template <bool kDialect>
void loadLoop(benchmark::State& state, const std::string& text) {
    LuaState* lua = LuaState::create();
    lua_State* L = lua->state();
    for (auto _ : state) {
        int status = kDialect ? ScriptDialect::load(L, text.data(), text.size(), "@bench")
                              : luaL_loadbuffer(L, text.data(), text.size(), "@bench");
        if (status != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        // Drops the compiled chunk and runs a full collection so that every load starts from the
        // same heap; this work is inside the timed loop on both sides.
        lua_settop(L, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    delete lua;
}

void DialectLoadBaseline(benchmark::State& state) {
    loadLoop<false>(state, scripts().translated);
}

void DialectLoadSubject(benchmark::State& state) {
    loadLoop<true>(state, scripts().dialect);
}

void PlainLoadBaseline(benchmark::State& state) {
    loadLoop<false>(state, scripts().plain);
}

void PlainLoadSubject(benchmark::State& state) {
    loadLoop<true>(state, scripts().plain);
}

}  // namespace

// The "/baseline" and "/subject" names make the pairs whose ratios BenchMain prints.
BENCHMARK(DialectLoadBaseline)->Name("DialectLoad1MiB/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(DialectLoadSubject)->Name("DialectLoad1MiB/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoadBaseline)->Name("DialectPlainLoad1MiB/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainLoadSubject)->Name("DialectPlainLoad1MiB/subject")->Unit(benchmark::kMillisecond);
