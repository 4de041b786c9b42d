#pragma once

extern "C" {
#include <lua.h>
}

// A stand-in for the sprite holder in binding tests: a secondary base with script methods of
// its own, placed after the widget base so that its address differs from the object's.
class TestHolder {
  public:
    TestHolder() : mHolderSelf(this) {}
    virtual ~TestHolder() = default;
    TestHolder(const TestHolder&) = delete;
    TestHolder& operator=(const TestHolder&) = delete;

    // SetTag(tag int): virtual, so that a class may change it.
    virtual int SetTag(lua_State* L);
    // GetTag(): the tag, and whether the method ran on the holder part of the object.
    int GetTag(lua_State* L);

  protected:
    int mTag = 0;

  private:
    const TestHolder* mHolderSelf;
};
