// WAV, AIFF and VOC headers checked before SDL_mixer's loaders see them: damaged ones are
// refused (and would crash those loaders), sound ones load.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "AudioTestSupport.h"
#include "audio/AudioHeaderCheck.h"
#include "audio/Music.h"
#include "audio/Sound.h"

namespace {

using Verdict = AudioHeaderCheck::Verdict;

// AudioHeaderCheck::check takes this as the device rate in both fixture tests, so its verdicts are
// judged against the same rate the open mixer has.
constexpr int kDeviceRate = 22050;  // the rate AudioTest opens the mixer at

// Encodes the low `bytes` bytes of value, least significant first: le(300, 2) gives 0x2C, 0x01,
// and le(0x12345678, 3) drops the 0x12.
std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// The file with value written over `bytes` bytes at `at`.
std::string patched(std::string file, std::size_t at, std::uint32_t value, int bytes,
                    bool bigEndian = false) {
    // The file arrives by copy, so every shape starts from the untouched tone; reversing the
    // little-endian field gives the big-endian form AIFF uses, so patched(aiff, kAiffChannels,
    // 300, 2, true) writes 0x01, 0x2C.
    std::string field = le(value, bytes);
    if (bigEndian) {
        std::reverse(field.begin(), field.end());
    }
    // When the field lies inside the file, replace overwrites exactly `bytes` bytes and keeps the
    // length; an offset past the end makes std::string::replace throw std::out_of_range.
    return file.replace(at, field.size(), field);
}

// A Creative Voice File of these blocks and a terminator.
std::string voc(const std::string& blocks) {
    // Takes the 26-byte header of a tone with no samples and closes the given blocks with a zero
    // byte, the terminator's block type.
    return vocTone(0).substr(0, 26) + blocks + '\0';
}

std::string vocBlock(int type, const std::string& body) {
    // A block is its type byte, then the body length in three little-endian bytes, then the body:
    // vocBlock(5, hello) is 0x05, 0x05, 0x00, 0x00 and the five letters.
    return static_cast<char>(type) + le(body.size(), 3) + body;
}

// A new-format data block: rate, bits, channels, codec, reserved, then the samples.
std::string vocNewFormat(std::uint32_t rate, int bits, int channels, int frames) {
    // The body is 12 header bytes plus frames * channels * bits / 8 sample bytes of 0x10: (22050,
    // 16, 2, 200) carries 800 sample bytes, 0 channels carries none, and 12 bits over 10 mono
    // frames carries 15; the codec field is 4 for 16-bit, 0 otherwise.
    return vocBlock(9, le(rate, 4) + static_cast<char>(bits) + static_cast<char>(channels) +
                           le(bits == 16 ? 4 : 0, 2) + le(0, 4) +
                           std::string(frames * channels * bits / 8, '\x10'));
}

// 8-bit data after an extended block: stereo at `rate` (mode 1), or mono (mode 0).
std::string vocExtended(std::uint32_t rate, int mode, int frames) {
    // The type-8 block stores 65536 - 256000000 / (2 * rate) in two bytes: at 11025 Hz that is
    // 65536 - 11609 = 53927; the type-1 block then holds two bytes of its own and frames * 2 bytes
    // of 0x80, two per frame whatever the mode.
    return vocBlock(8, le(65536 - 256000000 / (2 * rate), 2) + '\0' + static_cast<char>(mode)) +
           vocBlock(1, std::string("\xD3\0", 2) + std::string(frames * 2, '\x80'));
}

// Offsets in the test tones: WAV (44-byte header), AIFF (COMM at 12, SSND at 38), VOC (first
// block at 26).
constexpr std::size_t kWavChannels = 22, kWavRate = 24, kWavBits = 34, kWavDataSize = 40;
// AIFF fields are big-endian: COMM's channels, frames, bits and 10-byte extended rate follow its
// 8-byte chunk header from 20, and the SSND size at 42 counts from 46: the offset and block-size
// words, then the samples at 54.
constexpr std::size_t kAiffChannels = 20, kAiffFrames = 22, kAiffBits = 26, kAiffRate = 28,
                      kAiffSoundSize = 42;
// The first-block offset is the two-byte field at 20; the first block's type sits at 26, its
// three-byte size at 27, and its body, opening with the time constant, at 30.
constexpr std::size_t kVocFirstBlock = 20, kVocBlockSize = 27, kVocTimeConstant = 30;

// One malformed file: the name SCOPED_TRACE shows when an expectation fails, and its bytes.
struct Shape {
    const char* name;
    std::string bytes;
};

// Opens the mixer and a temporary application directory, so Sound and Music can load what the
// tests write.
class AudioHeaderCheckTest : public AudioTest {};

TEST_F(AudioHeaderCheckTest, DamagedHeadersAreRefusedAndLoadNothing) {
    const std::string wav = wavTone(5);
    const std::string aiff = aiffTone(5);
    const std::string vocFile = vocTone(5);
    // Ten bytes that replace the whole extended-float rate field in the not-a-number shape, the
    // same width as the zero run used for 0 Hz.
    const std::string nan("\x7F\xFF\xC0\0\0\0\0\0\0\0", 10);
    // Each shape changes one field of a tone or builds a VOC from blocks: a count, rate or size of
    // zero or out of range, a chunk or block cut short, missing or reaching past the end, another
    // RIFF or IFF type, or block sequences the loader mishandles. A size of the remaining bytes
    // plus one is the smallest overrun; 0x7FFFFFF0, 0x80000000 and 0xFFFFFFFF probe sizes near the
    // 32-bit limits.
    const Shape shapes[] = {
        {"WAV with no channels", patched(wav, kWavChannels, 0, 2)},
        {"WAV with 256 channels (SDL keeps the low byte: 0)", patched(wav, kWavChannels, 256, 2)},
        {"WAV with 300 channels", patched(wav, kWavChannels, 300, 2)},
        {"WAV at 0 Hz", patched(wav, kWavRate, 0, 4)},
        {"WAV at 1 Hz", patched(wav, kWavRate, 1, 4)},
        {"WAV at 100 MHz", patched(wav, kWavRate, 100000000, 4)},
        {"WAV at 4 GHz", patched(wav, kWavRate, 0xFFFFFFFF, 4)},
        {"WAV of 0-bit samples", patched(wav, kWavBits, 0, 2)},
        {"WAV of 7-bit samples", patched(wav, kWavBits, 7, 2)},
        {"WAV of 24-bit samples", patched(wav, kWavBits, 24, 2)},
        {"WAV of ADPCM data", patched(wav, 20, 2, 2)},
        {"WAV whose data runs one byte past the end",
         patched(wav, kWavDataSize, wav.size() - 44 + 1, 4)},
        {"WAV with 4 GiB of data", patched(wav, kWavDataSize, 0xFFFFFFFF, 4)},
        {"WAV with 2 GiB of data", patched(wav, kWavDataSize, 0x80000000, 4)},
        {"WAV with no data", patched(wav, kWavDataSize, 0, 4).substr(0, 44)},
        {"WAV cut in its header", wav.substr(0, 30)},
        {"WAV cut after RIFF", wav.substr(0, 8)},
        {"WAV without fmt chunk", wav.substr(0, 12) + wav.substr(36)},
        {"WAV with a short fmt chunk", patched(wav, 16, 14, 4)},
        {"WAV with an empty chunk before its data",
         wav.substr(0, 36) + "junk" + le(0, 4) + wav.substr(36)},
        {"WAV whose fmt chunk runs past the end", patched(wav, 16, 0x7FFFFFF0, 4)},
        {"WAV without data chunk", wav.substr(0, 36)},
        {"RIFF file of another type", patched(wav, 8, 0x20495641, 4)},  // "AVI "
        {"WAVE without RIFF header", "WAVEWAVE" + wav.substr(12)},
        {"WAV whose RIFF length reads WAVE", "RIFFWAVE" + wav.substr(8)},
        {"AIFF with no channels", patched(aiff, kAiffChannels, 0, 2, true)},
        {"AIFF with 300 channels", patched(aiff, kAiffChannels, 300, 2, true)},
        {"AIFF at 0 Hz",
         aiff.substr(0, kAiffRate) + std::string(10, '\0') + aiff.substr(kAiffRate + 10)},
        {"AIFF at not-a-number Hz", aiff.substr(0, kAiffRate) + nan + aiff.substr(kAiffRate + 10)},
        {"AIFF at 4 GHz", patched(aiff, kAiffRate, 0x401F, 2, true)},
        {"AIFF of 0-bit samples", patched(aiff, kAiffBits, 0, 2, true)},
        {"AIFF of 12-bit samples", patched(aiff, kAiffBits, 12, 2, true)},
        {"AIFF with more frames than its sound chunk holds",
         patched(aiff, kAiffFrames, 111, 4, true)},
        {"AIFF with 4 Gi frames", patched(aiff, kAiffFrames, 0xFFFFFFFF, 4, true)},
        {"AIFF whose sound chunk runs past the end",
         patched(aiff, kAiffSoundSize, aiff.size() - 46 + 1, 4, true)},
        {"AIFF with a 4 GiB sound chunk", patched(aiff, kAiffSoundSize, 0xFFFFFFFF, 4, true)},
        {"AIFF cut in its header", aiff.substr(0, 30)},
        {"AIFF without COMM chunk", aiff.substr(0, 12) + aiff.substr(38)},
        {"AIFF without SSND chunk", aiff.substr(0, 38)},
        {"AIFF whose first of two COMM chunks is damaged",
         aiff.substr(0, 12) + patched(aiff, kAiffChannels, 0, 2, true).substr(12, 26) +
             aiff.substr(12)},
        {"8SVX file", patched(aiff, 8, 0x38535658, 4, true)},
        {"VOC at time constant 0", patched(vocFile, kVocTimeConstant, 0, 1)},
        {"VOC whose data runs one byte past the end",
         patched(vocFile, kVocBlockSize, vocFile.size() - 30 + 1, 3)},
        {"VOC with a 16 MiB data block", patched(vocFile, kVocBlockSize, 0xFFFFFF, 3)},
        {"VOC cut in its header", vocFile.substr(0, 24)},
        {"VOC cut in a block header", vocFile.substr(0, 28)},
        {"VOC whose first block is past the end", patched(vocFile, kVocFirstBlock, 0xFFFF, 2)},
        {"VOC whose first block is in the header", patched(vocFile, kVocFirstBlock, 20, 2)},
        {"VOC without sound", voc(vocBlock(5, "hello"))},
        {"VOC with no channels", voc(vocNewFormat(22050, 16, 0, 10))},
        {"VOC with 255 channels", voc(vocNewFormat(22050, 8, 255, 10))},
        {"VOC at 0 Hz", voc(vocNewFormat(0, 16, 1, 10))},
        {"VOC at 4 GHz", voc(vocNewFormat(0xFFFFFFFF, 16, 1, 10))},
        {"VOC of 12-bit samples", voc(vocNewFormat(22050, 12, 1, 10))},
        {"VOC of mono extended data (the loader divides by zero)", voc(vocExtended(11025, 0, 10))},
        {"VOC whose rate changes",
         voc(vocNewFormat(22050, 16, 1, 10) + vocNewFormat(11025, 16, 1, 10))},
        {"VOC silence before any sound", voc(vocBlock(3, std::string("\x10\0\xD3", 3)) +
                                             vocBlock(1, std::string("\xD3\0\x80", 3)))},
        {"VOC with a marker",
         voc(vocBlock(4, std::string("\1\0", 2)) + vocBlock(1, std::string("\xD3\0\x80", 3)))},
        // The loader reads the block after one that holds no sound past the end of its buffer.
        {"VOC with a silence of no length",
         voc(vocBlock(1, std::string("\xD3\0\x80", 3)) + vocBlock(3, std::string("\0\0\xD3", 3)) +
             vocBlock(2, std::string(40, '\x80')))},
        {"VOC with a silence at another rate (scaled to no length)",
         voc(vocBlock(1, std::string("\xD3\0\x80", 3)) + vocBlock(3, std::string("\1\0\xFF", 3)) +
             vocBlock(2, std::string(40, '\x80')))},
        {"VOC with an empty continuation",
         voc(vocBlock(1, std::string("\xD3\0\x80", 3)) + vocBlock(2, "") +
             vocBlock(2, std::string(40, '\x80')))},
        {"VOC with a block after its terminator",
         voc(vocBlock(1, std::string("\xD3\0\x80", 3))) + vocBlock(2, std::string(40, '\x80'))},
    };
    // Each damaged file must be refused by check and then fail to load both as a Sound and as
    // Music; every shape goes to the one name shape.wav, overwriting the last.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const auto* bytes = reinterpret_cast<const unsigned char*>(shape.bytes.data());
        EXPECT_EQ(AudioHeaderCheck::check(bytes, shape.bytes.size(), kDeviceRate),
                  Verdict::kRefused);
        write("shape.wav", shape.bytes);
        Sound sound;
        EXPECT_FALSE(sound.load("shape.wav"));
        Music music;
        EXPECT_FALSE(music.load("shape.wav"));
    }
}

