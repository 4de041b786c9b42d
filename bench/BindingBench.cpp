// A bound method call with one integer argument, obj:add(1), against the same work done by a
// plain C function registered with luaL_register, counter.add(obj, 1); and pushing an object that
// is already in the binding's cache, with the interpreter's allocations counted.
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <cstdlib>
#include <new>

#include "lua/binding/ScriptBinding.h"

namespace {

// The engine object of the benchmark: one counter.
class BenchCounter {
  public:
    void add(lua_Integer amount) { mTotal += amount; }

    lua_Integer mTotal = 0;
};

}  // namespace

QMD_SCRIPT_CLASS(BenchCounter);

namespace {

const MethodEntry<BenchCounter> kCounterRows[] = {
    QMD_ROW(BenchCounter, "add",
            [](BenchCounter* counter, lua_State* L) {
                counter->add(luaL_checkinteger(L, 1));
                return 0;
            }),
    QMD_METHODS_END(BenchCounter),
};

}  // namespace

const char ScriptClass<BenchCounter>::kScriptName[] = "BenchCounter";
const MethodEntry<BenchCounter>* const ScriptClass<BenchCounter>::kMethods[] = {kCounterRows,
                                                                                nullptr};
BenchCounter* ScriptClass<BenchCounter>::construct(lua_State*) {
    return new (std::nothrow) BenchCounter();
}

namespace {

// The same work without the binding: the plain function is handed the object's userdata and
// trusts it, with no class check and no method lookup through the metatable.
int plainAdd(lua_State* L) {
    auto* bound = static_cast<BoundObject*>(lua_touserdata(L, 1));
    static_cast<BenchCounter*>(bound->mObject)->mTotal += luaL_checkinteger(L, 2);
    return 0;
}

const luaL_Reg kPlainFunctions[] = {{"add", plainAdd}, {nullptr, nullptr}};

long gAllocations = 0;

void* countingAlloc(void*, void* ptr, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        std::free(ptr);
        return nullptr;
    }
    if (ptr == nullptr || newSize > oldSize) {
        ++gAllocations;
    }
    return std::realloc(ptr, newSize);
}

constexpr int kCallsPerIteration = 1000;

// A state with both forms registered, the loop chunk on the stack at 1, its receiver at 2.
lua_State* callState(const char* receiverExpression, const char* loop) {
    lua_State* L = lua_newstate(countingAlloc, nullptr);
    luaL_openlibs(L);
    luaL_register(L, "counter", kPlainFunctions);
    lua_pop(L, 1);
    ScriptBinding<BenchCounter>::registerClass(L);
    luaL_loadstring(L, loop);
    luaL_loadstring(L, receiverExpression);
    lua_call(L, 0, 1);
    return L;
}

void runLoop(benchmark::State& state, lua_State* L) {
    for (auto _ : state) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 2);
        lua_pushinteger(L, kCallsPerIteration);
        lua_call(L, 2, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BoundMethodCallBaseline(benchmark::State& state) {
    lua_State* L = callState("return BenchCounter()",
                             "local obj, n = ...\n"
                             "local counter = counter\n"
                             "for i = 1, n do counter.add(obj, 1) end");
    runLoop(state, L);
    lua_close(L);
}

void BoundMethodCallSubject(benchmark::State& state) {
    lua_State* L = callState("return BenchCounter()",
                             "local obj, n = ...\n"
                             "for i = 1, n do obj:add(1) end");
    runLoop(state, L);
    lua_close(L);
}

// Pushing an object whose userdata is alive: the cache answers, nothing is allocated.
void PushCachedObject(benchmark::State& state) {
    lua_State* L = lua_newstate(countingAlloc, nullptr);
    luaL_openlibs(L);
    ScriptBinding<BenchCounter>::registerClass(L);
    luaL_dostring(L, "held = BenchCounter()");
    lua_getglobal(L, "held");
    auto* object = static_cast<BenchCounter*>(toBoundObject(L, -1));
    long before = gAllocations;
    for (auto _ : state) {
        ScriptBinding<BenchCounter>::pushObject(L, object);
        lua_pop(L, 1);
    }
    state.counters["allocations"] = static_cast<double>(gAllocations - before);
    lua_close(L);
}

}  // namespace

BENCHMARK(BoundMethodCallBaseline)->Name("BoundMethodCall/baseline");
BENCHMARK(BoundMethodCallSubject)->Name("BoundMethodCall/subject");
BENCHMARK(PushCachedObject);
