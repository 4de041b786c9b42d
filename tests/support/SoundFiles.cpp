/*
 * Builds in memory the same sine tone as WAV, AIFF and VOC files by hand, and as Ogg by running
 * oggenc on the WAV version. frameCount and sample define the audio; putLe, putBe and putExtended
 * write the little-endian, big-endian and 80-bit fields of each header.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TempDir.h"

namespace {

int frameCount(int ms) {
    // 100 ms at 22050 Hz gives 2205 frames.
    return kToneRate * ms / 1000;
}

int16_t sample(int frame) {
    // An amplitude of 8000 leaves headroom below the 16-bit limit.
    return static_cast<int16_t>(8000 * std::sin(frame * 2 * M_PI * 440 / kToneRate));
}

void putLe(std::string& out, uint32_t value, int bytes) {
    // Least significant byte first: 0x0102 in 2 bytes gives 0x02, 0x01.
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void putBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// The 80-bit extended float of an AIFF sample rate (a positive integer).
void putExtended(std::string& out, uint32_t value) {
    int exponent = 31;
    // Shifts the value until its top bit is set, which never happens for 0, hence the positive
    // precondition. For 22050, the top set bit is bit 14: 17 shifts give an exponent of 14,
    // written as 16397.
    while ((value & 0x80000000u) == 0) {
        value <<= 1;
        --exponent;
    }
    putBe(out, 16383 + exponent, 2);
    putBe(out, value, 4);
    putBe(out, 0, 4);
}

}  // namespace

std::string wavTone(int ms) {
    std::string data;
    for (int i = 0; i < frameCount(ms); ++i) {
        // The same sample goes to both channels.
        putLe(data, static_cast<uint16_t>(sample(i)), 2);
        putLe(data, static_cast<uint16_t>(sample(i)), 2);
    }
    std::string out = "RIFF";
    // The RIFF size counts everything after its own field: 36 header bytes plus the data.
    putLe(out, 36 + data.size(), 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 2, 2);
    putLe(out, kToneRate, 4);
    // The byte rate and block align follow from 2 channels of 2 bytes each.
    putLe(out, kToneRate * 4, 4);
    putLe(out, 4, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, data.size(), 4);
    return out + data;
}

std::string aiffTone(int ms) {
    std::string data;
    for (int i = 0; i < frameCount(ms); ++i) {
        putBe(data, static_cast<uint16_t>(sample(i)), 2);
    }
    std::string common = "COMM";
    // 18 bytes: channels 2, frames 4, bits 2, and a 10-byte rate.
    putBe(common, 18, 4);
    putBe(common, 1, 2);
    putBe(common, frameCount(ms), 4);
    putBe(common, 16, 2);
    putExtended(common, kToneRate);
    std::string sound = "SSND";
    putBe(sound, 8 + data.size(), 4);
    putBe(sound, 0, 4);  // offset
    putBe(sound, 0, 4);  // block size
    sound += data;
    std::string out = "FORM";
    // The FORM size includes the four-byte "AIFF" type.
    putBe(out, 4 + common.size() + sound.size(), 4);
    return out + "AIFF" + common + sound;
}

std::string vocTone(int ms) {
    std::string out = "Creative Voice File\x1A";
    putLe(out, 26, 2);      // header size
    putLe(out, 0x010A, 2);  // version 1.10
    putLe(out, 0x1129, 2);  // ~version + 0x1234
    std::string data;
    for (int i = 0; i < frameCount(ms); ++i) {
        // Dividing by 256 maps the 16-bit sample to 8-bit unsigned around 128, about 128 plus or
        // minus 31.
        data += static_cast<char>(128 + sample(i) / 256);
    }
    out += '\x01';  // sound data block
    // The three-byte block length counts the time constant, the codec byte and the data.
    putLe(out, 2 + data.size(), 3);
    // 256 - 1000000/22050 = 256 - 45 = 211.
    out += static_cast<char>(256 - 1000000 / kToneRate);  // time constant
    out += '\0';                                          // 8-bit unsigned
    out += data;
    out += '\0';  // terminator
    return out;
}

std::string oggTone(int ms) {
    // The WAV and Ogg files live only as long as this directory.
    TempDir dir;
    const std::string wav = dir.path("tone.wav");
    const std::string ogg = dir.path("tone.ogg");
    std::ofstream(wav, std::ios::binary) << wavTone(ms);
    std::string command = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
    std::string result;
    // Any non-zero status, including a missing oggenc, gives an empty result.
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(ogg, std::ios::binary);
        result.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return result;
}