// Sound files pass check, then load, play on a mixer channel and load as Music only where the
// format is also a music format; an Ogg file gets kNotChecked.
TEST_F(AudioHeaderCheckTest, SoundHeadersLoadAsSoundsAndMusic) {
    // A 12-byte LIST chunk with a 4-byte body, placed after the RIFF header so check must step
    // over an unknown chunk before fmt.
    const std::string list = "LIST" + le(4, 4) + "INFO";
    std::string wav8 = wavTone(20);
    // Mono 8-bit: channels 1, bits 8, and block align, offset 32 of the canonical header, set to 1
    // byte per frame.
    wav8 = patched(patched(patched(wav8, kWavChannels, 1, 2), kWavBits, 8, 2), 32, 1, 2);
    std::string aiffOdd = patched(patched(aiffTone(20), kAiffBits, 8, 2, true), kAiffFrames, 441, 4,
                                  true);  // 8-bit: an SSND chunk of odd size, last
    // Keeps the 8 offset and block-size bytes and 441 data bytes after the size field at 42, and
    // sets that size to 449, so the odd-sized SSND chunk ends the file with no pad byte.
    aiffOdd = patched(aiffOdd.substr(0, 46 + 8 + 441), kAiffSoundSize, 8 + 441, 4, true);
    const struct {
        const char* name;
        std::string bytes;
        bool music;  // a music format too
    } files[] = {
        {"WAV", wavTone(20), true},
        {"WAV at 44100 Hz", patched(wavTone(20), kWavRate, 44100, 4), true},
        {"WAV of 8-bit mono samples", wav8, true},
        {"WAV with a LIST chunk before fmt",
         wavTone(20).substr(0, 12) + list + wavTone(20).substr(12), true},
        {"AIFF", aiffTone(20), true},
        {"AIFF of 8-bit samples", aiffOdd, true},
        {"VOC", vocTone(20), false},
        {"VOC of 16-bit stereo new-format data",
         voc(vocNewFormat(22050, 16, 2, 200) + vocBlock(5, "x") + vocNewFormat(22050, 16, 2, 100)),
         false},
        {"VOC of extended stereo data", voc(vocExtended(11025, 1, 200)), false},
        {"VOC with silence, repeats and a continuation",
         voc(vocBlock(1, std::string("\xD3\0", 2) + std::string(200, '\x90')) +
             vocBlock(3, std::string("\x40\0\xD3", 3)) + vocBlock(6, le(2, 2)) +
             vocBlock(2, std::string(100, '\x70')) + vocBlock(7, "")),
         false},
    };
    // Every file, whatever its format, is written under the one name sound.snd.
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto* bytes = reinterpret_cast<const unsigned char*>(file.bytes.data());
        EXPECT_EQ(AudioHeaderCheck::check(bytes, file.bytes.size(), kDeviceRate),
                  Verdict::kAccepted);
        write("sound.snd", file.bytes);
        Sound sound;
        // The mixer's error is printed with a failed load.
        ASSERT_TRUE(sound.load("sound.snd")) << Mix_GetError();
        sound.play();
        // play must get one of the fixture's eight channels; -1 means none was given.
        EXPECT_NE(sound.channel(), -1);
        Music music;
        // Only the WAV and AIFF files load as Music; the VOC files must fail, as flagged in the
        // table.
        EXPECT_EQ(music.load("sound.snd"), file.music);
    }
    const std::string ogg = oggTone(20);
    ASSERT_FALSE(ogg.empty());
    const auto* bytes = reinterpret_cast<const unsigned char*>(ogg.data());
    // A format check does not parse is neither refused nor accepted.
    EXPECT_EQ(AudioHeaderCheck::check(bytes, ogg.size(), kDeviceRate), Verdict::kNotChecked);
}

