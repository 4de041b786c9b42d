#pragma once

#include <SDL_mixer.h>

#include "platform/ScriptLink.h"

// One sound effect: a sample played on the first free mixer channel. The channel of the last
// play is remembered, and pause, resume and fadeOut act on it even when it has since been
// taken by another sample; a play that found no channel remembers -1, and pause and resume
// then act on every channel.
//
// File names are below the application directory. Without an open audio device nothing loads
// and nothing plays. Destroying a Sound frees its sample, which halts the channels that still
// play it.
class Sound : public ScriptLink {
  public:
    Sound() = default;
    ~Sound();

    // Whether SDL_mixer has an open audio device (the mixer's calls need one).
    static bool mixerOpen();

    // Pauses the remembered channel (every channel when it is -1) and frees the current sample
    // (when there is one), then loads the file (WAV, AIFF, VOC, Ogg Vorbis). Returns whether
    // it loaded; on failure the object is empty. A file that decodes to no sound does not load,
    // nor does a WAV, AIFF or VOC file whose header AudioHeaderCheck refuses, nor a file larger
    // than 16 MiB. The remembered channel is kept. A null name changes nothing and returns
    // false.
    bool load(const char* name);
    // Plays the sample on the first free channel: -1 loops for ever, n plays n + 1 times.
    void play(int loops = 0);
    // Frees the sample (halting the channels that play it).
    void free();
    void pause();
    void resume();
    // Fades the remembered channel out over ms milliseconds (0 or less halts it); nothing
    // when the channel is -1.
    void fadeOut(int ms);

    bool isLoaded() const { return mChunk != nullptr; }
    int channel() const { return mChannel; }

  private:
    Mix_Chunk* mChunk = nullptr;
    int mChannel = -1;
};
