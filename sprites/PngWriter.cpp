/*
 * Encodes an SDL surface as a PNG file without a compression library. encode reads every pixel
 * through the surface's format into 8-bit RGBA rows, each led by filter byte 0. It wraps the rows
 * in a zlib stream of stored deflate blocks ending in an Adler-32 checksum. The PNG signature is
 * followed by IHDR, IDAT and IEND chunks, each checked by a CRC-32 over its type and body. save
 * writes that byte string to a file.
 */
#include "sprites/PngWriter.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Standard reflected CRC-32 with a table built on the first call. from is where the chunk type
// starts, so the length field stays out of the checksum.
uint32_t crc32(const std::string& data, std::size_t from) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        ready = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores every integer big-endian, most significant byte first.
void putBE32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void chunk(std::string& out, const char* type, const std::string& body) {
    putBE32(out, static_cast<uint32_t>(body.size()));
    // start is taken after the length is written, so the CRC covers type and body only.
    std::size_t start = out.size();
    out.append(type, 4);
    out += body;
    putBE32(out, crc32(out, start));
}

// zlib stream made of stored (uncompressed) deflate blocks.
std::string storedZlib(const std::string& raw) {
    // The two-byte zlib header comes first, then the deflate blocks.
    std::string out("\x78\x01", 2);
    std::size_t pos = 0;
    // do-while so that empty input still yields one empty final block.
    do {
        // A stored block holds at most 65535 bytes. For example, 70000 raw bytes become blocks of
        // 65535 and 4465, and only the second is marked last.
        std::size_t len = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        bool last = pos + len == raw.size();
        // The first byte carries the final-block flag, with block type 0 (stored).
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(len & 0xFF));
        out.push_back(static_cast<char>(len >> 8));
        // LEN is followed by its ones' complement NLEN, both little-endian, as stored blocks
        // require.
        out.push_back(static_cast<char>(~len & 0xFF));
        out.push_back(static_cast<char>((~len >> 8) & 0xFF));
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, appended big-endian as the zlib trailer.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBE32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string PngWriter::encode(SDL_Surface* surface) {
    const int w = surface->w;
    const int h = surface->h;
    std::string raw;
    // Each row is one filter byte plus 4 bytes per pixel; a 10×2 surface gives 2 × (1 + 40) = 82
    // bytes.
    raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * static_cast<std::size_t>(w)));
    SDL_LockSurface(surface);
    const SDL_PixelFormat* fmt = surface->format;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        // Rows advance by pitch, not by width times bytes per pixel, because SDL rows can be
        // padded.
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const Uint8* p = row + x * fmt->BytesPerPixel;
            Uint32 pixel = 0;
            switch (fmt->BytesPerPixel) {
                case 1:
                    pixel = *p;
                    break;
                case 2:
                    pixel = *reinterpret_cast<const Uint16*>(p);
                    break;
                case 3:
                    pixel = static_cast<Uint32>(p[0] | (p[1] << 8) | (p[2] << 16));
                    break;
                default:
                    pixel = *reinterpret_cast<const Uint32*>(p);
                    break;
            }
            Uint8 r, g, b, a;
            // SDL_GetRGBA maps the raw value through the format, including the palette lookup for
            // 1-byte pixels.
            SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
            raw.push_back(static_cast<char>(r));
            raw.push_back(static_cast<char>(g));
            raw.push_back(static_cast<char>(b));
            raw.push_back(static_cast<char>(a));
        }
    }
    SDL_UnlockSurface(surface);

    // The fixed 8-byte PNG signature.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBE32(header, static_cast<uint32_t>(w));
    putBE32(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", storedZlib(raw));
    // IEND has an empty body but still carries its CRC.
    chunk(png, "IEND", std::string());
    return png;
}

bool PngWriter::save(SDL_Surface* surface, const std::string& path) {
    std::string data = encode(surface);
    // trunc replaces any existing file at path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing before the check lets a failure while flushing show up in the stream state.
    out.close();
    return !out.fail();
}
