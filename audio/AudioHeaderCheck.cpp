#include "audio/AudioHeaderCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

struct AudioHeaderCheck::Chunk {
    unsigned char id[4];
    std::uint64_t body;  // offset of the first byte after the chunk's header
    std::uint32_t size;
    std::uint64_t end() const { return body + size; }
};

struct AudioHeaderCheck::Format {
    std::uint64_t rate;
    unsigned channels;
    unsigned bits;
    bool operator!=(const Format& other) const {
        return rate != other.rate || channels != other.channels || bits != other.bits;
    }
};

namespace {

// SDL 1.2's streams take int offsets.
constexpr std::uint64_t kLargestFile = INT_MAX;

std::uint32_t le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

std::uint32_t le24(const unsigned char* p) {
    return le16(p) | (static_cast<std::uint32_t>(p[2]) << 16);
}

std::uint32_t le32(const unsigned char* p) {
    return le24(p) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t be16(const unsigned char* p) {
    return (p[0] << 8) | p[1];
}

std::uint32_t be32(const unsigned char* p) {
    return (be16(p) << 16) | be16(p + 2);
}

bool is(const unsigned char* id, const char* tag) {
    return std::memcmp(id, tag, 4) == 0;
}

// The integer part of an AIFF sample rate, an 80-bit extended float (sign, exponent biased by
// 16383, 64-bit mantissa with its integer bit); 0 outside 2 to 2^30, where SDL_mixer's two AIFF
// loaders no longer agree on the value.
std::uint64_t extendedRate(const unsigned char* p) {
    const int exponent = static_cast<int>(((p[0] & 0x7F) << 8) | p[1]) - 16383;
    if ((p[0] & 0x80) != 0 || exponent < 1 || exponent > 29) {
        return 0;
    }
    const std::uint64_t mantissa = (static_cast<std::uint64_t>(be32(p + 2)) << 32) | be32(p + 6);
    return mantissa >> (63 - exponent);
}

}  // namespace

AudioHeaderCheck::Verdict AudioHeaderCheck::check(const unsigned char* data, std::size_t size,
                                                  int deviceRate) {
    return AudioHeaderCheck(data, -1, size, deviceRate).run();
}

AudioHeaderCheck::Verdict AudioHeaderCheck::checkFile(const char* path, int deviceRate) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Verdict::kRefused;
    }
    struct stat info;
    Verdict verdict = Verdict::kRefused;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        verdict = AudioHeaderCheck(nullptr, fd, info.st_size, deviceRate).run();
    }
    close(fd);
    return verdict;
}

AudioHeaderCheck::Verdict AudioHeaderCheck::run() const {
    unsigned char magic[4];
    if (!read(0, magic, sizeof magic)) {
        return Verdict::kNotChecked;
    }
    bool (AudioHeaderCheck::*parse)() const = nullptr;
    if (is(magic, "RIFF")) {
        parse = &AudioHeaderCheck::wav;
    } else if (is(magic, "FORM")) {
        parse = &AudioHeaderCheck::aiff;
    } else if (is(magic, "Crea")) {
        parse = &AudioHeaderCheck::voc;
    } else if (is(magic, "WAVE")) {
        // SDL's sample loader takes this for a WAV file without its "RIFF" header.
        return Verdict::kRefused;
    } else {
        return Verdict::kNotChecked;
    }
    return mSize <= kLargestFile && (this->*parse)() ? Verdict::kAccepted : Verdict::kRefused;
}

