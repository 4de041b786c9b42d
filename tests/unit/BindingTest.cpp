// The class binding on a bare interpreter: registration, the three call forms, method rows,
// bad receivers, C++ exceptions, ownership and the object cache.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestContainer.h"
#include "TestThing.h"
#include "TestWidget.h"
#include "lua/binding/BoundObject.h"
#include "lua/binding/ScriptBinding.h"

namespace {

// Counts the interpreter's allocations (growing reallocations included).
struct AllocCounter {
    // Raised for each new block and each growth; frees and shrinks leave it unchanged.
    long allocations = 0;
};

// The interpreter's allocator: a new size of 0 frees the block and returns null; otherwise realloc
// serves both new blocks (null ptr) and resizing. Growing from 16 to 32 bytes counts one, while
// shrinking from 32 to 16 counts none. A null result from realloc is what the interpreter takes as
// out of memory.
void* countingAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        std::free(ptr);
        return nullptr;
    }
    if (ptr == nullptr || newSize > oldSize) {
        ++static_cast<AllocCounter*>(ud)->allocations;
    }
    return std::realloc(ptr, newSize);
}

// A light userdata at a fixed static address; it carries no metatable of its own.
int pushLightUserdata(lua_State* L) {
    static int somewhere;
    lua_pushlightuserdata(L, &somewhere);
    return 1;
}

// A userdata of a BoundObject's size that the binding did not make, with a plain metatable.
int pushLookalike(lua_State* L) {
    // The fields are set as the binding's own userdata would have them, owned and with a non-null
    // object, but with no class; the tests check that it is refused and that its mOwned stays
    // untouched.
    auto* fake = static_cast<BoundObject*>(lua_newuserdata(L, sizeof(BoundObject)));
    fake->mObject = reinterpret_cast<void*>(0x10);
    fake->mOwned = true;
    fake->mClass = nullptr;
    // Stack: a new table t, then a copy of t; setfield pops the copy into t.__index, and
    // setmetatable pops t onto the userdata, which stays on top as the result.
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    return 1;
}

// deleted(serial): whether the test object of that serial has been deleted.
int deletedObject(lua_State* L) {
    // Scans the whole log for an exact "delete <serial>" entry; a non-integer argument raises the
    // usual argument error.
    std::string entry = "delete " + std::to_string(luaL_checkinteger(L, 1));
    bool found = false;
    for (const std::string& e : gTestLog) {
        found = found || e == entry;
    }
    lua_pushboolean(L, found);
    return 1;
}

class Binding : public ::testing::Test {
  protected:
    // Each test builds a fresh interpreter around its own allocation counter and registers the
    // helpers and the three test classes.
    void SetUp() override {
        resetTestObjects();
        L = lua_newstate(countingAlloc, &mCounter);
        luaL_openlibs(L);
        lua_register(L, "setLuaDel", setLuaDel);
        lua_register(L, "lightud", pushLightUserdata);
        lua_register(L, "lookalike", pushLookalike);
        lua_register(L, "deleted", deletedObject);
        // After these calls the class tables exist as globals and their metatables exist in the
        // registry.
        ScriptBinding<TestWidget>::registerClass(L);
        ScriptBinding<TestContainer>::registerClass(L);
        ScriptBinding<TestThing>::registerClass(L);
    }

    void TearDown() override { close(); }

    // A second call does nothing because L is null after the first; tests that close early rely on
    // this before TearDown runs.
    void close() {
        if (L != nullptr) {
            lua_close(L);
            L = nullptr;
        }
    }

