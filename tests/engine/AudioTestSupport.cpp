/*
 * Helpers behind the audio tests: a polling wait on SDL's millisecond ticks, a post-mix hook that
 * counts mixed bytes only while music plays, and the fixture that opens the mixer in signed 16-bit
 * stereo and closes it along with SDL's audio.
 */
#include "AudioTestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "EnvGuard.h"
#include "SdlTestSupport.h"

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    Uint32 start = SDL_GetTicks();
    while (!condition()) {
        // Unsigned subtraction stays right across a tick wraparound.
        if (SDL_GetTicks() - start >= static_cast<Uint32>(timeoutMs)) {
            return false;
        }
        SDL_Delay(10);
    }
    return true;
}

MusicMixTime::MusicMixTime() {
    Mix_SetPostMix(count, this);
}

MusicMixTime::~MusicMixTime() {
    Mix_SetPostMix(nullptr, nullptr);  // the mixer holds its lock: no call is under way after
}

int MusicMixTime::ms() const {
    // Four bytes per frame: 88200 bytes at 22050 Hz make 1000 ms.
    return static_cast<int>(mBytes * 1000 / (kToneRate * 4));  // signed 16-bit stereo
}

void MusicMixTime::count(void* self, Uint8*, int length) {
    if (Mix_PlayingMusic()) {
        static_cast<MusicMixTime*>(self)->mBytes += length;
    }
}

int openMixerWithoutDriver() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
    return Mix_OpenAudio(kToneRate, AUDIO_S16LSB, 2, 512);
}

void AudioTest::SetUp() {
    ASSERT_TRUE(startAudio()) << SDL_GetError();
    if (openMixer()) {
        ASSERT_EQ(Mix_OpenAudio(kToneRate, AUDIO_S16LSB, 2, 512), 0) << Mix_GetError();
        // Mix_AllocateChannels(-1) only queries the channel count.
        ASSERT_EQ(Mix_AllocateChannels(-1), 8);
    }
}

void AudioTest::TearDown() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
