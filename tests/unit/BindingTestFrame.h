#pragma once

#include <string>
#include <vector>

#include "runtime/GameFrame.h"
#include "script/BoundObject.h"

// An application frame for in-process binding and listener tests: SDL's video subsystem on
// the dummy driver, the frame's functions and the test classes registered, a 64 x 64 video
// mode and the GUI made. Key actions pass through the virtual onKeyAction, which notes them
// before the frame's own.
class BindingTestFrame : public GameFrame {
  public:
    BindingTestFrame();
    ~BindingTestFrame() override;

    void onKeyAction(const char* id, int pressed, const char* text, int key) override;

    // Runs code on the main thread; "" on success, else the error message.
    std::string run(const std::string& code);
    // tostring of the expression's value.
    std::string eval(const std::string& expression);
    // The engine object held by a global.
    template <class T>
    T* global(const char* name) {
        lua_State* L = lua();
        lua_getglobal(L, name);
        T* object = static_cast<T*>(toBoundObject(L, -1));
        lua_pop(L, 1);
        return object;
    }
    void collect();

    // Every key action seen by onKeyAction, as "id pressed [text] key".
    std::vector<std::string> mKeyActions;
};