    // Runs code; "" on success, else the error message.
    std::string run(const std::string& code) {
        // On a load or run error exactly one value lies on the stack; it is popped to keep the
        // stack balanced, and a non-string error value is reported as "(no message)".
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(no message)";
            lua_pop(L, 1);
            return message;
        }
        return "";
    }

    // The message of an error raised by a C function called from the chunk code: the chunk's
    // position, then the text.
    static std::string at(const std::string& code, const std::string& text) {
        // For example, at("w:count()", "x") gives [string "w:count()"]:1: x, using the chunk name
        // that luaL_loadstring gives a one-line source.
        return "[string \"" + code + "\"]:1: " + text;
    }

    // The value of the expression, converted with tostring.
    std::string eval(const std::string& expression) {
        // The expression goes through Lua's tostring, so a value always comes back as a string; a
        // failure comes back prefixed with "error: ", so eval("TestWidget('nomem')") giving "nil"
        // is a value, not an error.
        std::string error = run("result = tostring(" + expression + ")");
        if (!error.empty()) {
            return "error: " + error;
        }
        lua_getglobal(L, "result");
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 1);
        return value;
    }

    template <class T>
    T* global(const char* name) {
        // toBoundObject gives null for anything but the binding's userdata, so an unset global
        // gives null too.
        lua_getglobal(L, name);
        T* object = static_cast<T*>(toBoundObject(L, -1));
        lua_pop(L, 1);
        return object;
    }

    BoundObject* boundGlobal(const char* name) {
        // The raw userdata block with no check at all, used to read the BoundObject fields of the
        // lookalike.
        lua_getglobal(L, name);
        auto* bound = static_cast<BoundObject*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return bound;
    }

    // One full collection cycle, which also runs the __gc hooks of unreachable userdata.
    void collect() { lua_gc(L, LUA_GCCOLLECT, 0); }

    int count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : gTestLog) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }

    AllocCounter mCounter;
    lua_State* L = nullptr;
};

TEST_F(Binding, RegistrationBuildsClassTableMetatableAndCache) {
    ASSERT_EQ(run(R"(
        assert(type(TestWidget) == "table")
        assert(TestWidget.new == getmetatable(TestWidget).__call)
        assert(type(TestWidget.setValue) == "function")
        local mt = debug.getregistry().TestWidget
        assert(mt.__index == TestWidget and mt.__metatable == TestWidget)
        assert(type(mt.__gc) == "function" and type(mt.__tostring) == "function")
        w = TestWidget()
        assert(getmetatable(w) == TestWidget)
        assert(getmetatable(mt.userdata).__mode == "v")
        local n = 0
        for k, v in pairs(mt.userdata) do n = n + 1; assert(v == w) end
        assert(n == 1)
    )"),
              "");
    // %p gives the same address text as the object's __tostring, so the string form is compared
    // exactly.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(global<TestWidget>("w")));
    EXPECT_EQ(eval("w"), std::string("TestWidget (") + address + ")");
    // The 15 characters are "TestContainer (", including the space and the parenthesis.
    EXPECT_EQ(eval("TestContainer()").substr(0, 15), "TestContainer (");
}

TEST_F(Binding, FunctionsAddedToTheClassTableAreMethodsOfOldAndNewObjects) {
    EXPECT_EQ(run(R"(
        local old = TestWidget()
        function TestWidget:twice(v) self:setValue(v * 2); return self:getValue() end
        assert(old:twice(4) == 8)
        assert(TestWidget():twice(5) == 10)
        assert(getmetatable(old).twice == TestWidget.twice)
    )"),
              "");
}

TEST_F(Binding, CallFormsConstructTheSameWayExceptDotNew) {
    // Calling the class table and the colon form both pass the class as the first argument, which
    // the constructor drops; with the dot form, 1 takes that place and is dropped, leaving only
    // 'a'.
    EXPECT_EQ(eval("TestWidget(1, 'a'):args()"), "1,a");
    EXPECT_EQ(eval("TestWidget:new(1, 'a'):args()"), "1,a");
    EXPECT_EQ(eval("TestWidget.new(1, 'a'):args()"), "a");
    EXPECT_EQ(eval("TestWidget.new():args()"), "");
    EXPECT_EQ(eval("TestWidget():args()"), "");
}

TEST_F(Binding, MethodsSeeTheirArgumentsFromIndexOne) {
    EXPECT_EQ(run(R"(
        local w = TestWidget()
        local n, t = w:argCount(5, 6)
        assert(n == 2 and t == "number", n .. t)
        n, t = w:argCount()
        assert(n == 0 and t == "no value")
        w:setValue(-7.9)
        assert(w:getValue() == -7)
    )"),
              "");
}