// A plain TEST: check takes the device rate as an argument, so no mixer is opened. The bounds are
// rate / 16 rounded up and rate * 16: 22050 / 16 = 1378.125 makes 1379 the lowest accepted, 22050
// * 16 = 352800 the highest, and 8000 passes on 48000 Hz since 48000 / 16 = 3000.
TEST(AudioHeaderCheck, TheRateIsWithinAFactorOf16OfTheDevices) {
    const struct {
        std::uint32_t file;
        int device;
        Verdict verdict;
    } cases[] = {
        {22050, 22050, Verdict::kAccepted}, {8000, 48000, Verdict::kAccepted},
        {1379, 22050, Verdict::kAccepted},  {352800, 22050, Verdict::kAccepted},
        {1378, 22050, Verdict::kRefused},   {352801, 22050, Verdict::kRefused},
        {22050, 0, Verdict::kRefused},  // no open device
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.file) + " Hz on " + std::to_string(c.device));
        // Only the rate field changes, so the verdict turns on the rate alone.
        const std::string wav = patched(wavTone(5), kWavRate, c.file, 4);
        EXPECT_EQ(AudioHeaderCheck::check(reinterpret_cast<const unsigned char*>(wav.data()),
                                          wav.size(), c.device),
                  c.verdict);
    }
}

// The data size field claims `data` bytes and the file is grown to match, giving files of exactly
// 16 MiB and one byte over: Sound loads the first and refuses the second, while Music loads both.
TEST_F(AudioHeaderCheckTest, SoundFilesOver16MiBAreRefusedWhileMusicStreams) {
    // SDL_mixer decodes a sound whole, in buffers sized in an int.
    for (std::uint32_t data : {16u * 1024 * 1024 - 44, 16u * 1024 * 1024 - 43}) {
        SCOPED_TRACE(data);
        const std::string header = patched(wavTone(0), kWavDataSize, data, 4);
        write("big.wav", header);
        // resize_file pads with zero bytes up to 44 + data without the test writing them.
        std::filesystem::resize_file(mDir.path("big.wav"), header.size() + data);
        Sound sound;
        // 16 MiB - 44 plus the 44-byte header is exactly 16777216 and passes; one byte more fails.
        EXPECT_EQ(sound.load("big.wav"), data + 44 <= 16u * 1024 * 1024);
        Music music;
        EXPECT_TRUE(music.load("big.wav"));
    }
}

}  // namespace
