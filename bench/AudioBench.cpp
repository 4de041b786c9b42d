// Starting a loaded sound effect, Sound::play, against a bare Mix_PlayChannelTimed of the same
// sample: the object may add next to nothing to SDL_mixer's own call.
//
// Both run on the dummy audio driver with the device paused, so that the mixing thread does
// not compete for the mixer lock, and both play a batch of sounds into 16 free channels; the
// channels are halted between batches with the timers stopped. Stopping and restarting the
// timers costs the same in both (about a fifth of a batch here), so the printed ratio
// understates the difference a little.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "SdlTestSupport.h"
#include "SoundFiles.h"
#include "TempAppDir.h"
#include "audio/Sound.h"
#include "platform/AppPaths.h"

namespace {

constexpr int kChannels = 16;

// The mixer opened on the dummy driver, its device paused, and a 200 ms 16-bit stereo WAV
// tone, "tone.wav", in a temporary application directory.
class AudioSetup {
  public:
    AudioSetup() {
        mDir.write("tone.wav", wavTone(200));
        mOpen = startAudio() && Mix_OpenAudio(kToneRate, AUDIO_S16LSB, 2, 1024) == 0 &&
                Mix_AllocateChannels(kChannels) == kChannels;
        SDL_PauseAudio(1);
    }
    ~AudioSetup() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioSetup(const AudioSetup&) = delete;
    AudioSetup& operator=(const AudioSetup&) = delete;

    bool open() const { return mOpen; }

  private:
    TempAppDir mDir;
    bool mOpen = false;
};

void haltBetweenBatches(benchmark::State& state) {
    state.PauseTiming();
    Mix_HaltChannel(-1);
    state.ResumeTiming();
}

void playBaseline(benchmark::State& state) {
    AudioSetup setup;
    char path[kPathSize];
    Mix_Chunk* chunk = setup.open() && makeDataPath(path, "tone.wav") ? Mix_LoadWAV(path) : nullptr;
    if (chunk == nullptr) {
        state.SkipWithError("no mixer or no sample");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kChannels; ++i) {
            benchmark::DoNotOptimize(Mix_PlayChannelTimed(-1, chunk, 0, 0));
        }
        haltBetweenBatches(state);
    }
    if (Mix_Playing(-1) != 0) {
        state.SkipWithError("channels still playing");
    }
    Mix_FreeChunk(chunk);
}

void playSubject(benchmark::State& state) {
    AudioSetup setup;
    Sound sound;
    if (!setup.open() || !sound.load("tone.wav")) {
        state.SkipWithError("no mixer or no sample");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kChannels; ++i) {
            sound.play(0);
            benchmark::DoNotOptimize(sound.channel());
        }
        haltBetweenBatches(state);
    }
    if (sound.channel() != kChannels - 1) {
        state.SkipWithError("a play found no channel");
    }
}

}  // namespace

BENCHMARK(playBaseline)->Name("SoundPlay16/baseline");
BENCHMARK(playSubject)->Name("SoundPlay16/subject");