TEST_F(Binding, RowsReachOverloadsSecondaryBasesAndTheLastRowOfAName) {
    ASSERT_EQ(run(R"(
        w = TestWidget()
        w:setPosition(3, 4)
        w:SetTag(5)
        tag, onHolder = w:GetTag()
        assert(w:replaced() == w:serial())
    )"),
              "");
    // setPosition reached the widget's position through its row.
    TestWidget* widget = global<TestWidget>("w");
    EXPECT_EQ(widget->getX(), 3);
    EXPECT_EQ(widget->getY(), 4);
    // The holder part lies elsewhere in the object; TestWidget's override of SetTag ran.
    EXPECT_NE(static_cast<void*>(static_cast<TestHolder*>(widget)), static_cast<void*>(widget));
    EXPECT_EQ(eval("tag"), "1005");
    EXPECT_EQ(eval("onHolder"), "true");
}

TEST_F(Binding, BadReceiversRaiseTheArgumentError) {
    ASSERT_EQ(run(R"(
        w = TestWidget()
        c = TestContainer()
        thing = TestThing()
        forged = newproxy(true)
        debug.setmetatable(forged, debug.getregistry().TestWidget)
        TestWidget.count = TestContainer.count
        holder = { count = TestContainer.count }
    )"),
              "");
    struct Case {
        const char* code;
        const char* message;
    };
    // Every value that is not this class's userdata fails the check, userdata or not: light
    // userdata, a file, a proxy, a proxy given the class's metatable, a lookalike, and objects of
    // other bound classes. count borrowed from TestContainer fails on a TestWidget receiver or a
    // table in the "bad self" form.
    const Case cases[] = {
        {"TestWidget.getValue()",
         "bad argument #1 to 'getValue' (TestWidget expected, got no value)"},
        {"TestWidget.getValue(nil)",
         "bad argument #1 to 'getValue' (TestWidget expected, got nil)"},
        {"TestWidget.getValue(42)",
         "bad argument #1 to 'getValue' (TestWidget expected, got number)"},
        {"TestWidget.getValue({})",
         "bad argument #1 to 'getValue' (TestWidget expected, got table)"},
        {"TestWidget.getValue(lightud())",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(io.stdout)",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(newproxy(true))",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(forged)",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(lookalike())",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(c)",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"TestWidget.getValue(thing)",
         "bad argument #1 to 'getValue' (TestWidget expected, got userdata)"},
        {"w:count()", "calling 'count' on bad self (TestContainer expected, got userdata)"},
        {"holder:count()", "calling 'count' on bad self (TestContainer expected, got table)"},
    };
    // at() adds the chunk's position, because each error comes from a C function called by that
    // chunk.
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.code), at(c.code, c.message));
    }
    // The objects are intact afterwards.
    EXPECT_EQ(eval("c:count()"), "0");
    EXPECT_EQ(eval("thing:name()"), "thing");
}

TEST_F(Binding, AnUnregisteredClassReportsItsMissingMetatable) {
    // An interpreter in which no class was registered.
    lua_State* bare = luaL_newstate();
    // Any address will do: the object is not touched.
    static char notAThing;
    // lua_cpcall runs the lambda in protected mode with the address as a light userdata at index
    // 1; pushObject's error ends it with a nonzero status and the message on top.
    int status = lua_cpcall(
        bare,
        [](lua_State* S) -> int {
            ScriptBinding<TestThing>::pushObject(S, static_cast<TestThing*>(lua_touserdata(S, 1)));
            return 0;
        },
        &notAThing);
    ASSERT_NE(status, 0);
    EXPECT_STREQ(lua_tostring(bare, -1), "TestThing missing metatable");
    lua_close(bare);

    // A class whose metatable has gone from the registry builds nothing.
    ASSERT_EQ(run("debug.getregistry().TestWidget = nil"), "");
    EXPECT_EQ(run("TestWidget(1)"), at("TestWidget(1)", "TestWidget missing metatable"));
    EXPECT_TRUE(gTestLog.empty());
}

