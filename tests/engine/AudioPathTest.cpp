// The path rule of both audio classes, Music and Sound: a file loads while its full path (the
// application directory, "/" and the name) has at most 255 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AudioTestSupport.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "platform/AppPaths.h"

namespace {

template <class Audio>
class AudioPathTest : public AudioTest {};

using AudioClasses = ::testing::Types<Music, Sound>;
TYPED_TEST_SUITE(AudioPathTest, AudioClasses);

TYPED_TEST(AudioPathTest, FullPathsUpTo255CharactersLoad) {
    const std::size_t room = 255 - std::strlen(gAppDir) - 1;
    const std::string fits = std::string(room - 4, 'a') + ".wav";
    const std::string tooLong = std::string(room - 3, 'a') + ".wav";
    this->write(fits, wavTone(50));
    this->write(tooLong, wavTone(50));
    TypeParam audio;
    EXPECT_TRUE(audio.load(fits.c_str()));
    EXPECT_FALSE(audio.load(tooLong.c_str()));
}

}  // namespace
