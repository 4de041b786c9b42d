#pragma once

extern "C" {
#include <lua.h>
}
#include <guichan.hpp>

#include <string>
#include <vector>

#include "TestHolder.h"
#include "platform/ScriptLink.h"
#include "TestBinding.h"

// Lifecycle record of the binding test classes: "new <serial>" and "delete <serial>".
extern std::vector<std::string> gTestLog;
// Called by every test object's destructor with its serial, when set.
extern void (*gTestDestroyHook)(int serial);
// Serial number of the next test object of any class; 1 after each reset.
extern int gNextTestSerial;
void resetTestObjects();

// A bound widget class for the binding tests only, with a TestHolder as secondary base.
class TestWidget : public gcn::Widget, public TestHolder, public ScriptLink {
  public:
    // Any arguments; "throw" as first argument makes the constructor throw a GUI exception,
    // "nomem" as only argument makes it fail for want of memory.
    explicit TestWidget(lua_State* L);
    ~TestWidget() override;
    // "check" as first argument fails the argument check before anything is built.
    static void checkArguments(lua_State* L);

    void draw(gcn::Graphics* graphics) override;

    int serial() const { return mSerial; }
    const std::string& constructorArgs() const { return mArgs; }

    // Script methods.
    int setValue(lua_State* L);
    int getValue(lua_State* L);
    int setPosition(lua_State* L);
    int setSize(lua_State* L);
    int argCount(lua_State* L);
    int fail(lua_State* L);
    int args(lua_State* L);
    int requestFocus(lua_State* L);
    int getSerial(lua_State* L);
    // call(f [, fail]): calls f, then uses the object; raises an error afterwards when fail.
    int call(lua_State* L);
    int SetTag(lua_State* L) override;

    using gcn::Widget::requestFocus;
    using gcn::Widget::setPosition;
    using gcn::Widget::setSize;

  private:
    int mSerial;
    int mValue = 0;
    std::string mArgs;
};

QMD_SCRIPT_CLASS(TestWidget);
