#pragma once

extern "C" {
#include <lua.h>
}

#include "TestBinding.h"

// A bound class that is not a widget, for the binding tests.
class TestThing {
  public:
    explicit TestThing(lua_State* L);
    ~TestThing();
    TestThing(const TestThing&) = delete;
    TestThing& operator=(const TestThing&) = delete;

    int name(lua_State* L);

  private:
    int mSerial;
};

QMD_SCRIPT_CLASS(TestThing);