bool AudioHeaderCheck::wav() const {
    // A RIFF length that reads "WAVE" makes the sample loader take the file for one without
    // its length and read the chunks from byte 8, where the music loader reads them from 12.
    unsigned char length[4];
    unsigned char type[4];
    if (!read(4, length, sizeof length) || is(length, "WAVE") || !read(8, type, sizeof type) ||
        !is(type, "WAVE")) {
        return false;
    }
    // The sample loader reads every chunk up to the data whole, and fails on an empty one.
    Chunk chunk;
    std::uint64_t next = 12;
    do {
        if (!this->chunk(next, false, chunk) || chunk.size == 0) {
            return false;
        }
        next = chunk.end();
    } while (is(chunk.id, "fact") || is(chunk.id, "LIST"));
    unsigned char fmt[16];
    if (!is(chunk.id, "fmt ") || chunk.size < sizeof fmt || !read(chunk.body, fmt, sizeof fmt)) {
        return false;
    }
    const Format format{le32(fmt + 4), le16(fmt + 2), le16(fmt + 14)};
    if (le16(fmt) != 1 || !fits(format)) {  // 1: PCM
        return false;
    }
    do {
        if (!this->chunk(next, false, chunk) || chunk.size == 0) {
            return false;
        }
        next = chunk.end();
    } while (!is(chunk.id, "data"));
    return chunk.size >= format.channels * format.bits / 8;
}

bool AudioHeaderCheck::aiff() const {
    unsigned char type[4];
    if (!read(8, type, sizeof type) || !is(type, "AIFF")) {
        return false;
    }
    Format format{0, 0, 0};
    std::uint64_t frames = 0;
    std::uint64_t room = 0;  // bytes of sample data in the SSND chunk
    bool haveCommon = false;
    bool haveSound = false;
    Chunk chunk;
    for (std::uint64_t next = 12; !haveCommon || !haveSound; next = chunk.end()) {
        // The loaders stop at a chunk of size 0, and the music loader does not skip the pad
        // byte after a chunk of odd size.
        if (!this->chunk(next, true, chunk) || chunk.size == 0) {
            return false;
        }
        if (is(chunk.id, "COMM")) {
            unsigned char common[18];
            if (chunk.size < sizeof common || !read(chunk.body, common, sizeof common)) {
                return false;
            }
            // Each one the loaders meet must be sound: the sample loader stops at a bad rate.
            format = {extendedRate(common + 8), be16(common), be16(common + 6)};
            frames = be32(common + 2);
            if (!fits(format)) {
                return false;
            }
            haveCommon = true;
        } else if (is(chunk.id, "SSND")) {
            unsigned char offset[4];
            if (chunk.size < 8 || !read(chunk.body, offset, sizeof offset) ||
                be32(offset) > chunk.size - 8) {
                return false;
            }
            room = chunk.size - 8 - be32(offset);
            haveSound = true;
        }
        if ((chunk.size & 1) != 0 && (!haveCommon || !haveSound)) {
            return false;
        }
    }
    return frames > 0 && frames * format.channels * (format.bits / 8) <= room;
}

