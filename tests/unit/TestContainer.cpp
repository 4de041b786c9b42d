/*
 * Script-facing container for the binding tests: each instance takes the next serial shared with
 * the other test classes and logs its creation and deletion in gTestLog, calling the destroy hook
 * after logging. Its script methods read their arguments from the Lua stack and forward to the
 * library container's own add, remove and setSize.
 */
#include "TestContainer.h"

#include <new>

extern "C" {
#include <lauxlib.h>
}

#include "TestWidget.h"
#include "lua/binding/BoundObject.h"
#include "lua/binding/ScriptBinding.h"

const char ScriptClass<TestContainer>::kScriptName[] = "TestContainer";

namespace {

const MethodEntry<TestContainer> kRows[] = {
    QMD_TEST_METHOD(TestContainer, add),
    QMD_TEST_METHOD(TestContainer, remove),
    QMD_TEST_METHOD(TestContainer, count),
    QMD_TEST_METHOD(TestContainer, setSize),
    QMD_TEST_METHOD_AS(TestContainer, "serial", getSerial),
    QMD_METHODS_END(TestContainer),
};

}  // namespace

const MethodEntry<TestContainer>* const ScriptClass<TestContainer>::kMethods[] = {kRows, nullptr};

TestContainer* ScriptClass<TestContainer>::construct(lua_State* L) {
    return new (std::nothrow) TestContainer(L);
}

// Containers start transparent; because the serial counter is shared, the log shows creation order
// across all test classes.
TestContainer::TestContainer(lua_State*) : mSerial(gNextTestSerial++) {
    setOpaque(false);
    gTestLog.push_back("new " + std::to_string(mSerial));
}

TestContainer::~TestContainer() {
    gTestLog.push_back("delete " + std::to_string(mSerial));
    if (gTestDestroyHook != nullptr) {
        gTestDestroyHook(mSerial);
    }
}

int TestContainer::add(lua_State* L) {
    int count = lua_gettop(L);
    gcn::Widget* widget = toBoundWidget(L, 1);
    // Only one argument (the widget) or three (widget, x, y) are accepted; a non-widget first
    // argument or any other count returns no results and changes nothing.
    if (widget == nullptr || (count != 1 && count != 3)) {
        return 0;
    }
    if (count == 3) {
        int x = static_cast<int>(luaL_checkinteger(L, 2));
        int y = static_cast<int>(luaL_checkinteger(L, 3));
        add(widget, x, y);
    } else {
        add(widget);
    }
    return 0;
}

int TestContainer::remove(lua_State* L) {
    gcn::Widget* widget = toBoundWidget(L, 1);
    if (widget != nullptr) {
        remove(widget);
    }
    return 0;
}

int TestContainer::count(lua_State* L) {
    // Reports how many children the container currently holds.
    lua_pushinteger(L, static_cast<lua_Integer>(mWidgets.size()));
    return 1;
}

int TestContainer::setSize(lua_State* L) {
    int width = static_cast<int>(luaL_checkinteger(L, 1));
    int height = static_cast<int>(luaL_checkinteger(L, 2));
    setSize(width, height);
    return 0;
}

int TestContainer::getSerial(lua_State* L) {
    lua_pushinteger(L, mSerial);
    return 1;
}