TEST_F(Binding, CppExceptionsInMethodsBecomeScriptErrors) {
    ASSERT_EQ(run("w = TestWidget()"), "");
    // The message the library gives for requestFocus outside any GUI, taken from a direct C++ call
    // so it can be compared with the script's error.
    std::string focusMessage;
    try {
        global<TestWidget>("w")->requestFocus();
    } catch (const gcn::Exception& e) {
        focusMessage = e.getMessage();
    }
    ASSERT_FALSE(focusMessage.empty());
    struct Case {
        const char* code;
        std::string message;
    };
    // A thrown exception's message becomes the script error after the chunk's position; an
    // exception of unknown type becomes "unknown C++ exception", and a message of 1023 characters
    // comes through whole.
    const Case cases[] = {
        {"w:fail('gcn')", "no such thing"},
        {"w:fail('std')", "std failure"},
        {"w:fail('other')", "unknown C++ exception"},
        {"w:fail('long')", std::string(1023, 'x')},
        {"w:fail('script')", "script failure 7"},
        // The GUI library's own exception, thrown by requestFocus outside any GUI.
        {"w:requestFocus()", focusMessage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.code), at(c.code, c.message));
    }
    // An argument check that fails under objects with destructors unwinds them first.
    gTestLog.clear();
    EXPECT_EQ(run("w:fail('unwind')"),
              at("w:fail('unwind')", "bad argument #2 to 'fail' (number expected, got no value)"));
    EXPECT_EQ(gTestLog, std::vector<std::string>{"unwound"});
    // Called by pcall itself, no position comes first.
    EXPECT_EQ(run("local ok, e = pcall(w.fail, w, 'gcn'); assert(not ok and e == 'no such thing')"),
              "");
    // The failures left w's value at 0.
    EXPECT_EQ(eval("w:getValue()"), "0");
}

TEST_F(Binding, FailedConstructionBuildsNothingAndRaises) {
    for (const char* code : {"TestWidget('throw')", "TestWidget.new(nil, 'throw')"}) {
        EXPECT_EQ(run(code), at(code, "constructor refused"));
    }
    EXPECT_EQ(run("TestWidget:new('check', 1)"),
              at("TestWidget:new('check', 1)", "arguments refused"));
    // Running out of memory gives nil.
    EXPECT_EQ(eval("TestWidget('nomem')"), "nil");
    // Nothing is logged, neither construction nor deletion: the refused objects were never built.
    collect();
    EXPECT_TRUE(gTestLog.empty());
    EXPECT_EQ(eval("TestWidget('fine'):args()"), "fine");
}

TEST_F(Binding, CollectorDeletesOwnedObjectsOnceAndNeverHandedOverOnes) {
    ASSERT_EQ(run(R"(
        owned = TestWidget()          -- 1
        handed = TestWidget()         -- 2
        back = TestWidget()           -- 3
        setLuaDel(handed, false)
        setLuaDel(back, false)
        setLuaDel(back, true)
    )"),
              "");
    // The pointer is kept before the globals are dropped, because the collector will not delete
    // this object.
    TestWidget* handed = global<TestWidget>("handed");
    // back was handed over and then taken back, so it is owned again and is deleted like owned.
    ASSERT_EQ(run("owned, handed, back = nil, nil, nil"), "");
    collect();
    collect();
    EXPECT_EQ(count("delete 1"), 1);
    EXPECT_EQ(count("delete 2"), 0);
    EXPECT_EQ(count("delete 3"), 1);
    // Closing the interpreter deletes nothing a second time and still leaves handed alone until
    // the C++ delete below.
    close();
    EXPECT_EQ(count("delete 1"), 1);
    EXPECT_EQ(count("delete 2"), 0);
    delete handed;
    EXPECT_EQ(count("delete 2"), 1);
}

