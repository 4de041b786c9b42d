#include "audio/Music.h"

#include <climits>

#include "audio/AudioHeaderCheck.h"
#include "audio/AudioPath.h"

namespace {
// Shorter files hold no music header; SDL_mixer's type detection would also leave the
// file open when it cannot read one.
constexpr long long kShortestMusicFile = 12;
}  // namespace

Music::~Music() {
    if (mMusic == nullptr) {
        return;
    }
    if (mMusic == sStarted && Mix_PlayingMusic()) {
        // Still on the stream (perhaps paused): keep it until something replaces or halts it.
        releaseAbandoned();
        sAbandoned = mMusic;
    } else {
        release(mMusic);
    }
}

bool Music::load(const char* name) {
    if (name == nullptr) {
        return false;
    }
    if (mMusic != nullptr) {
        Mix_FadeOutMusic(0);
        Mix_HaltMusic();
        release(mMusic);
        mMusic = nullptr;
    }
    releaseAbandoned();
    char path[kPathSize];
    int rate = 0;  // stays 0 without an open device: no WAV or AIFF music then
    Mix_QuerySpec(&rate, nullptr, nullptr);
    if (!makeAudioPath(path, name, kShortestMusicFile, LLONG_MAX) ||
        AudioHeaderCheck::checkFile(path, rate) == AudioHeaderCheck::Verdict::kRefused) {
        return false;
    }
    mMusic = Mix_LoadMUS(path);
    return mMusic != nullptr;
}

void Music::play(int loops) {
    if (mMusic == nullptr) {
        return;
    }
    // Starting music waits until a fading music has faded out, which a paused stream never
    // does; such music would end in silence anyway.
    if (Mix_PausedMusic() && Mix_FadingMusic() == MIX_FADING_OUT) {
        Mix_HaltMusic();
    }
    Mix_PlayMusic(mMusic, loops);
    sStarted = mMusic;
    releaseAbandoned();
}

void Music::stop(int ms) {
    if (mMusic == nullptr) {
        return;
    }
    Mix_FadeOutMusic(ms);
    releaseAbandoned();
}

void Music::free() {
    if (mMusic == nullptr) {
        return;
    }
    Mix_HaltMusic();
    release(mMusic);
    mMusic = nullptr;
    releaseAbandoned();
}

void Music::pause() {
    if (mMusic != nullptr) {
        Mix_PauseMusic();
    }
}

void Music::resume() {
    if (mMusic != nullptr) {
        Mix_ResumeMusic();
    }
}

void Music::release(Mix_Music* music) {
    if (music == sStarted) {
        sStarted = nullptr;
    }
    Mix_FreeMusic(music);
}

void Music::releaseAbandoned() {
    if (sAbandoned == nullptr || (sAbandoned == sStarted && Mix_PlayingMusic())) {
        return;
    }
    Mix_Music* music = sAbandoned;
    sAbandoned = nullptr;
    release(music);
}
