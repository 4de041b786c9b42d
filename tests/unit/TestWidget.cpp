/*
 * Holds the shared lifecycle state of the binding test classes and defines the script widget used
 * to probe the binding layer. Constructors take serials from gNextTestSerial and log to gTestLog,
 * and resetTestObjects restores both between tests. The method table covers plain rows, renamed
 * rows, rows on the TestHolder base and duplicate names, while the constructor, fail and call
 * raise each kind of error the binding has to turn into a script error.
 */
#include "TestWidget.h"
#include "lua/binding/ScriptArgs.h"
#include "lua/binding/ScriptBinding.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstring>
#include <new>
#include <stdexcept>

std::vector<std::string> gTestLog;
void (*gTestDestroyHook)(int serial) = nullptr;

int gNextTestSerial = 1;

// Restores all three globals, so serials restart at 1 and no hook from an earlier test fires.
void resetTestObjects() {
    gTestLog.clear();
    gTestDestroyHook = nullptr;
    gNextTestSerial = 1;
}

const char ScriptClass<TestWidget>::kScriptName[] = "TestWidget";

namespace {

const MethodEntry<TestWidget> kRows[] = {
    QMD_TEST_METHOD(TestWidget, setValue),
    QMD_TEST_METHOD(TestWidget, getValue),
    QMD_TEST_METHOD(TestWidget, setPosition),
    QMD_TEST_METHOD(TestWidget, setSize),
    QMD_TEST_METHOD(TestWidget, argCount),
    QMD_TEST_METHOD(TestWidget, fail),
    QMD_TEST_METHOD(TestWidget, args),
    QMD_TEST_METHOD(TestWidget, requestFocus),
    QMD_TEST_METHOD_AS(TestWidget, "serial", getSerial),
    QMD_TEST_METHOD(TestWidget, call),
    QMD_TEST_BASE_METHOD(TestWidget, TestHolder, SetTag),
    QMD_TEST_BASE_METHOD(TestWidget, TestHolder, GetTag),
    // A later row of the same name replaces the earlier one.
    QMD_TEST_METHOD_AS(TestWidget, "replaced", getValue),
    QMD_TEST_METHOD_AS(TestWidget, "replaced", getSerial),
    QMD_METHODS_END(TestWidget),
};

}  // namespace

const MethodEntry<TestWidget>* const ScriptClass<TestWidget>::kMethods[] = {kRows, nullptr};

TestWidget* ScriptClass<TestWidget>::construct(lua_State* L) {
    // The check runs before allocation, so a refused call builds no object and uses up no serial.
    TestWidget::checkArguments(L);
    return new (std::nothrow) TestWidget(L);
}

void TestWidget::checkArguments(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING && std::strcmp(lua_tostring(L, 1), "check") == 0) {
        luaL_error(L, "arguments refused");
    }
}

TestWidget::TestWidget(lua_State* L) : mSerial(gNextTestSerial++) {
    int count = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            mArgs += ",";
        }
        // Strings and numbers appear as their text, anything else by its type name; arguments
        // ("throw", 3, nil) give "throw,3,nil".
        const char* text = lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER
                               ? lua_tostring(L, i)
                               : lua_typename(L, lua_type(L, i));
        mArgs += text;
    }
    // The serial is already taken when this throws, but nothing is logged, since the "new" entry
    // is added only at the end.
    if (mArgs == "throw" || mArgs.rfind("throw,", 0) == 0) {
        throw gcn::Exception("constructor refused");
    }
    if (mArgs == "nomem") {
        throw std::bad_alloc();
    }
    gTestLog.push_back("new " + std::to_string(mSerial));
}

TestWidget::~TestWidget() {
    gTestLog.push_back("delete " + std::to_string(mSerial));
    // The hook runs after the log entry, so it sees the deletion already recorded.
    if (gTestDestroyHook != nullptr) {
        gTestDestroyHook(mSerial);
    }
}

void TestWidget::draw(gcn::Graphics* graphics) {
    graphics->setColor(getBaseColor());
    graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
}

int TestWidget::setValue(lua_State* L) {
    mValue = static_cast<int>(luaL_checkinteger(L, 1));
    return 0;
}

int TestWidget::getValue(lua_State* L) {
    lua_pushinteger(L, mValue);
    return 1;
}

int TestWidget::setPosition(lua_State* L) {
    int x = static_cast<int>(luaL_checkinteger(L, 1));
    int y = static_cast<int>(luaL_checkinteger(L, 2));
    setPosition(x, y);
    return 0;
}

int TestWidget::setSize(lua_State* L) {
    int width = static_cast<int>(luaL_checkinteger(L, 1));
    int height = static_cast<int>(luaL_checkinteger(L, 2));
    setSize(width, height);
    return 0;
}

int TestWidget::argCount(lua_State* L) {
    int count = lua_gettop(L);
    const char* firstType = luaL_typename(L, 1);
    lua_pushinteger(L, count);
    lua_pushstring(L, firstType);
    return 2;
}

// Chooses the failure from its first argument: "gcn", "std", "long" (a 5000-character message),
// "other" (a thrown int) or "unwind"; any other string raises a Lua error "script failure 7".
int TestWidget::fail(lua_State* L) {
    const char* kind = luaL_checkstring(L, 1);
    if (std::strcmp(kind, "gcn") == 0) {
        throw gcn::Exception("no such thing", "TestWidget::fail", __FILE__, __LINE__);
    }
    if (std::strcmp(kind, "std") == 0) {
        throw std::runtime_error("std failure");
    }
    if (std::strcmp(kind, "long") == 0) {
        throw std::runtime_error(std::string(5000, 'x'));
    }
    if (std::strcmp(kind, "other") == 0) {
        throw 42;
    }
    if (std::strcmp(kind, "unwind") == 0) {
        // A failed argument check with objects alive: their destructors run before the error
        // reaches the script (and the string is freed: no leak under the sanitizers).
        struct Logged {
            ~Logged() { gTestLog.push_back("unwound"); }
        } logged;
        const std::string held(100, 'h');
        // When the check passes, the result is the integer plus 100, the length of held; 5 gives
        // 105.
        return ScriptArgs::checkInt(L, 2) + static_cast<int>(held.size());
    }
    return luaL_error(L, "script failure %d", 7);
}

int TestWidget::args(lua_State* L) {
    lua_pushstring(L, mArgs.c_str());
    return 1;
}

int TestWidget::requestFocus(lua_State*) {
    requestFocus();
    return 0;
}

int TestWidget::getSerial(lua_State* L) {
    lua_pushinteger(L, mSerial);
    return 1;
}

int TestWidget::call(lua_State* L) {
    bool failAfter = lua_toboolean(L, 2) != 0;
    lua_pushvalue(L, 1);
    // The callback gets no arguments and its results are dropped; an error raised in it leaves
    // this method without reaching the lines below.
    lua_call(L, 0, 0);
    mValue += 1;  // the object must still be alive here
    if (failAfter) {
        return luaL_error(L, "failed after the callback");
    }
    lua_pushinteger(L, mSerial);
    return 1;
}

int TestWidget::SetTag(lua_State* L) {
    // The base stores the tag, then 1000 is added, so SetTag(5) makes GetTag report 1005.
    int result = TestHolder::SetTag(L);
    mTag += 1000;
    return result;
}
