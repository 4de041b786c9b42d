#pragma once

#include <SDL_mixer.h>

#include "platform/ScriptLink.h"

// One piece of background music for SDL_mixer's single music stream. Every loaded Music
// drives that one stream: playing one replaces whatever music plays, and stop, pause and
// resume act on the stream whichever music is on it. Each call does nothing while this
// object holds no music.
//
// File names are below the application directory. Without an open audio device nothing
// plays: a WAV or AIFF file does not load, an Ogg Vorbis file loads but play does nothing.
//
// Destroying a Music does not stop its music: music that is still on the stream keeps
// playing until another music is started or the stream is halted, and is released then.
class Music : public ScriptLink {
  public:
    static constexpr int kDefaultLoops = 9999;
    static constexpr int kDefaultFadeMs = 500;

    Music() = default;
    ~Music();

    // Halts the stream and frees the current music (when there is one), then loads the file
    // (WAV, AIFF, Ogg Vorbis). Returns whether it loaded; on failure the object is empty. A WAV
    // or AIFF file whose header AudioHeaderCheck refuses does not load. A null name changes
    // nothing and returns false.
    bool load(const char* name);
    // Starts the music on the stream: -1 plays for ever, n plays n times (0 and 1 once).
    void play(int loops = kDefaultLoops);
    // Fades the stream out over ms milliseconds; 0 or less halts it at once.
    void stop(int ms = kDefaultFadeMs);
    // Halts the stream and frees the music.
    void free();
    void pause();
    void resume();

    bool isLoaded() const { return mMusic != nullptr; }

  private:
    static void release(Mix_Music* music);
    // Frees music left behind by a destroyed Music once it is off the stream.
    static void releaseAbandoned();

    Mix_Music* mMusic = nullptr;

    // The music a Music last put on the stream, and the one a destroyed Music left playing.
    static inline Mix_Music* sStarted = nullptr;
    static inline Mix_Music* sAbandoned = nullptr;
};
