#include "TestThing.h"

#include <string>

#include "TestWidget.h"
#include "script/ScriptBinding.h"

const char TestThing::kScriptName[] = "TestThing";

const MethodEntry<TestThing> TestThing::kMethods[] = {
    QMD_METHOD(TestThing, name),
    QMD_METHODS_END(TestThing),
};

TestThing::TestThing(lua_State*) : mSerial(gNextTestSerial++) {
    gTestLog.push_back("new " + std::to_string(mSerial));
}

TestThing::~TestThing() {
    gTestLog.push_back("delete " + std::to_string(mSerial));
}

int TestThing::name(lua_State* L) {
    lua_pushliteral(L, "thing");
    return 1;
}
