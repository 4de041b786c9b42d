#pragma once

extern "C" {
#include <lua.h>
}
#include <guichan.hpp>

#include "TestBinding.h"

// A bound container class for the binding tests: the library container with add, remove and
// count for scripts. It does not own its children.
class TestContainer : public gcn::Container {
  public:
    explicit TestContainer(lua_State* L);
    ~TestContainer() override;

    int serial() const { return mSerial; }

    // add(widget [, x, y]): appends a bound widget; anything else does nothing.
    int add(lua_State* L);
    // remove(widget): the library's remove (raises its message for a stranger).
    int remove(lua_State* L);
    int count(lua_State* L);
    int setSize(lua_State* L);
    int getSerial(lua_State* L);

    using gcn::Container::add;
    using gcn::Container::remove;
    using gcn::Container::setSize;

  private:
    int mSerial;
};

QMD_SCRIPT_CLASS(TestContainer);
