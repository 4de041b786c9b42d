#include "runtime/GameFrame.h"

extern "C" {
#include <lauxlib.h>
}
#include <SDL_gfxPrimitives.h>
#include <SDL_image.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/EngineClock.h"
#include "platform/Platform.h"
#include "runtime/FileWatcher.h"
#include "runtime/InputRecorder.h"
#include "runtime/InputReplay.h"
#include "api/ScriptModules.h"
#include "lua/binding/BoundObject.h"
#include "lua/binding/ScriptBindingBase.h"
#include "lua/host/ScriptInterrupt.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/ScreenGui.h"

GameFrame* gGameFrame = nullptr;
LuaState** gLuaSlot = nullptr;

namespace {

// Frame-rate counter: frames in the current window, its start (0: not started), last rate.
int gFpsFrameCount = 0;
Uint32 gFpsWindowStart = 0;
float gFpsLastRate = 0.0f;

constexpr Uint8 kUserCodeCallOffered = 23;
constexpr Uint8 kUserCodeCallState = 2;
constexpr uintptr_t kCallStateDisconnected = 0x4000;

// The shut-down chunk "exitGame()", loaded and run; notes in the bool at ud whether the
// script defines exitGame.
int runExitGame(lua_State* L) {
    lua_getglobal(L, "exitGame");
    *static_cast<bool*>(lua_touserdata(L, 1)) = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (luaL_loadstring(L, "exitGame()") != 0) {
        return lua_error(L);
    }
    lua_call(L, 0, 0);
    return 0;
}

}  // namespace

GameFrame::GameFrame() : mLua(LuaState::create()), mTopRef(LUA_NOREF) {
    gGameFrame = this;
    mRunning = true;
    gLuaSlot = &mLua;
    mScheduler.setInterpreter(lua());
    std::memset(&mEvent, 0, sizeof mEvent);
    std::memset(&mFrameRate, 0, sizeof mFrameRate);
}

GameFrame::~GameFrame() {
    for (Retired& old : mRetired) {
        delete old.input;
        delete old.graphics;
        delete old.imageLoader;
        delete old.gui;
    }
    mRetired.clear();
    delete mInput;
    delete mGraphics;
    delete mImageLoader;
    delete mGui;
    mInput = nullptr;
    mGraphics = nullptr;
    mImageLoader = nullptr;
    mGui = nullptr;
    mTop = nullptr;
    if (mLua != nullptr) {
        lua_State* L = mLua->state();
        ScriptInterrupt::enterScript(L);
        // A script without exitGame shuts down silently; an error inside it is reported.
        bool defined = false;
        std::string traceback;
        if (LuaState::protectedCall(L, runExitGame, &defined, traceback) != 0) {
            if (defined) {
                LuaState::reportError(L);
                if (!traceback.empty()) {
                    std::fprintf(stderr, "%s\n", traceback.c_str());
                }
            }
            lua_pop(L, 1);
        }
        ScriptInterrupt::leaveScript();
        ScriptBindingBase::settleCalls();
        delete mLua;
        mLua = nullptr;
        mScheduler.setInterpreter(nullptr);
    }
}

void GameFrame::init() {
    if (gAppDir[0] == '\0') {
        setAppDir(Platform::programDirectory().c_str());
    }
    // conf/ of a game whose directory is read-only (an installed game) lies in the player's
    // data directory.
    if (gSaveDir[0] == '\0') {
        chooseSaveDir();
    }
    registerMediaFunctions();
    registerPlatformFunctions();
    registerFrameFunctions();
    ScriptInterrupt::enterScript(lua());
    runGameScript();
    ScriptInterrupt::leaveScript();
    if (ScriptInterrupt::stopRequested()) {
        mRunning = false;
    }
    SDL_initFramerate(&mFrameRate);
    SDL_setFramerate(&mFrameRate, kFramesPerSecond);
}

void GameFrame::registerMediaFunctions() {
    ScriptModules::open(lua(), ScriptModules::Step::kMedia);
}

void GameFrame::registerPlatformFunctions() {
    ScriptModules::open(lua(), ScriptModules::Step::kPlatform);
}

void GameFrame::registerFrameFunctions() {
    ScriptModules::open(lua(), ScriptModules::Step::kFrame);
}

void GameFrame::loadScript(const char* name, lua_State* thread) {
    lua_State* L = thread != nullptr ? thread : lua();
    char path[kPathSize];
    // A file that cannot load is reported with the stack of the script that asked for it.
    if (!makeScriptPath(path, name)) {
        lua_pushfstring(L, "cannot %s %s: %s", "open", name, "(path too long)");
        LuaState::reportError(L, ScriptInterrupt::running());
        return;
    }
    // Author mode: a script NAME.sc may be kept as plain source NAME.lua.
    const std::size_t length = std::strlen(path);
    struct stat info;
    if (LuaState::plainSourceAccepted() && length > 3 &&
        std::strcmp(path + length - 3, ".sc") == 0 && stat(path, &info) != 0 &&
        length + 1 < sizeof path) {
        std::memcpy(path + length - 3, ".lua", 5);
        if (stat(path, &info) != 0) {
            std::memcpy(path + length - 3, ".sc", 4);
        }
    }
    if (LuaState::loadFile(L, path) != 0) {
        LuaState::reportError(L, ScriptInterrupt::running());
    }
}

