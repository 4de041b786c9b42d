#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "SoundFiles.h"
#include "TempAppDir.h"

// How long a test waits at most for the mixer to get somewhere (a sound to end, a fade to
// finish): ample for a machine slowed down by sanitizers and other work. A passing test waits
// only as long as the sound takes.
constexpr int kMixerPatienceMs = 30000;

// Polls the condition every 10 ms until it holds or timeoutMs have passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kMixerPatienceMs);

// Holds the mixing thread off while it lives (SDL_LockAudio): a fade a test starts within it
// is still in its first step when the test checks it there, however late the test's thread
// runs. Nothing that waits for the mixer (freeing playing music) may be called within it.
class AudioLock {
  public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// The sound the mixer has mixed while the music stream played, in milliseconds, counted by a
// post-mix hook while the object lives: mixer time, which a slow or loaded machine stretches
// in real time but never shortens, so that a test measures a fade without a clock. Reset it
// within an AudioLock together with what starts the measured span.
class MusicMixTime {
  public:
    MusicMixTime();
    ~MusicMixTime();
    MusicMixTime(const MusicMixTime&) = delete;
    MusicMixTime& operator=(const MusicMixTime&) = delete;

    void reset() { mBytes = 0; }
    int ms() const;

  private:
    static void count(void* self, Uint8* stream, int length);

    std::atomic<long> mBytes{0};
};

// Tries to open the mixer with an audio driver that does not exist: Mix_OpenAudio's result.
int openMixerWithoutDriver();

// A temporary application directory (gAppDir while the test runs) and SDL's audio on the
// dummy driver: the mixer opened at 22050 Hz, signed 16-bit stereo, 8 channels, unless the
// test asks for no device.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Whether SetUp opens the mixer.
    virtual bool openMixer() const { return true; }
    void write(const std::string& name, const std::string& data) const { mDir.write(name, data); }

    TempAppDir mDir;
};