TEST_F(Binding, ClosingTheInterpreterDeletesEveryOwnedObjectExactlyOnce) {
    ASSERT_EQ(run(R"(
        keep = { TestWidget(), TestContainer(), TestThing() }
        handed = TestWidget()
        setLuaDel(handed, false)
        local dropped = TestWidget()
    )"),
              "");
    TestWidget* handed = global<TestWidget>("handed");
    // Serials 1 to 3 are in the table, 4 is handed and 5 is the dropped local; close deletes every
    // owned object once, reachable or not.
    close();
    for (const char* entry : {"delete 1", "delete 2", "delete 3", "delete 5"}) {
        EXPECT_EQ(count(entry), 1) << entry;
    }
    EXPECT_EQ(count("delete 4"), 0);
    delete handed;
}

TEST_F(Binding, SetLuaDelLeavesEverythingButBoundObjectsAlone) {
    // Each call returns nothing and changes nothing: a number, a string, a table, light userdata,
    // a file, a proxy, a proxy with the class metatable, and the lookalike.
    ASSERT_EQ(run(R"(
        forged = newproxy(true)
        debug.setmetatable(forged, debug.getregistry().TestWidget)
        look = lookalike()
        for _, v in ipairs({ 1, "x", {}, lightud(), io.stdout, newproxy(true), forged, look }) do
            assert(select("#", setLuaDel(v, false)) == 0)
        end
        assert(select("#", setLuaDel()) == 0)
        io.stdout:flush()
    )"),
              "");
    // The lookalike's own ownership flag is still true after setLuaDel(look, false).
    BoundObject* look = boundGlobal("look");
    EXPECT_TRUE(look->mOwned);
}

TEST_F(Binding, ToBoundObjectAcceptsOnlyTheBindingsUserdata) {
    ASSERT_EQ(run(R"(
        w = TestWidget(); c = TestContainer(); thing = TestThing()
        forged = newproxy(true)
        debug.setmetatable(forged, debug.getregistry().TestWidget)
        look = lookalike(); light = lightud(); num = 5
    )"),
              "");
    // objectOf returns the object pointer and widgetOf returns it as a gcn::Widget; each pops what
    // it pushed.
    auto objectOf = [this](const char* name) {
        lua_getglobal(L, name);
        void* object = toBoundObject(L, -1);
        lua_pop(L, 1);
        return object;
    };
    auto widgetOf = [this](const char* name) {
        lua_getglobal(L, name);
        gcn::Widget* widget = toBoundWidget(L, -1);
        lua_pop(L, 1);
        return widget;
    };
    TestWidget* w = global<TestWidget>("w");
    ASSERT_NE(w, nullptr);
    // toBoundWidget gives the widget for the widget classes and null for TestThing, which is not
    // one.
    EXPECT_EQ(widgetOf("w"), static_cast<gcn::Widget*>(w));
    EXPECT_NE(objectOf("c"), nullptr);
    EXPECT_EQ(widgetOf("c"), static_cast<gcn::Widget*>(global<TestContainer>("c")));
    EXPECT_NE(objectOf("thing"), nullptr);
    EXPECT_EQ(widgetOf("thing"), nullptr);
    // "nothing" is an unset global, so the stack holds nil.
    for (const char* name : {"forged", "look", "light", "num", "nothing"}) {
        EXPECT_EQ(objectOf(name), nullptr) << name;
        EXPECT_EQ(widgetOf(name), nullptr) << name;
    }
    // Negative indices work as well.
    lua_getglobal(L, "w");
    lua_pushnil(L);
    EXPECT_EQ(toBoundObject(L, -2), static_cast<void*>(w));
    lua_pop(L, 2);
}