void GameFrame::runGameScript() {
    lua_State* L = lua();
    lua_State* thread = lua_newthread(L);  // stays on the main stack for the whole run
    loadScript("game.sc", thread);
    // A signal that interrupted the start-up ends the run normally: it did not fail.
    mStartFailed = !LuaState::startThread(thread) && !ScriptInterrupt::stopRequested();
}

void GameFrame::run() {
    while (mRunning) {
        runFrame(false);
    }
}

void GameFrame::runPaced() {
    gfxPrimitivesSetFont(nullptr, 8, 8);
    while (mRunning) {
        runFrame(true);
    }
}

void GameFrame::runFrame(bool paced) {
    ScriptBindingBase::settleCalls();
    EngineClock::advanceFrame();
    ++mFrameNumber;
    if (mReplay != nullptr) {
        mReplay->inject(mFrameNumber);
    }
    ScriptInterrupt::enterScript(lua());
    mScheduler.tick();
    ScriptInterrupt::leaveScript();
    // No bound call runs here: counts left by calls that ended in errors are stale.
    ScriptBindingBase::settleCalls();
    pumpEvents();
    if (mRecorder != nullptr && !mRecorder->endFrame()) {
        stopOnError(mRecorder->error().c_str());
    }
    // The GUI refuses logic and drawing without a top widget.
    if (mGui != nullptr && mGui->getTop() != nullptr && followVideoSurface()) {
        ScriptInterrupt::enterScript(lua());  // widget events call the script
        // A GUI exception here has no script call around it: report it and shut down. Widgets
        // the scripts drop meanwhile are deleted once the GUI is done with them.
        ScriptBindingBase::holdDeletes();
        try {
            mGui->logic();
            // A callback may have closed the video or set another mode.
            if (followVideoSurface()) {
                mGui->draw();
            }
        } catch (const gcn::Exception& e) {
            stopOnError(e.getMessage().c_str());
        } catch (const std::exception& e) {
            stopOnError(e.what());
        }
        ScriptBindingBase::releaseDeletes();
        ScriptInterrupt::leaveScript();
    }
    const bool screen = followVideoSurface();
    if (paced) {
        fpsCount();
        drawOverlayText();
    }
    if (screen) {
        SDL_Flip(mScreen);
    }
    if (strictFailure()) {
        mRunning = false;
        mFailed = true;
    }
    if (mWatcher != nullptr && mWatcher->changed(EngineClock::now())) {
        mRunning = false;
        mRestart = true;
    }
    if (mFrameLimit > 0 && mFrameNumber >= mFrameLimit) {
        mRunning = false;
    }
    if (mMemoryReport > 0 && mFrameNumber % mMemoryReport == 0) {
        reportMemory();
    }
    if (paced && !EngineClock::isVirtual()) {
        SDL_framerateDelay(&mFrameRate);
    }
    if (ScriptInterrupt::stopRequested()) {  // SIGINT or SIGTERM, also during the wait
        mRunning = false;
    }
}

bool GameFrame::followVideoSurface() {
    if (mScreen == nullptr) {
        return false;
    }
    SDL_Surface* current = SDL_GetVideoSurface();
    if (current != mScreen) {
        mScreen = current;
        if (mGraphics != nullptr) {
            mGraphics->setTarget(current);
        }
        if (current == nullptr) {
            mRunning = false;
        }
    }
    return mScreen != nullptr;
}

bool GameFrame::strictFailure() const {
    return mStrict && LuaState::errorsReported() > 0;
}

void GameFrame::stopOnError(const char* message) {
    std::fprintf(stderr, "quelmarind: %s\n", message);
    mRunning = false;
    mFailed = true;
}

void GameFrame::reportMemory() {
    lua_State* L = lua();
    if (L == nullptr) {
        return;
    }
    const double inUse = lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
    lua_gc(L, LUA_GCCOLLECT, 0);
    const double live = lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
    long rss = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::sscanf(line, "VmRSS: %ld", &rss) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    std::fprintf(stderr,
                 "quelmarind: memory frame=%ld lua_kib=%.1f lua_live_kib=%.1f rss_kib=%ld\n",
                 mFrameNumber, inUse, live, rss);
}

