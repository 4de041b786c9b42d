#pragma once

#include <SDL.h>
#include <SDL_framerate.h>
#include <guichan.hpp>
#include <guichan/sdl.hpp>

#include <vector>

#include "platform/AppPaths.h"
#include "api/FrameServices.h"
#include "api/ListenerBridge.h"
#include "lua/host/LuaState.h"
#include "lua/host/ScriptScheduler.h"

class FileWatcher;
class InputRecorder;
class InputReplay;

// The application frame: owns the interpreter, the scheduler, the GUI objects and the loop
// state. Through its listener bridge it is the key, action, mouse and focus listener that
// hands widget events to the script's global callbacks; through FrameServices the frame
// functions for scripts reach it.
class GameFrame : public ListenerBridge, public FrameServices {
  public:
    static constexpr std::size_t kNotifyTextSize = 256;
    static constexpr int kFramesPerSecond = 25;

    GameFrame();
    ~GameFrame() override;
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    // The plain frame loop.
    virtual void run();
    // Start-up: application directory, registrations, the game script, pacing.
    virtual void init();
    virtual void registerMediaFunctions();
    virtual void registerPlatformFunctions();
    virtual void runGameScript();
    virtual void registerFrameFunctions();
    // Loads sc/<name> onto thread (the main thread when null); leaves the chunk or the
    // error message on that thread's stack.
    void loadScript(const char* name, lua_State* thread) override;
    virtual void pumpEvents();

    // The paced loop: the plain loop plus frame-rate text, overlay and 25 fps pacing.
    void runPaced();
    void fpsCount();
    void drawOverlayText();
    void drawLoadingScreen() override;

    // Design additions for headless and reproducible runs.
    void setFrameLimit(long frames) { mFrameLimit = frames; }
    void setInputReplay(InputReplay* replay) { mReplay = replay; }
    // Every event the pump receives is written to the recorder, under the frame's number; a
    // frame whose lines cannot be written ends the loop as stopOnError does.
    void setInputRecorder(InputRecorder* recorder) { mRecorder = recorder; }
    // Every this many frames (0: never), after the frame, one line on standard error:
    // "quelmarind: memory frame=N lua_kib=X lua_live_kib=Y rss_kib=Z" with the Lua heap in
    // use, the heap left after a full collection (which the report runs) and the resident
    // memory (VmRSS). For soak runs (--memory-report K).
    void setMemoryReport(long every) { mMemoryReport = every; }
    void reportMemory();
    long frameNumber() const { return mFrameNumber; }
    // Script-facing state changes.
    void setRunning(bool running) override { mRunning = running; }
    bool running() const { return mRunning; }
    // Whether the loop ended on an error that escaped the GUI's logic or drawing, on a failed
    // --record write, or (strict) on a reported script error.
    bool failed() const { return mFailed; }
    // Whether the game script failed to load or ended in an error before its first yield.
    bool startFailed() const { return mStartFailed; }
    // Under --watch: the loop ends when a file of the game changes, asking for a restart.
    void setFileWatcher(FileWatcher* watcher) { mWatcher = watcher; }
    bool restartRequested() const { return mRestart; }
    // Strict runs end with status 1 at the first script error reported on standard error.
    void setStrict(bool strict) { mStrict = strict; }
    // Whether a strict run has met a reported script error.
    bool strictFailure() const;
    void setFpsEnabled(bool on) override { mFpsEnabled = on; }
    bool fpsEnabled() const { return mFpsEnabled; }
    void setNotifyText(const char* text) override;
    const char* notifyText() const { return mNotifyText; }
    void initGui() override;
    // Makes the bound object at index the GUI's top widget and keeps its script value alive.
    void setTopContainer(lua_State* L, int index) override;
    gcn::Widget* topContainer() const { return mTop; }

    lua_State* lua() const override { return mLua ? mLua->state() : nullptr; }
    SDL_Surface* screen() const { return mScreen; }
    gcn::Gui* gui() const { return mGui; }
    gcn::SDLGraphics* graphics() const { return mGraphics; }
    gcn::SDLInput* input() const { return mInput; }

  protected:
    // One frame of the loop; paced frames also count, draw the overlay and wait.
    void runFrame(bool paced);
    // Writes the message to standard error and ends the loop as setRunning(false) would; the
    // program then exits with status 1.
    void stopOnError(const char* message);
    // Keeps mScreen and the GUI's drawing target on SDL's video surface once init_gui has run:
    // another surface after a new video mode; none once the script closed the video (S_Quit),
    // which ends the run normally. Returns whether there is a screen to draw on.
    bool followVideoSurface();

    ScriptScheduler mScheduler;
    LuaState* mLua = nullptr;
    bool mFpsEnabled = false;
    char mNotifyText[kNotifyTextSize] = "";
    bool mRunning = true;
    bool mFailed = false;
    bool mStartFailed = false;
    bool mStrict = false;
    SDL_Surface* mScreen = nullptr;
    gcn::Gui* mGui = nullptr;
    gcn::SDLInput* mInput = nullptr;
    gcn::SDLGraphics* mGraphics = nullptr;
    gcn::SDLImageLoader* mImageLoader = nullptr;
    SDL_Event mEvent;
    FPSmanager mFrameRate;

  private:
    struct Retired {
        gcn::Gui* gui;
        gcn::SDLInput* input;
        gcn::SDLGraphics* graphics;
        gcn::SDLImageLoader* imageLoader;
    };

    std::vector<Retired> mRetired;
    gcn::Widget* mTop = nullptr;
    int mTopRef;
    long mFrameLimit = 0;
    long mFrameNumber = 0;
    long mMemoryReport = 0;
    InputReplay* mReplay = nullptr;
    InputRecorder* mRecorder = nullptr;
    FileWatcher* mWatcher = nullptr;
    bool mRestart = false;
};

extern GameFrame* gGameFrame;
extern LuaState** gLuaSlot;
