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
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "audio/Sound.h"
#include "platform/AppPaths.h"

namespace {

constexpr int kChannels = 16;

// A 16-bit stereo WAV tone of 200 ms at 22050 Hz.
std::string toneWav() {
    const int frames = 22050 / 5;
    std::string out = "RIFF";
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(36 + frames * 4, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(22050, 4);
    put(22050 * 4, 4);
    put(4, 2);
    put(16, 2);
    out += "data";
    put(frames * 4, 4);
    for (int i = 0; i < frames; ++i) {
        auto value = static_cast<uint16_t>(8000 * std::sin(i * 0.125));
        put(value, 2);
        put(value, 2);
    }
    return out;
}

// The mixer opened on the dummy driver, its device paused, and the tone written below a
// temporary application directory.
class AudioSetup {
  public:
    AudioSetup() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        char dir[] = "/tmp/qmd-audio-bench-XXXXXX";
        if (mkdtemp(dir) != nullptr) {
            mDir = dir;
            std::ofstream(mDir + "/tone.wav", std::ios::binary) << toneWav();
        }
        mOpen = !mDir.empty() && setAppDir(mDir.c_str()) &&
                SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == 0 &&
                Mix_AllocateChannels(kChannels) == kChannels;
        SDL_PauseAudio(1);
    }
    ~AudioSetup() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::remove((mDir + "/tone.wav").c_str());
        rmdir(mDir.c_str());
    }
    AudioSetup(const AudioSetup&) = delete;
    AudioSetup& operator=(const AudioSetup&) = delete;

    bool open() const { return mOpen; }

  private:
    std::string mDir;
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
