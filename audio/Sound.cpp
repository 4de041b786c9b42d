#include "audio/Sound.h"

#include "audio/AudioHeaderCheck.h"
#include "audio/AudioPath.h"

namespace {
// SDL_mixer decodes a sound whole and converts it to the device's format in a buffer whose
// size it works out in an int, which larger files can overflow.
constexpr long long kLargestSoundFile = 16 * 1024 * 1024;
}  // namespace

// Once the device is closed, SDL_mixer's channel calls read its freed channel table: channels
// are touched only while the device is open.
bool Sound::mixerOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

Sound::~Sound() {
    if (mChunk != nullptr) {
        Mix_FreeChunk(mChunk);
    }
}

bool Sound::load(const char* name) {
    if (name == nullptr) {
        return false;
    }
    if (mChunk != nullptr) {
        if (mixerOpen()) {
            Mix_Pause(mChannel);
        }
        Mix_FreeChunk(mChunk);
        mChunk = nullptr;
    }
    // Without an open device nothing loads.
    int rate = 0;
    char path[kPathSize];
    if (Mix_QuerySpec(&rate, nullptr, nullptr) == 0 ||
        !makeAudioPath(path, name, 0, kLargestSoundFile) ||
        AudioHeaderCheck::checkFile(path, rate) == AudioHeaderCheck::Verdict::kRefused) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) {
        return false;
    }
    mChunk = Mix_LoadWAV_RW(stream, 1);
    if (mChunk != nullptr && mChunk->alen == 0) {
        // A damaged file can decode to no sound at all, which SDL_mixer will not play.
        Mix_FreeChunk(mChunk);
        mChunk = nullptr;
    }
    return mChunk != nullptr;
}

void Sound::play(int loops) {
    if (mChunk == nullptr) {
        return;
    }
    mChannel = mixerOpen() ? Mix_PlayChannelTimed(-1, mChunk, loops, 0) : -1;
}

void Sound::free() {
    if (mChunk != nullptr) {
        Mix_FreeChunk(mChunk);
        mChunk = nullptr;
    }
}

void Sound::pause() {
    if (mChunk != nullptr && mixerOpen()) {
        Mix_Pause(mChannel);
    }
}

void Sound::resume() {
    if (mChunk != nullptr && mixerOpen()) {
        Mix_Resume(mChannel);
    }
}

void Sound::fadeOut(int ms) {
    if (mChannel == -1 || !mixerOpen()) {
        return;
    }
    if (ms > 0) {
        Mix_FadeOutChannel(mChannel, ms);
    } else {
        // A fade of less than 0 ms never ends and leaves the channel playing silently.
        Mix_HaltChannel(mChannel);
    }
}
