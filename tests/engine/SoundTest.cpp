/*
 * Tests Sound, a sample player over SDL_mixer, using tones the AudioTest fixture generates and
 * writes to a temporary directory. A Sound remembers the channel of its last successful play, and
 * pause, resume and fadeOut act on that channel. Before any successful play the channel is -1:
 * pause, resume and a repeated load then act on every channel, while fadeOut does nothing. Loading
 * again, freeing or destroying a Sound releases its sample. Failed reads, cut files, a closed or
 * unopened device and a channel count shrunk below the remembered channel must all leave the mixer
 * undisturbed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "audio/Sound.h"

namespace {

// A long and a short tone; the short one ends quickly, so tests can wait for its channel to become
// free again.
class SoundTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        write("long.wav", wavTone(2000));
        write("short.wav", wavTone(50));
    }

    // A Sound with long.wav loaded and looping for ever.
    void startLooping(Sound& sound) {
        ASSERT_TRUE(sound.load("long.wav"));
        sound.play(-1);
        // -1 would mean no channel was free.
        ASSERT_NE(sound.channel(), -1);
    }
};

// Each format plays on channel 0, the first free one, and free() stops that channel.
TEST_F(SoundTest, LoadsWavAiffVocAndOggVorbisAndPlaysThem) {
    const std::string ogg = oggTone(300);
    // oggTone returns an empty string when the encoder is unavailable.
    ASSERT_FALSE(ogg.empty()) << "oggenc (vorbis-tools) is needed";
    write("tone.ogg", ogg);
    write("tone.aiff", aiffTone(300));
    write("tone.voc", vocTone(300));
    for (const char* name : {"long.wav", "tone.aiff", "tone.voc", "tone.ogg"}) {
        SCOPED_TRACE(name);
        Sound sound;
        ASSERT_TRUE(sound.load(name)) << Mix_GetError();
        EXPECT_TRUE(sound.isLoaded());
        EXPECT_EQ(sound.channel(), -1);
        sound.play();
        ASSERT_EQ(sound.channel(), 0);
        EXPECT_TRUE(Mix_Playing(0));
        sound.free();
        EXPECT_FALSE(Mix_Playing(0));
    }
}

TEST_F(SoundTest, FilesItCannotReadLeaveItEmpty) {
    const std::string wav = wavTone(300);
    const std::string ogg = oggTone(300);
    ASSERT_FALSE(ogg.empty());
    std::string garbage;
    // A fixed seed makes the garbage bytes the same on every run.
    std::srand(11);
    for (int i = 0; i < 4000; ++i) {
        garbage += static_cast<char>(std::rand() & 0xFF);
    }
    write("empty.wav", "");
    write("garbage", garbage);
    write("garbage.wav", garbage);
    write("header.wav", wav.substr(0, 30));
    write("header.ogg", ogg.substr(0, 40));
    write("song.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\140", 14));  // not a sample format
    std::filesystem::create_directory(mDir.path("folder"));
    // A 300-character name must also fail to load; the trace below keeps only its first 20
    // characters.
    const std::string longName(300, 's');
    for (const std::string& name :
         {std::string("missing.wav"), std::string("empty.wav"), std::string("garbage"),
          std::string("garbage.wav"), std::string("header.wav"), std::string("header.ogg"),
          std::string("song.mid"), std::string("folder"), longName}) {
        SCOPED_TRACE(name.substr(0, 20));
        Sound sound;
        EXPECT_FALSE(sound.load(name.c_str()));
        EXPECT_FALSE(sound.isLoaded());
        sound.play();
        EXPECT_EQ(sound.channel(), -1);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(SoundTest, FilesCutInTheirDataDoNotLoad) {
    const std::string ogg = oggTone(4000);
    ASSERT_FALSE(ogg.empty());
    write("cut.ogg", ogg.substr(0, ogg.size() * 3 / 4));  // decodes to no sound at all
    // The loader would fill the missing samples of the VOC file with whatever memory held.
    write("cut.voc", vocTone(1000).substr(0, 5000));
    const std::string wav = wavTone(1000);
    write("cut.wav", wav.substr(0, wav.size() / 2));
    for (const char* name : {"cut.ogg", "cut.voc", "cut.wav"}) {
        SCOPED_TRACE(name);
        Sound sound;
        EXPECT_FALSE(sound.load(name));
        EXPECT_FALSE(sound.isLoaded());
        sound.play();
        EXPECT_EQ(sound.channel(), -1);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

// play() with no argument plays once, so channel 0 becomes free again; play(-1) loops, so the
// channel is still busy after 300 ms.
TEST_F(SoundTest, PlaysOnceByDefaultAndForEverWithMinusOne) {
    Sound sound;
    ASSERT_TRUE(sound.load("short.wav"));
    sound.play();
    const int once = sound.channel();
    ASSERT_EQ(once, 0);
    EXPECT_TRUE(waitFor([] { return Mix_Playing(0) == 0; }));
    sound.play(-1);
    ASSERT_EQ(sound.channel(), 0);
    SDL_Delay(300);
    EXPECT_TRUE(Mix_Playing(0));
}

// A second play of a looping Sound takes the next free channel, and channel() reports only the
// latest one.
TEST_F(SoundTest, EachPlayTakesTheFirstFreeChannel) {
    Sound sound;
    startLooping(sound);
    EXPECT_EQ(sound.channel(), 0);
    sound.play(-1);
    EXPECT_EQ(sound.channel(), 1);
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_TRUE(Mix_Playing(1));
}

// Pausing the second Sound affects only its channel 1, not the other Sound's channel 0.
TEST_F(SoundTest, PauseAndResumeActOnTheRememberedChannel) {
    Sound sound;
    Sound other;
    startLooping(other);
    startLooping(sound);
    ASSERT_EQ(sound.channel(), 1);
    sound.pause();
    EXPECT_TRUE(Mix_Paused(1));
    EXPECT_FALSE(Mix_Paused(0));
    sound.resume();
    EXPECT_FALSE(Mix_Paused(1));
}

// Channel 0 now plays the other Sound's sample, yet pause, resume and fadeOut from the first Sound
// still act on channel 0.
TEST_F(SoundTest, TheRememberedChannelMayPlayAnotherSample) {
    Sound sound;
    ASSERT_TRUE(sound.load("short.wav"));
    sound.play();
    ASSERT_EQ(sound.channel(), 0);
    ASSERT_TRUE(waitFor([] { return Mix_Playing(0) == 0; }));
    Sound other;
    startLooping(other);
    ASSERT_EQ(other.channel(), 0);
    sound.pause();
    EXPECT_TRUE(Mix_Paused(0));
    sound.resume();
    AudioLock lock;  // the fade stays in its first step until the test ends
    sound.fadeOut(100);
    EXPECT_EQ(Mix_FadingChannel(0), MIX_FADING_OUT);
}

// With two channels both looping, the third play finds none and channel() stays -1. fadeOut then
// touches nothing, while pause and resume act on every channel.
TEST_F(SoundTest, WithoutAFreeChannelPauseAndResumeActOnEveryChannel) {
    Mix_AllocateChannels(2);
    Sound first;
    Sound second;
    startLooping(first);
    startLooping(second);
    Sound third;
    ASSERT_TRUE(third.load("short.wav"));
    third.play();
    EXPECT_EQ(third.channel(), -1);
    {
        // The lock keeps the mixer from moving the fade state between the call and the checks.
        AudioLock lock;
        third.fadeOut(100);
        EXPECT_EQ(Mix_FadingChannel(0), MIX_NO_FADING);
        EXPECT_EQ(Mix_FadingChannel(1), MIX_NO_FADING);
    }
    third.pause();
    EXPECT_TRUE(Mix_Paused(0));
    EXPECT_TRUE(Mix_Paused(1));
    third.resume();
    EXPECT_FALSE(Mix_Paused(0));
    EXPECT_FALSE(Mix_Paused(1));
}

// fadeOut on a Sound without a channel, whether loaded or empty, must not fade channel 0, which
// belongs to another Sound.
TEST_F(SoundTest, FadeOutOnANeverPlayedSoundDoesNothing) {
    Sound playing;
    startLooping(playing);
    Sound idle;
    ASSERT_TRUE(idle.load("short.wav"));
    idle.fadeOut(300);
    EXPECT_EQ(Mix_FadingChannel(0), MIX_NO_FADING);
    EXPECT_TRUE(Mix_Playing(0));
    Sound empty;
    empty.fadeOut(300);
    EXPECT_EQ(Mix_FadingChannel(0), MIX_NO_FADING);
}

// A positive time fades the channel. Zero or a negative time halts it at once.
TEST_F(SoundTest, FadeOutFadesTheChannelAndZeroOrLessHaltsIt) {
    Sound sound;
    startLooping(sound);
    {
        AudioLock lock;
        sound.fadeOut(100);
        EXPECT_EQ(Mix_FadingChannel(0), MIX_FADING_OUT);
    }
    EXPECT_TRUE(waitFor([] { return Mix_Playing(0) == 0; }));
    for (int ms : {0, -5}) {
        SCOPED_TRACE(ms);
        sound.play(-1);
        ASSERT_EQ(sound.channel(), 0);
        sound.fadeOut(ms);
        EXPECT_FALSE(Mix_Playing(0));
    }
    // The channel is free and at full volume again.
    sound.play(-1);
    EXPECT_EQ(sound.channel(), 0);
    // Mix_Volume with -1 only reads the volume, so this checks that halting a fade left the
    // channel at full volume.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

// The second load happens on a Sound whose channel is -1, so it pauses channels 0 and 1.
// Mix_Playing still counts paused channels as playing.
TEST_F(SoundTest, LoadOnANeverPlayedSoundPausesEveryChannel) {
    Sound first;
    Sound second;
    startLooping(first);
    startLooping(second);
    Sound idle;
    ASSERT_TRUE(idle.load("short.wav"));
    EXPECT_TRUE(idle.load("long.wav"));
    EXPECT_EQ(idle.channel(), -1);
    EXPECT_TRUE(Mix_Paused(0));
    EXPECT_TRUE(Mix_Paused(1));
    EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(SoundTest, LoadOnAnEmptySoundPausesNothing) {
    Sound playing;
    startLooping(playing);
    Sound empty;
    EXPECT_TRUE(empty.load("short.wav"));
    EXPECT_FALSE(Mix_Paused(0));
}

// Loading nullptr fails before anything is released. A later successful load halts channel 1 but
// keeps it as the remembered channel, and the next play takes channel 1 again because channel 0 is
// busy.
TEST_F(SoundTest, LoadWhilePlayingStopsTheSampleAndKeepsTheChannel) {
    Sound other;
    startLooping(other);
    Sound sound;
    startLooping(sound);
    ASSERT_EQ(sound.channel(), 1);
    EXPECT_FALSE(sound.load(nullptr));  // a script's nil: nothing is paused or released
    EXPECT_TRUE(sound.isLoaded());
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_FALSE(Mix_Paused(1));
    EXPECT_TRUE(sound.load("short.wav"));
    EXPECT_EQ(sound.channel(), 1);
    EXPECT_FALSE(Mix_Playing(1));
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_FALSE(Mix_Paused(0));
    sound.play(-1);
    EXPECT_EQ(sound.channel(), 1);
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_FALSE(Mix_Paused(1));
}

// The failed load has already halted channel 0 and freed the sample, so play() does nothing and
// leaves the channel at 0.
TEST_F(SoundTest, FailedLoadHasAlreadyReleasedTheSample) {
    Sound sound;
    startLooping(sound);
    EXPECT_FALSE(sound.load("missing.wav"));
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_FALSE(Mix_Playing(0));
    sound.play();
    EXPECT_EQ(sound.channel(), 0);  // unchanged: nothing played
    EXPECT_FALSE(Mix_Playing(0));
}

// The inner Sound holds channels 1 and 2; destroying it halts both, and channel 1 becomes the
// first free one again.
TEST_F(SoundTest, DestroyedWhilePlayingHaltsItsChannels) {
    Sound other;
    startLooping(other);
    {
        Sound sound;
        startLooping(sound);
        sound.play(-1);
        ASSERT_EQ(sound.channel(), 2);
    }
    EXPECT_FALSE(Mix_Playing(1));
    EXPECT_FALSE(Mix_Playing(2));
    EXPECT_TRUE(Mix_Playing(0));
    SDL_Delay(100);  // the mixer goes on with the other channel only
    EXPECT_TRUE(Mix_Playing(0));
    other.play();
    EXPECT_EQ(other.channel(), 1);
}

// After free(), the calls must not play anything, and the remembered channel stays 0.
TEST_F(SoundTest, FreeTwiceIsHarmless) {
    Sound sound;
    startLooping(sound);
    sound.free();
    EXPECT_FALSE(sound.isLoaded());
    EXPECT_FALSE(Mix_Playing(0));
    sound.free();
    sound.play();
    sound.pause();
    sound.resume();
    EXPECT_EQ(sound.channel(), 0);
    EXPECT_FALSE(Mix_Playing(0));
}

// Shrinking to two channels leaves remembered channel 5 out of range. The calls must not touch
// channels 0 and 1, and play() finds no free channel.
TEST_F(SoundTest, ARememberedChannelBeyondTheAllocatedCountIsLeftAlone) {
    Sound sound;
    Sound others[5];
    for (Sound& other : others) {
        startLooping(other);
    }
    startLooping(sound);
    ASSERT_EQ(sound.channel(), 5);
    ASSERT_EQ(Mix_AllocateChannels(2), 2);
    sound.pause();
    sound.resume();
    sound.fadeOut(100);
    sound.fadeOut(0);
    EXPECT_TRUE(sound.load("short.wav"));
    EXPECT_FALSE(Mix_Paused(0));
    EXPECT_FALSE(Mix_Paused(1));
    sound.play();
    EXPECT_EQ(sound.channel(), -1);  // both channels still loop
}

// After Mix_CloseAudio, play() takes no channel and load() fails.
TEST_F(SoundTest, CallsAfterTheDeviceClosedAreHarmless) {
    Sound sound;
    startLooping(sound);
    Mix_CloseAudio();
    sound.play();
    EXPECT_EQ(sound.channel(), -1);
    sound.pause();
    sound.resume();
    sound.fadeOut(100);
    sound.fadeOut(0);
    EXPECT_FALSE(sound.load("long.wav"));
    sound.free();
}

// openMixer returns false here. The tests below expect every load to fail and channel() to stay
// -1.
class SoundWithoutDeviceTest : public SoundTest {
  protected:
    bool openMixer() const override { return false; }
};

TEST_F(SoundWithoutDeviceTest, NothingLoadsAndEveryCallIsHarmless) {
    const std::string ogg = oggTone(300);
    ASSERT_FALSE(ogg.empty());
    write("tone.ogg", ogg);
    Sound sound;
    EXPECT_FALSE(sound.load("long.wav"));
    EXPECT_FALSE(sound.load("tone.ogg"));
    sound.play();
    sound.pause();
    sound.resume();
    sound.fadeOut(100);
    sound.free();
    EXPECT_EQ(sound.channel(), -1);
}

TEST_F(SoundWithoutDeviceTest, AFailedOpenLeavesLoadAndPlayHarmless) {
    // The open without a driver must fail with -1; Sound must then stay unloaded and take no
    // channel.
    EXPECT_EQ(openMixerWithoutDriver(), -1);
    Sound sound;
    EXPECT_FALSE(sound.load("short.wav"));
    sound.play();
    sound.pause();
    sound.fadeOut(0);
    EXPECT_EQ(sound.channel(), -1);
}

}  // namespace