void GameFrame::fpsCount() {
    if (!mFpsEnabled) {
        return;
    }
    ++gFpsFrameCount;
    Uint32 now = EngineClock::now();
    if (gFpsWindowStart == 0) {
        gFpsWindowStart = now;
        return;
    }
    Uint32 elapsed = now - gFpsWindowStart;
    if (elapsed > 2000) {
        gFpsLastRate = static_cast<float>(gFpsFrameCount / static_cast<int>(elapsed / 1000));
        gFpsFrameCount = 0;
        gFpsWindowStart = now;
    }
    std::snprintf(mNotifyText, sizeof mNotifyText, "FPS:%d", static_cast<int>(gFpsLastRate));
}

void GameFrame::drawOverlayText() {
    if (mNotifyText[0] == '\0' || mScreen == nullptr) {
        return;
    }
    gfxPrimitivesSetFont(nullptr, 8, 8);
    Sint16 x = 8;
    Sint16 y = 40;
    for (const char* c = mNotifyText; *c != '\0'; ++c) {
        if (*c == '\n') {
            x = 8;
            y = static_cast<Sint16>(y + 8);
            continue;
        }
        characterColor(mScreen, x, y, *c, 0xFF0000FF);
        x = static_cast<Sint16>(x + 8);
    }
}

void GameFrame::drawLoadingScreen() {
    if (!followVideoSurface()) {
        return;
    }
    SDL_FillRect(mScreen, nullptr, 0);
    char path[kPathSize];
    if (!makeDataPath(path, "img/loading.png")) {
        return;
    }
    SDL_Surface* image = IMG_Load(path);
    if (image == nullptr) {
        return;
    }
    SDL_Rect at;
    at.x = static_cast<Sint16>(mScreen->w - image->w);
    at.y = static_cast<Sint16>(mScreen->h - image->h);
    SDL_BlitSurface(image, nullptr, mScreen, &at);
    SDL_Flip(mScreen);
    SDL_FreeSurface(image);
}

void GameFrame::pumpEvents() {
    while (SDL_PollEvent(&mEvent)) {
        std::printf("m_Event %d \n", mEvent.type);
        if (mRecorder != nullptr) {
            mRecorder->record(mFrameNumber, mEvent);
        }
        // The GUI only takes its input queue in while it has a top widget: input that comes
        // before is dropped, not piled up for a top widget to get all at once.
        bool guiTakesInput = mInput != nullptr && mGui != nullptr && mGui->getTop() != nullptr;
        switch (mEvent.type) {
            case SDL_ACTIVEEVENT:
                return;
            case SDL_KEYDOWN:
                if (mEvent.key.keysym.unicode == 's') {
                    Platform::minimiseWindow();
                }
                if (guiTakesInput) {
                    mInput->pushInput(mEvent);
                }
                break;
            case SDL_KEYUP:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (guiTakesInput) {
                    mInput->pushInput(mEvent);
                }
                break;
            case SDL_QUIT:
                mRunning = false;
                break;
            case SDL_USEREVENT:
                if (mEvent.user.code == kUserCodeCallOffered) {
                    Platform::minimiseWindow();
                    return;
                }
                if (mEvent.user.code == kUserCodeCallState &&
                    reinterpret_cast<uintptr_t>(mEvent.user.data1) == kCallStateDisconnected) {
                    Platform::restoreWindow();
                    return;
                }
                break;
            default:
                break;
        }
    }
}

void GameFrame::setNotifyText(const char* text) {
    std::snprintf(mNotifyText, sizeof mNotifyText, "%s", text);
}

void GameFrame::initGui() {
    // A second call replaces the GUI. The old objects may still be on the call stack (a
    // callback inside their logic), so they are retired and deleted with the frame.
    if (mGui != nullptr) {
        mRetired.push_back(Retired{mGui, mInput, mGraphics, mImageLoader});
    }
    mScreen = SDL_GetVideoSurface();
    mImageLoader = new gcn::SDLImageLoader();
    gcn::Image::setImageLoader(mImageLoader);
    mGraphics = new ScreenGraphics();
    mGraphics->setTarget(mScreen);
    mInput = new gcn::SDLInput();
    mGui = new ScreenGui();
    mGui->setTabbingEnabled(false);
    mGui->setGraphics(mGraphics);
    mGui->setInput(mInput);
    // A new GUI starts without a top widget.
    lua_State* L = lua();
    luaL_unref(L, LUA_REGISTRYINDEX, mTopRef);
    mTopRef = LUA_NOREF;
    mTop = nullptr;
}

void GameFrame::setTopContainer(lua_State* L, int index) {
    gcn::Widget* widget = toBoundWidget(L, index);
    if (widget == nullptr || mGui == nullptr) {
        return;
    }
    lua_pushvalue(L, index);
    int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    mGui->setTop(widget);
    mTop = widget;
    // Only now may the previous top's script value be collected.
    luaL_unref(L, LUA_REGISTRYINDEX, mTopRef);
    mTopRef = ref;
}
