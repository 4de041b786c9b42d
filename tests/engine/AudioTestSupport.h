#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SoundFiles.h"
#include "TempAppDir.h"

// Polls the condition every 10 ms until it holds or timeoutMs have passed.
bool waitFor(const std::function<bool()>& condition, int timeoutMs);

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
