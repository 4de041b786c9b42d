#pragma once

extern "C" {
#include <lua.h>
}

// What the frame functions for scripts ask of the application frame. The frame implements it;
// the script-facing layer knows the frame only through it.
class FrameServices {
  public:
    FrameServices();
    virtual ~FrameServices();
    FrameServices(const FrameServices&) = delete;
    FrameServices& operator=(const FrameServices&) = delete;

    // Makes the bound widget at index the GUI's top widget and keeps its script value alive.
    virtual void setTopContainer(lua_State* L, int index) = 0;
    virtual void setFpsEnabled(bool on) = 0;
    virtual void initGui() = 0;
    virtual void drawLoadingScreen() = 0;
    virtual void setRunning(bool running) = 0;
    virtual void setNotifyText(const char* text) = 0;
    // Loads sc/<name> onto thread; leaves the chunk or the error message on its stack.
    virtual void loadScript(const char* name, lua_State* thread) = 0;
};

// The frame, while there is one.
extern FrameServices* gFrameServices;
