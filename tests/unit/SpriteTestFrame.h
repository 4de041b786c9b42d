#pragma once

#include <string>

#include "runtime/GameFrame.h"
#include "script/BoundObject.h"

// An application frame for in-process sprite tests: the dummy video driver, the frame's
// functions (with SpriteManager) and SpriteTestWidget registered, a 16-bit video mode of the
// given size with the GUI made, and the virtual clock (1000 ms now, 40 ms a frame).
class SpriteTestFrame : public GameFrame {
  public:
    SpriteTestFrame(int width, int height);
    ~SpriteTestFrame() override;

    // Runs code on the main thread; "" on success, else the error message.
    std::string exec(const std::string& code);
    // tostring of the expression's value, or "error: " and the message.
    std::string eval(const std::string& expression);
    // Runs n frames of the loop.
    void frames(int n);
    // The engine object held by a global.
    template <class T>
    T* global(const char* name);
};

template <class T>
T* SpriteTestFrame::global(const char* name) {
    lua_State* L = lua();
    lua_getglobal(L, name);
    T* object = static_cast<T*>(toBoundObject(L, -1));
    lua_pop(L, 1);
    return object;
}
