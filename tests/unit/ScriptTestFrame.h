#pragma once

#include <string>

#include "runtime/GameFrame.h"
#include "lua/binding/BoundObject.h"

// An application frame for in-process tests: SDL's dummy video driver, the engine's functions
// registered, and helpers that run script text on the main thread.
class ScriptTestFrame : public GameFrame {
  public:
    // Starts SDL's video subsystem and registers the engine's functions and classes; the
    // test registers its own classes, then calls start.
    ScriptTestFrame();

    // Sets a 16-bit video mode of that size, hides the mouse pointer and creates the GUI.
    void start(int width, int height);
    // Runs code on the main thread; "" on success, else the error message.
    std::string exec(const std::string& code);
    // tostring of the expression's value, or "error: " and the message.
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
    // Two full collections, so that finalised objects are gone.
    void collect();
};
