#pragma once

#include <cstddef>
#include <cstdint>

// Looks at the header of a WAV, AIFF or VOC file before SDL_mixer's loaders see it. Those
// loaders trust what the header says: no channels, a sample rate they cannot convert from, or a
// chunk that runs past the end of the file crash them or make them read memory they never
// wrote. Files of other kinds (Ogg Vorbis, ...) are left to their decoders.
//
// A file passes when
//   - WAV: "RIFF" ... "WAVE", then a "fmt " chunk (after any "fact" and "LIST" chunks) of PCM
//     samples and, after it, a "data" chunk, each chunk read in turn as the loaders do (none
//     of them empty);
//   - AIFF: "FORM" ... "AIFF" with a "COMM" chunk and an "SSND" chunk that holds all the
//     sample frames COMM counts (chunks before them of even, non-zero size, and every COMM
//     chunk met sound);
//   - VOC: "Creative Voice File" with its first block at or after byte 26, and blocks of sound
//     data all of one format (8-bit data, an extended block followed by 8-bit stereo data, or
//     new-format data), continuations, silences after 8-bit data at its rate, texts and repeat
//     marks, up to a terminator (followed by nothing or another) or the end of the file, each
//     sound block, continuation and silence holding at least one sample;
// and in every case the chunks and blocks it reads lie within the file, the sound holds at least
// one sample frame of 1 to kMaxChannels channels of 8 or 16 bits, and its sample rate is within
// a factor of kMaxRateFactor of the mixer's (SDL converts rates by doubling or halving, and its
// converter has room for only a few steps). SDL 1.2's streams seek with int offsets, so a file of
// 2 GiB or more does not pass either.
class AudioHeaderCheck {
  public:
    enum class Verdict {
        kRefused,     // a WAV, AIFF or VOC file SDL_mixer must not be given
        kAccepted,    // a WAV, AIFF or VOC file whose header is sound
        kNotChecked,  // another kind of file, left to its decoder
    };

    static constexpr unsigned kMaxChannels = 2;
    static constexpr std::uint32_t kMaxRateFactor = 16;

    // deviceRate is the sample rate of the open mixer, which every sound is converted to; with
    // 0 (no open mixer) no WAV, AIFF or VOC file passes.
    static Verdict check(const unsigned char* data, std::size_t size, int deviceRate);
    // The same for the file at path, read in place; a file that cannot be read is refused.
    static Verdict checkFile(const char* path, int deviceRate);

  private:
    struct Chunk;
    struct Format;

    AudioHeaderCheck(const unsigned char* data, int fd, std::uint64_t size, int deviceRate)
        : mData(data), mFd(fd), mSize(size), mDeviceRate(deviceRate) {}

    Verdict run() const;
    bool wav() const;
    bool aiff() const;
    bool voc() const;
    // Reads n bytes at offset; false when they are not all in the file.
    bool read(std::uint64_t offset, unsigned char* out, std::size_t n) const;
    // The chunk whose header starts at offset, with its size in the byte order given; false
    // when the header or the body runs past the end of the file.
    bool chunk(std::uint64_t offset, bool bigEndian, Chunk& out) const;
    bool fits(const Format& format) const;

    const unsigned char* mData;
    int mFd;
    std::uint64_t mSize;
    int mDeviceRate;
};
