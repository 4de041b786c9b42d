#include "AudioTestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "EnvGuard.h"
#include "SdlTestSupport.h"

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    Uint32 start = SDL_GetTicks();
    while (!condition()) {
        if (SDL_GetTicks() - start >= static_cast<Uint32>(timeoutMs)) {
            return false;
        }
        SDL_Delay(10);
    }
    return true;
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
        ASSERT_EQ(Mix_AllocateChannels(-1), 8);
    }
}

void AudioTest::TearDown() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
