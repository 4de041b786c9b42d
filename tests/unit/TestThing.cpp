/*
 * Bound class that is not a widget: construction and destruction append "new" and "delete" entries
 * with a serial from the counter shared with the other test classes, and its only script method
 * returns the fixed string "thing".
 */
#include "TestThing.h"

#include <new>

#include <string>

#include "TestWidget.h"
#include "lua/binding/ScriptBinding.h"

const char ScriptClass<TestThing>::kScriptName[] = "TestThing";

namespace {

const MethodEntry<TestThing> kRows[] = {
    QMD_TEST_METHOD(TestThing, name),
    QMD_METHODS_END(TestThing),
};

}  // namespace

const MethodEntry<TestThing>* const ScriptClass<TestThing>::kMethods[] = {kRows, nullptr};

TestThing* ScriptClass<TestThing>::construct(lua_State* L) {
    return new (std::nothrow) TestThing(L);
}

TestThing::TestThing(lua_State*) : mSerial(gNextTestSerial++) {
    gTestLog.push_back("new " + std::to_string(mSerial));
}

// Unlike the widget test classes, no destroy hook is called here.
TestThing::~TestThing() {
    gTestLog.push_back("delete " + std::to_string(mSerial));
}

int TestThing::name(lua_State* L) {
    lua_pushliteral(L, "thing");
    return 1;
}
