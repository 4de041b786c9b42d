/*
 * Checks the Music wrapper against SDL_mixer's single music stream. Each test loads tone files
 * that the AudioTest fixture writes into its temporary directory, drives load, play, pause,
 * resume, stop and free, and reads the stream's state back through Mix_PlayingMusic,
 * Mix_PausedMusic and Mix_FadingMusic. The tests expect several Music objects to share that one
 * stream, so a call on one object can act on music another object started, while an object holding
 * nothing leaves the stream alone. They also cover unreadable files, fade lengths measured with
 * MusicMixTime under AudioLock, destroyed objects whose music stays on the stream, and calls made
 * with the device closed or never opened.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "audio/Music.h"

namespace {

// Kept as named predicates so that waitFor can poll the stream until it reaches the state.
bool musicPlaying() {
    return Mix_PlayingMusic() != 0;
}

bool musicStopped() {
    return Mix_PlayingMusic() == 0;
}

// long.wav outlasts every step that expects the stream still to be playing, and short.wav (50 ms)
// ends on its own so that waitFor can see the stream stop.
class MusicTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        write("long.wav", wavTone(3000));
        write("short.wav", wavTone(50));
    }
};

TEST_F(MusicTest, LoadsWavAiffAndOggVorbisAndPlaysThem) {
    const std::string ogg = oggTone(300);
    // oggTone returns an empty string when it cannot encode, which the message puts down to a
    // missing oggenc; the test stops here instead of writing an empty file.
    ASSERT_FALSE(ogg.empty()) << "oggenc (vorbis-tools) is needed";
    write("tone.ogg", ogg);
    write("tone.aiff", aiffTone(300));
    // Each format goes through the same cycle with a fresh Music, so a format that loads but does
    // not start, or does not stop on free, fails under its own trace name.
    for (const char* name : {"long.wav", "tone.aiff", "tone.ogg"}) {
        SCOPED_TRACE(name);
        Music music;
        ASSERT_TRUE(music.load(name)) << Mix_GetError();
        EXPECT_TRUE(music.isLoaded());
        music.play(-1);
        EXPECT_TRUE(musicPlaying());
        EXPECT_FALSE(Mix_PausedMusic());
        // free is expected to halt the stream this object put music on, not only to release the
        // music.
        music.free();
        EXPECT_TRUE(musicStopped());
    }
}

TEST_F(MusicTest, FilesItCannotReadLeaveItEmpty) {
    const std::string wav = wavTone(300);
    const std::string ogg = oggTone(300);
    ASSERT_FALSE(ogg.empty());
    std::string garbage;
    // A fixed seed keeps the 4000 random bytes the same on every run, so a failure can be
    // repeated.
    std::srand(7);
    for (int i = 0; i < 4000; ++i) {
        garbage += static_cast<char>(std::rand() & 0xFF);
    }
    write("empty", "");
    write("tiny", "RIF");
    write("garbage", garbage);
    write("garbage.ogg", garbage);
    write("garbage.wav", garbage);
    // The first 30 bytes of a WAV and the first 40 of an Ogg file: a start that looks right with
    // nothing behind it.
    write("header.wav", wav.substr(0, 30));
    write("header.ogg", ogg.substr(0, 40));
    write("tone.voc", vocTone(300));  // a sample format, not a music format
    // A directory and a 300-character name test paths that fail to open, rather than file content.
    std::filesystem::create_directory(mDir.path("folder"));
    const std::string longName(300, 'n');
    for (const std::string& name :
         {std::string("missing.ogg"), std::string("empty"), std::string("tiny"),
          std::string("garbage"), std::string("garbage.ogg"), std::string("garbage.wav"),
          std::string("header.wav"), std::string("header.ogg"), std::string("tone.voc"),
          std::string("folder"), longName}) {
        // Only the first 20 characters, so that the long name does not flood the trace.
        SCOPED_TRACE(name.substr(0, 20));
        Music music;
        EXPECT_FALSE(music.load(name.c_str()));
        EXPECT_FALSE(music.isLoaded());
        // play on an object whose load failed must not start anything on the stream.
        music.play();
        EXPECT_TRUE(musicStopped());
    }
}

TEST_F(MusicTest, OggVorbisCutInItsDataPlaysWhatItHoldsAndWavIsRefused) {
    const std::string ogg = oggTone(4000);
    ASSERT_FALSE(ogg.empty());
    write("cut.ogg", ogg.substr(0, ogg.size() * 3 / 4));  // the headers come first
    // SDL_mixer's WAV stream would never reach the end of the data its header announces and
    // play on past the end of the file for ever.
    const std::string wav = wavTone(1000);
    write("cut.wav", wav.substr(0, wav.size() / 2));
    Music music;
    // play(1) followed by stop(0) checks that the cut Ogg file starts and halts at once, without
    // waiting for its data to run out.
    ASSERT_TRUE(music.load("cut.ogg"));
    music.play(1);
    EXPECT_TRUE(musicPlaying());
    music.stop(0);
    EXPECT_TRUE(musicStopped());
    EXPECT_FALSE(music.load("cut.wav"));
    EXPECT_FALSE(music.isLoaded());
}

// A failed load on an object that holds music is expected to halt and release the old music first,
// so neither the stream nor a later play keeps the old tone.
TEST_F(MusicTest, FailedLoadHasAlreadyReleasedTheMusic) {
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    music.play();
    EXPECT_FALSE(music.load("missing.wav"));
    EXPECT_FALSE(music.isLoaded());
    EXPECT_TRUE(musicStopped());
    music.play();
    EXPECT_TRUE(musicStopped());
}

TEST_F(MusicTest, PlayRepeatsByDefaultAndForEverWithMinusOne) {
    Music music;
    ASSERT_TRUE(music.load("short.wav"));
    music.play(1);
    EXPECT_TRUE(musicPlaying());
    // With one loop the 50 ms tone ends by itself, unlike the default count and -1 below.
    EXPECT_TRUE(waitFor(musicStopped)) << "one play of 50 ms";
    for (int loops : {Music::kDefaultLoops, -1}) {
        SCOPED_TRACE(loops);
        if (loops == Music::kDefaultLoops) {
            music.play();
        } else {
            music.play(loops);
        }
        // 400 ms is eight times the tone's 50 ms, so a stream still playing shows that the tone
        // repeats, not that it is merely slow to end.
        SDL_Delay(400);
        EXPECT_TRUE(musicPlaying());
    }
    // kDefaultLoops is a large finite count, so play() without an argument repeats for a long time
    // without being endless.
    EXPECT_EQ(Music::kDefaultLoops, 9999);
}

TEST_F(MusicTest, StopFadesOverHalfASecondByDefault) {
    EXPECT_EQ(Music::kDefaultFadeMs, 500);
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    // The stop, the fade check and the reset all happen while the AudioLock is held, so the mixed
    // time is counted from the start of the fade.
    MusicMixTime mixed;
    for (int ms : {Music::kDefaultFadeMs, 100}) {
        SCOPED_TRACE(ms);
        music.play();
        {
            AudioLock lock;
            if (ms == Music::kDefaultFadeMs) {
                music.stop();
            } else {
                music.stop(ms);
            }
            EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
            mixed.reset();
        }
        EXPECT_TRUE(waitFor(musicStopped));
        // The mixer fades in steps of one buffer (512 frames, 23 ms).
        EXPECT_GE(mixed.ms(), ms - 25);
        // One buffer of 512 frames is about 23 ms, so the fade may end up to a buffer early or two
        // buffers late: for 500 ms the test accepts 475 to 550.
        EXPECT_LE(mixed.ms(), ms + 50);
    }
}

// A fade time of zero or below is expected to halt the stream within the same call, leaving no
// fade to wait for.
TEST_F(MusicTest, StopWithZeroOrLessHaltsAtOnce) {
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    for (int ms : {0, -20}) {
        SCOPED_TRACE(ms);
        music.play();
        music.stop(ms);
        EXPECT_TRUE(musicStopped());
    }
}

TEST_F(MusicTest, TwoMusicsShareTheOneStream) {
    Music first;
    Music second;
    ASSERT_TRUE(first.load("long.wav"));
    ASSERT_TRUE(second.load("short.wav"));
    first.play(-1);
    second.play(1);
    // Only the short music plays now: the stream ends with it.
    EXPECT_TRUE(waitFor(musicStopped));

    second.play(-1);
    // second's play replaced the stream's music, yet pause and resume on first act on it, because
    // both objects drive the one stream.
    first.pause();
    EXPECT_TRUE(Mix_PausedMusic());
    first.resume();
    EXPECT_FALSE(Mix_PausedMusic());
    first.stop(0);
    EXPECT_TRUE(musicStopped());
}

// empty holds no music, so its play, pause, stop and free must not touch the stream that playing
// started.
TEST_F(MusicTest, AnEmptyMusicLeavesTheStreamAlone) {
    Music playing;
    Music empty;
    ASSERT_TRUE(playing.load("long.wav"));
    playing.play();
    empty.play();
    empty.pause();
    EXPECT_FALSE(Mix_PausedMusic());
    empty.stop(0);
    empty.free();
    EXPECT_TRUE(musicPlaying());
}

// The second free finds nothing to release and must neither fail nor start anything.
TEST_F(MusicTest, FreeHaltsTheStreamAndTwiceIsHarmless) {
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    music.play();
    music.free();
    EXPECT_FALSE(music.isLoaded());
    EXPECT_TRUE(musicStopped());
    music.free();
    music.play();
    EXPECT_TRUE(musicStopped());
}

TEST_F(MusicTest, LoadWhilePlayingHaltsTheStream) {
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    music.play();
    EXPECT_FALSE(music.load(nullptr));  // a script's nil: nothing is released
    EXPECT_TRUE(music.isLoaded());
    EXPECT_TRUE(musicPlaying());
    // Loading over a playing object halts the stream before the music is replaced; the new music
    // starts only on play.
    EXPECT_TRUE(music.load("short.wav"));
    EXPECT_TRUE(musicStopped());
    music.play(-1);
    EXPECT_TRUE(musicPlaying());
}

TEST_F(MusicTest, DestroyedMusicKeepsPlayingUntilReplaced) {
    {
        Music music;
        ASSERT_TRUE(music.load("long.wav"));
        // play(-1) keeps the long tone on the stream after the object that started it is gone.
        music.play(-1);
    }
    EXPECT_TRUE(musicPlaying());
    Music next;
    ASSERT_TRUE(next.load("short.wav"));  // an empty Music's load leaves the stream alone
    EXPECT_TRUE(musicPlaying());
    next.pause();
    EXPECT_TRUE(Mix_PausedMusic());
    next.resume();
    // Playing next replaces the music left behind; its single 50 ms play ending shows the long
    // tone is gone.
    next.play(1);
    EXPECT_TRUE(waitFor(musicStopped)) << "the short music replaced the long one";

    {
        Music music;
        ASSERT_TRUE(music.load("long.wav"));
        music.play(-1);
        music.pause();
    }
    // The object was destroyed while paused and the stream stays paused; resume through next
    // continues that stream.
    EXPECT_TRUE(Mix_PausedMusic());
    next.resume();
    EXPECT_TRUE(musicPlaying());
    next.stop(0);
    EXPECT_TRUE(musicStopped());
    // Releases the destroyed object's music now that it is off the stream.
    next.free();
}

// The object goes out of scope with its music stopped and off the stream, so its destructor is
// expected to release that music.
TEST_F(MusicTest, DestroyedIdleMusicIsReleased) {
    // The sanitizer build reports the music as leaked if it were kept.
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    music.play();
    music.stop(0);
}

// A fade-out started on a paused stream is expected to be cleared by the next play, which must
// unpause the stream and leave no fade behind.
TEST_F(MusicTest, PlayAfterAFadeOutOnAPausedStreamReturns) {
    Music first;
    Music second;
    ASSERT_TRUE(first.load("long.wav"));
    ASSERT_TRUE(second.load("long.wav"));
    first.play(-1);
    first.pause();
    first.stop(500);  // a paused stream never gets to the end of its fade
    second.play(-1);
    EXPECT_TRUE(musicPlaying());
    EXPECT_FALSE(Mix_PausedMusic());
    EXPECT_NE(Mix_FadingMusic(), MIX_FADING_OUT);
}

// After Mix_CloseAudio every call must return without crashing, and the stream reports stopped
// whatever the load did.
TEST_F(MusicTest, CallsAfterTheDeviceClosedAreHarmless) {
    Music music;
    ASSERT_TRUE(music.load("long.wav"));
    music.play();
    Mix_CloseAudio();
    music.play();
    music.pause();
    music.resume();
    music.stop();
    music.stop(0);
    music.load("long.wav");  // loads only if WAV music was set up for the closed device
    music.play();
    EXPECT_TRUE(musicStopped());
    music.free();
}

// Overrides openMixer to return false, for tests run with no mixer opened by the fixture.
class MusicWithoutDeviceTest : public MusicTest {
  protected:
    bool openMixer() const override { return false; }
};

TEST_F(MusicWithoutDeviceTest, OggLoadsAndNothingPlays) {
    const std::string ogg = oggTone(300);
    ASSERT_FALSE(ogg.empty());
    write("tone.ogg", ogg);
    // Whether a WAV file loads depends on whether the process had opened the device before.
    Music wav;
    // The load's result is not checked; the test checks only that play starts nothing.
    wav.load("long.wav");
    wav.play();
    EXPECT_TRUE(musicStopped());
    Music music;
    // Ogg is expected to load without an open device, yet play must still leave the stream
    // stopped.
    EXPECT_TRUE(music.load("tone.ogg"));
    music.play();
    EXPECT_TRUE(musicStopped());
    music.pause();
    music.resume();
    music.stop();
    music.stop(0);
    music.free();
    EXPECT_FALSE(music.isLoaded());
}

TEST_F(MusicWithoutDeviceTest, AFailedOpenLeavesLoadAndPlayHarmless) {
    // openMixerWithoutDriver returns -1, a failed open; load and play after it must neither crash
    // nor start the stream.
    EXPECT_EQ(openMixerWithoutDriver(), -1);
    Music music;
    music.load("long.wav");
    music.play();
    EXPECT_TRUE(musicStopped());
    music.stop(0);
}

}  // namespace
