// Loading a 1 MiB scrambled script through the script reader, against luaL_loadbuffer on the
// same plain text.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <unistd.h>

#include <cstdio>
#include <string>

#include "lua/host/LuaState.h"
#include "formats/ScriptScramble.h"

namespace {

// Appends numbered function definitions until the text reaches 1 MiB (1u << 20 = 1048576 bytes);
// the check runs only between whole definitions, so the result runs slightly past 1 MiB.
std::string plainScript() {
    std::string text;
    int n = 0;
    while (text.size() < (1u << 20)) {
        text += "function f" + std::to_string(n) +
                "(a, b)\n"
                "  local t = { x = a, y = b, name = \"item" +
                std::to_string(n) +
                "\" }\n"
                "  for i = 1, 10 do t.x = t.x + i * 2 end\n"
                "  return t.x + t.y\nend\n";
        ++n;
    }
    return text;
}

struct Fixture {
    std::string plain = plainScript();
    std::string path;
    Fixture() {
        char name[] = "/tmp/qmd-bench-XXXXXX";
        int fd = mkstemp(name);
        // mkstemp rewrites the trailing XXXXXX of name in place, so path takes the name of the
        // file it created.
        path = name;
        // The scrambled copy goes to the file while plain keeps the text for the baseline, so both
        // benchmarks load the same script.
        std::string stored = plain;
        ScriptScramble::file(stored, ScriptScramble::defaultKey());
        ssize_t written = write(fd, stored.data(), stored.size());
        (void)written;
        close(fd);
    }
    ~Fixture() { unlink(path.c_str()); }
};

Fixture& fixture() {
    // Built once, on first use, and shared by both benchmarks; its destructor unlinks the file at
    // program exit.
    static Fixture f;
    return f;
}

void ScriptReaderBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    lua_State* L = luaL_newstate();
    for (auto _ : state) {
        if (luaL_loadbuffer(L, f.plain.data(), f.plain.size(), "@bench") != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        // Dropping the chunk and collecting each time keeps the stack empty and puts the same
        // reclaiming cost in both timed loops.
        lua_settop(L, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    lua_close(L);
}

void ScriptReaderSubject(benchmark::State& state) {
    Fixture& f = fixture();
    lua_State* L = luaL_newstate();
    for (auto _ : state) {
        // Reads and unscrambles the file through the engine's loader; on failure the message is
        // taken from the stack top, as in the baseline.
        if (LuaState::loadFile(L, f.path.c_str()) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        lua_settop(L, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    lua_close(L);
}

}  // namespace

BENCHMARK(ScriptReaderBaseline)->Name("ScriptReader1MiB/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(ScriptReaderSubject)->Name("ScriptReader1MiB/subject")->Unit(benchmark::kMillisecond);