TEST_F(Binding, PushingACachedObjectGivesTheSameUserdataAndAllocatesNothing) {
    ASSERT_EQ(run("w = TestWidget(); setLuaDel(w, false)"), "");
    TestWidget* widget = global<TestWidget>("w");
    // One copy of w's userdata stays on the stack below every push, to compare against.
    lua_getglobal(L, "w");
    long before = mCounter.allocations;
    for (int i = 0; i < 1000; ++i) {
        int index = ScriptBinding<TestWidget>::pushObject(L, widget);
        // pushObject returns the absolute stack index of what it pushed, which here is the top.
        ASSERT_EQ(index, lua_gettop(L));
        ASSERT_TRUE(lua_rawequal(L, -1, -2));
        lua_pop(L, 1);
    }
    // A widget already in the cache is found and pushed without any allocation, 1000 times over.
    EXPECT_EQ(mCounter.allocations, before);
    // The cached userdata keeps its ownership flag.
    EXPECT_FALSE(static_cast<BoundObject*>(lua_touserdata(L, -1))->mOwned);
    lua_pop(L, 1);

    // A null object is pushed as nil.
    ScriptBinding<TestWidget>::pushObject(L, nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);

    // Once its userdata is gone the entry leaves the cache, and a push makes a new one.
    ASSERT_EQ(run("w = nil"), "");
    // w was the only reference and the cache's values are weak, so collection empties the cache;
    // because w was handed over, the widget itself lives on.
    collect();
    EXPECT_EQ(eval("next(debug.getregistry().TestWidget.userdata)"), "nil");
    // The new userdata is owned again and shows the same object, serial 1.
    ScriptBinding<TestWidget>::pushObject(L, widget);
    EXPECT_TRUE(static_cast<BoundObject*>(lua_touserdata(L, -1))->mOwned);
    lua_setglobal(L, "again");
    EXPECT_EQ(eval("again:serial()"), "1");
}

TEST_F(Binding, AReceiverCollectedDuringItsOwnMethodLivesUntilTheMethodEnds) {
    // The script drops each receiver inside its own method call; the deletions wait until the
    // outermost call on the stack returns.
    ASSERT_EQ(run(R"(
        local function drop() collectgarbage(); collectgarbage() end
        w = TestWidget()                                    -- 1
        local during
        assert(w:call(function() w = nil; drop(); during = deleted(1) end) == 1)
        assert(during == false and deleted(1))

        -- Nested calls on one object: the outermost call ends last.
        v = TestWidget()                                    -- 2
        v:call(function()
            v:call(function() v = nil; drop() end)
            assert(not deleted(2))
        end)
        assert(deleted(2))

        -- Other objects dropped meanwhile wait as well.
        other = TestWidget()                                -- 3
        TestWidget():call(function() other = nil; drop(); assert(not deleted(3)) end)
        assert(deleted(3))

        -- A method that ends in an error leaves its deletions for later.
        u = TestWidget()                                    -- 5
        assert(not pcall(u.call, u, function() u = nil; drop() end, true))
    )"),
              "");
    // The erroring call left the deletions of serial 4, the anonymous receiver, and serial 5
    // pending; settleCalls carries them out, after which every serial has been deleted once.
    ScriptBindingBase::settleCalls();
    for (const char* entry : {"delete 1", "delete 2", "delete 3", "delete 4", "delete 5"}) {
        EXPECT_EQ(count(entry), 1) << entry;
    }
    // Later collections delete at once again.
    ASSERT_EQ(run("TestWidget(); collectgarbage(); collectgarbage()"), "");  // 6
    EXPECT_EQ(count("delete 6"), 1);
}

TEST_F(Binding, HooksCalledByHandDoNoHarm) {
    // __gc called by hand ignores c, an object of another class, and on w deletes the object;
    // __tostring on a table raises an error.
    ASSERT_EQ(run(R"(
        w = TestWidget(); c = TestContainer()
        local mt = debug.getmetatable(w)
        mt.__gc(c)                       -- another class: ignored
        assert(c:count() == 0)
        mt.__gc(w)                       -- deletes the object once
        assert(not pcall(mt.__tostring, {}))
    )"),
              "");
    EXPECT_EQ(count("delete 1"), 1);
    // w's userdata remains, but it now refuses method calls and prints (nil) for its address.
    EXPECT_EQ(run("w:getValue()"), at("w:getValue()", "TestWidget object was deleted"));
    EXPECT_EQ(eval("w"), "TestWidget ((nil))");
    // Close then deletes the container once and does not delete w again.
    close();
    EXPECT_EQ(count("delete 1"), 1);
    EXPECT_EQ(count("delete 2"), 1);
}

}  // namespace
