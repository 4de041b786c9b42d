// Script classes "Music" and "Sound".
#include <new>

#include "audio/Music.h"
#include "audio/Sound.h"
#include "api/BoundClasses.h"
#include "lua/binding/ScriptArgs.h"

namespace {

// load(name) -> boolean, or nothing when the name is nil.
template <class Audio>
int load(Audio* audio, lua_State* L) {
    // A nil or absent name returns no results, so the script reads nil rather than a boolean; any
    // other value goes through checkString and the outcome of the load is pushed.
    if (lua_isnoneornil(L, 1)) {
        return 0;
    }
    lua_pushboolean(L, audio->load(ScriptArgs::checkString(L, 1)));
    return 1;
}

// The member function is bound at compile time, so one template serves free, pause and resume for
// both Music and Sound; script arguments are ignored and nothing is returned.
template <class Audio, void (Audio::*operation)()>
int call(Audio* audio, lua_State*) {
    (audio->*operation)();
    return 0;
}

const MethodEntry<Music> kMusicRows[] = {
    QMD_ROW(Music, "load", load<Music>),
    // play([loops [, n]]): a second argument must be a number and changes nothing.
    QMD_ROW(Music, "play",
            [](Music* music, lua_State* L) {
                const int count = lua_gettop(L);
                // With no arguments the loop count falls back to Music::kDefaultLoops; for example
                // play() uses the default and play(3) passes 3.
                const int loops = count >= 1 ? ScriptArgs::numberArg(L, 1) : Music::kDefaultLoops;
                if (count >= 2) {
                    ScriptArgs::numberArg(L, 2);
                }
                music->play(loops);
                return 0;
            }),
    // stop([ms]): the duration is read only when exactly one argument is given.
    QMD_ROW(Music, "stop",
            [](Music* music, lua_State* L) {
                // stop(500) passes 500, while stop() and stop(500, 1) both use
                // Music::kDefaultFadeMs, because any count other than one ignores the arguments.
                music->stop(lua_gettop(L) == 1 ? ScriptArgs::numberArg(L, 1)
                                               : Music::kDefaultFadeMs);
                return 0;
            }),
    QMD_ROW(Music, "free", call<Music, &Music::free>),
    QMD_ROW(Music, "pause", call<Music, &Music::pause>),
    QMD_ROW(Music, "resume", call<Music, &Music::resume>),
    QMD_METHODS_END(Music),
};

const MethodEntry<Sound> kSoundRows[] = {
    QMD_ROW(Sound, "load", load<Sound>),
    QMD_ROW(Sound, "play",
            [](Sound* sound, lua_State* L) {
                // Without an argument the sound plays with 0; play(2) passes 2 through numberArg.
                sound->play(lua_gettop(L) >= 1 ? ScriptArgs::numberArg(L, 1) : 0);
                return 0;
            }),
    QMD_ROW(Sound, "free", call<Sound, &Sound::free>),
    QMD_ROW(Sound, "pause", call<Sound, &Sound::pause>),
    QMD_ROW(Sound, "resume", call<Sound, &Sound::resume>),
    QMD_ROW(Sound, "fadeOut",
            [](Sound* sound, lua_State* L) {
                // Argument 1 is always read; unlike Music's stop there is no default.
                sound->fadeOut(ScriptArgs::numberArg(L, 1));
                return 0;
            }),
    QMD_METHODS_END(Sound),
};

}  // namespace

const char ScriptClass<Music>::kScriptName[] = "Music";

Music* ScriptClass<Music>::construct(lua_State*) {
    // nothrow new yields null instead of throwing when allocation fails; script arguments play no
    // part in construction.
    return new (std::nothrow) Music();
}

// The list of method tables ends at nullptr, and Music has one table, so only the rows of
// kMusicRows are bound.
const MethodEntry<Music>* const ScriptClass<Music>::kMethods[] = {kMusicRows, nullptr};

const char ScriptClass<Sound>::kScriptName[] = "Sound";

Sound* ScriptClass<Sound>::construct(lua_State*) {
    return new (std::nothrow) Sound();
}

const MethodEntry<Sound>* const ScriptClass<Sound>::kMethods[] = {kSoundRows, nullptr};
