#include "api/MediaFunctions.h"

extern "C" {
#include <lauxlib.h>
}
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "api/FrameServices.h"
#include "lua/host/LuaState.h"
#include "audio/Sound.h"
#include "lua/binding/ScriptArgs.h"

namespace {

char gVideoFailure[512] = "";

int sdlInit(lua_State* L) {
    const auto flags = static_cast<Uint32>(ScriptArgs::checkInt(L, 1));
    if (SDL_Init(flags) < 0) {
        std::snprintf(gVideoFailure, sizeof gVideoFailure, "SDL could not be started: %s",
                      SDL_GetError());
    }
    return 0;
}

int enableUnicode(lua_State* L) {
    lua_pushinteger(L, SDL_EnableUNICODE(ScriptArgs::numberArg(L, 1)));
    return 1;
}

int enableKeyRepeat(lua_State* L) {
    int delay = ScriptArgs::numberArg(L, 1);
    int interval = ScriptArgs::numberArg(L, 2);
    lua_pushinteger(L, SDL_EnableKeyRepeat(delay, interval));
    return 1;
}

int showCursor(lua_State* L) {
    lua_pushinteger(L, SDL_ShowCursor(ScriptArgs::numberArg(L, 1)));
    return 1;
}

int openAudio(lua_State* L) {
    int frequency = ScriptArgs::numberArg(L, 1);
    int channels = ScriptArgs::numberArg(L, 2);
    int chunkSize = ScriptArgs::numberArg(L, 3);
    lua_pushinteger(L, Mix_OpenAudio(frequency, AUDIO_S16LSB, channels, chunkSize));
    return 1;
}

int closeAudio(lua_State*) {
    if (Sound::mixerOpen()) {
        Mix_CloseAudio();
    }
    return 0;
}

int sdlQuit(lua_State*) {
    // The mixer is closed before the audio device under it goes: its calls then see a closed
    // mixer instead of a device that vanished.
    while (Sound::mixerOpen()) {
        Mix_CloseAudio();
    }
    SDL_Quit();
    return 0;
}

int setCaption(lua_State* L) {
    const char* title = ScriptArgs::checkString(L, 1);
    const char* icon = ScriptArgs::checkString(L, 2);
    SDL_WM_SetCaption(title, icon);
    return 0;
}

int luaDoFile(lua_State* L) {
    MediaFunctions::doFile(L, ScriptArgs::checkString(L, 1));
    return 0;
}

bool dummyVideoDriver() {
    char name[16];
    if (SDL_VideoDriverName(name, sizeof name) != nullptr) {
        return std::strcmp(name, "dummy") == 0;
    }
    // Not started yet: SDL_SetVideoMode starts the driver named here (the dummy driver is
    // never chosen otherwise).
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && std::strcmp(requested, "dummy") == 0;
}

// A mode SDL may be asked for: sides from 0 (the current display size) to kMaxVideoSide,
// whose pixel buffer stays a sane size (SDL's own size arithmetic wraps for larger ones),
// and a depth SDL 1.2 knows (0: the current display depth). SDL's dummy driver allocates
// bpp / 8 bytes a pixel, too few for 15-bit pixels, so it gets no 15-bit mode.
bool videoModeAllowed(int width, int height, int bpp) {
    constexpr int kMaxVideoSide = 8192;
    if (width < 0 || height < 0 || width > kMaxVideoSide || height > kMaxVideoSide) {
        return false;
    }
    if (bpp == 15) {
        return !dummyVideoDriver();
    }
    return bpp == 0 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

int setVideoMode(lua_State* L) {
    if (lua_gettop(L) != 4) {
        lua_pushboolean(L, 0);
        return 1;
    }
    int width = ScriptArgs::toInt(L, 1);
    int height = ScriptArgs::toInt(L, 2);
    int bpp = ScriptArgs::toInt(L, 3);
    Uint32 flags = static_cast<Uint32>(ScriptArgs::toInt(L, 4));
    const bool allowed = videoModeAllowed(width, height, bpp);
    const bool set = allowed && SDL_SetVideoMode(width, height, bpp, flags) != nullptr;
    if (set) {
        gVideoFailure[0] = '\0';
    } else {
        std::snprintf(gVideoFailure, sizeof gVideoFailure,
                      "the video mode %dx%dx%d could not be set: %s", width, height, bpp,
                      allowed ? SDL_GetError() : "sides up to 8192 and depths 0, 8, 16, 24, 32");
    }
    lua_pushboolean(L, set);
    return 1;
}

int pushEvent(lua_State* L) {
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    event.type = static_cast<Uint8>(ScriptArgs::checkInt(L, 1) & 0xFF);
    SDL_PushEvent(&event);
    return 0;
}

// Without an open mixer the mixer calls do nothing: allocating channels gives 0.
int allocateChannels(lua_State* L) {
    const int count = ScriptArgs::numberArg(L, 1);
    lua_pushinteger(L, Sound::mixerOpen() ? Mix_AllocateChannels(count) : 0);
    return 1;
}

int videoDriverName(lua_State* L) {
    ScriptArgs::checkString(L, 1);
    char name[256];
    SDL_VideoDriverName(name, sizeof name);
    return 0;
}

int volumeMusic(lua_State* L) {
    const int level = ScriptArgs::checkInt(L, 1);
    if (Sound::mixerOpen()) {
        Mix_VolumeMusic(level);
    }
    return 0;
}

int volume(lua_State* L) {
    const int level = ScriptArgs::checkInt(L, 1);
    if (Sound::mixerOpen()) {
        Mix_Volume(-1, level);
    }
    return 0;
}

}  // namespace

const char* MediaFunctions::videoFailure() {
    return gVideoFailure;
}

void MediaFunctions::doFile(lua_State* L, const char* name) {
    lua_State* thread = lua_newthread(L);
    if (gFrameServices != nullptr) {
        gFrameServices->loadScript(name, thread);
    }
    // The new coroutine runs on top of the caller's C calls, as one started by
    // coroutine.resume does: it carries the caller's nesting level over, so that a file
    // that loads itself ends in "C stack overflow" instead of overflowing the C stack.
    lua_setlevel(L, thread);
    LuaState::startThread(thread);
    lua_pop(L, 1);
}

const luaL_Reg MediaFunctions::kFunctions[] = {
    {"S_Init", sdlInit},
    {"S_EnableUNICODE", enableUnicode},
    {"S_EnableKeyRepeat", enableKeyRepeat},
    {"S_ShowCursor", showCursor},
    {"S_Mix_OpenAudio", openAudio},
    {"S_Mix_CloseAudio", closeAudio},
    {"S_Quit", sdlQuit},
    {"S_WM_SetCaption", setCaption},
    {"lua_dofile", luaDoFile},
    {"S_SetVideoMode", setVideoMode},
    {"SDL_PushEvent", pushEvent},
    {"S_Mix_AllocateChannels", allocateChannels},
    {"S_VideoDriverName", videoDriverName},
    {"S_Mix_VolumeMusic", volumeMusic},
    {"S_Mix_Volume", volume},
    {nullptr, nullptr},
};