bool AudioHeaderCheck::voc() const {
    static const unsigned char kSignature[] = "Creative Voice File\x1A";
    unsigned char head[22];
    if (!read(0, head, sizeof head) || std::memcmp(head, kSignature, 20) != 0) {
        return false;
    }
    // The kinds of sound block; a file keeps to the kind, rate code and format of its first.
    enum Kind { kNoSound, kTimeConstant, kExtended, kNewFormat };
    Kind kind = kNoSound;
    std::uint32_t code = 0;  // the rate as the block gives it
    Format format{0, 0, 0};
    bool extended = false;  // an extended block waits for its data block
    std::uint32_t extendedCode = 0;
    std::uint64_t next = le16(head + 20);
    if (next < 26) {
        return false;
    }
    // The end of the file ends the blocks as a terminator does. Every block the loader stops
    // at must hold some sound: the loader grows its buffer only for the block it reads next,
    // and one without sound makes it read the block after into the buffer as it is. So must
    // the byte after the terminator, which the loader reads as a block too, unless it is
    // another terminator.
    while (next < mSize) {
        unsigned char header[4];
        if (!read(next, header, 1)) {
            return false;
        }
        if (header[0] == 0) {
            if (next + 1 < mSize && (!read(next + 1, header, 1) || header[0] != 0)) {
                return false;
            }
            break;
        }
        if (!read(next, header, sizeof header)) {
            return false;
        }
        const std::uint64_t body = next + 4;
        const std::uint32_t size = le24(header + 1);
        if (body + size > mSize) {
            return false;
        }
        next = body + size;
        unsigned char field[6];
        Kind blockKind;
        std::uint32_t blockCode;
        Format blockFormat;
        switch (header[0]) {
            case 1:  // 8-bit data: time constant, packing (0: none)
                if (size < 3 || !read(body, field, 2) || field[1] != 0) {
                    return false;
                }
                if (extended) {  // the extended block's rate and channels hold
                    blockKind = kExtended;
                    blockCode = extendedCode;
                    blockFormat = {256000000 / (65536 - extendedCode) / 2, 2, 8};
                    extended = false;
                } else {
                    if (field[0] == 0) {
                        return false;
                    }
                    blockKind = kTimeConstant;
                    blockCode = field[0];
                    // The rate as the loader keeps it, in 16 bits.
                    blockFormat = {static_cast<std::uint16_t>(1000000 / (256 - field[0])), 1, 8};
                }
                break;
            case 9:  // new-format data: rate, bits, channels, codec, reserved
                if (extended || size < 13 || !read(body, field, sizeof field)) {
                    return false;
                }
                blockKind = kNewFormat;
                blockCode = le32(field);
                blockFormat = {blockCode, field[5], field[4]};
                break;
            case 2:  // continuation of the sound data
                if (kind == kNoSound || extended || size == 0) {
                    return false;
                }
                continue;
            case 3:  // silence: length, time constant (the loader rescales another, even to 0)
                if (kind != kTimeConstant || extended || size != 3 || !read(body, field, 3) ||
                    le16(field) == 0 || field[2] != code) {
                    return false;
                }
                continue;
            case 5:  // text
            case 6:  // repeat start
            case 7:  // repeat end
                continue;
            case 8:  // extended: time constant (16 bits), packing, mode (0 mono, 1 stereo)
                // The loader divides by zero for a mono one.
                if (extended || size != 4 || !read(body, field, 4) || le16(field) == 0 ||
                    field[2] != 0 || field[3] == 0) {
                    return false;
                }
                extended = true;
                extendedCode = le16(field);
                continue;
            default:  // markers, which the loader misreads, and blocks it does not know
                return false;
        }
        if (kind == kNoSound) {
            if (!fits(blockFormat)) {
                return false;
            }
            kind = blockKind;
            code = blockCode;
            format = blockFormat;
        } else if (blockKind != kind || blockCode != code || blockFormat != format) {
            return false;
        }
    }
    return kind != kNoSound && !extended;
}

bool AudioHeaderCheck::read(std::uint64_t offset, unsigned char* out, std::size_t n) const {
    if (offset > mSize || n > mSize - offset) {
        return false;
    }
    if (mData != nullptr) {
        std::memcpy(out, mData + offset, n);
        return true;
    }
    while (n > 0) {
        const ssize_t got = pread(mFd, out, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        out += got;
        n -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool AudioHeaderCheck::chunk(std::uint64_t offset, bool bigEndian, Chunk& out) const {
    unsigned char header[8];
    if (!read(offset, header, sizeof header)) {
        return false;
    }
    std::memcpy(out.id, header, sizeof out.id);
    out.size = bigEndian ? be32(header + 4) : le32(header + 4);
    out.body = offset + sizeof header;
    return out.end() <= mSize;
}

bool AudioHeaderCheck::fits(const Format& format) const {
    const std::uint64_t device = mDeviceRate > 0 ? static_cast<std::uint64_t>(mDeviceRate) : 0;
    return format.channels >= 1 && format.channels <= kMaxChannels &&
           (format.bits == 8 || format.bits == 16) && device > 0 &&
           format.rate * kMaxRateFactor >= device && format.rate <= device * kMaxRateFactor;
}
