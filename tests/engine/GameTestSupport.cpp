/*
 * Builds the inputs of the picture-pair tests: pattern and solid pictures written as PNG files,
 * difference XML with a fixed 240 x 160 design size, text summaries of regions, and the marker
 * images. Each picture helper creates a surface, writes it and frees it. writeMarkerImages goes
 * through a PictureWriter, so the same seven pictures can be written into a TempAppDir or through
 * any other writer.
 */
#include "GameTestSupport.h"

#include "SdlTestSupport.h"

Uint32 patternColour(int x, int y, Uint8 blue) {
    // Coordinates are masked to 8 bits, so pixels 256 apart would share a colour; 240 x 160
    // pictures stay below that. Example: (110, 70) with kDiffBlue gives 0x6E46C0.
    return static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | blue);
}

SDL_Surface* makePatternPicture(int width, int height, Uint8 blue) {
    SDL_Surface* picture = makePicture(width, height);
    // The surface is locked for direct pixel writes. Rows are reached through pitch, which may be
    // wider than the row's pixels, and each pixel is written as one 32-bit value.
    SDL_LockSurface(picture);
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < width; ++x) {
            const Uint32 rgb = patternColour(x, y, blue);
            // The colour is mapped into the surface's own pixel format with alpha 255, so every
            // pattern pixel is opaque.
            row[x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(rgb >> 16),
                                 static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255);
        }
    }
    SDL_UnlockSurface(picture);
    return picture;
}

void writePatternPicture(const TempAppDir& dir, const std::string& name, int width, int height,
                         Uint8 blue) {
    SDL_Surface* picture = makePatternPicture(width, height, blue);
    dir.writePicture(name, picture);
    SDL_FreeSurface(picture);
}

void writeSolidPicture(const TempAppDir& dir, const std::string& name, int width, int height,
                       Uint32 rgb) {
    SDL_Surface* picture = makePicture(width, height);
    fillRect(picture, 0, 0, width, height, rgb);
    dir.writePicture(name, picture);
    SDL_FreeSurface(picture);
}

std::string diffFile(const std::vector<SDL_Rect>& regions) {
    // The root's w and h are always 240 and 160, whatever the regions cover.
    std::string xml = "<pic w=\"240\" h=\"160\">\n";
    for (const SDL_Rect& r : regions) {
        // Example: {20, 30, 10, 10} becomes <d x="20" y="30" w="10" h="10"/>, one element per
        // line, in the given order.
        xml += "  <d x=\"" + std::to_string(r.x) + "\" y=\"" + std::to_string(r.y) + "\" w=\"" +
               std::to_string(r.w) + "\" h=\"" + std::to_string(r.h) + "\"/>\n";
    }
    return xml + "</pic>\n";
}

std::string describeRegions(const std::vector<DiffRegion>& regions) {
    std::string text;
    for (const DiffRegion& r : regions) {
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) +
                "," + std::to_string(r.h) + ")";
        // A region that is both found and hinted ends in "fh". Example: found (20,30,10,10) gives
        // "(20,30,10,10)f".
        if (r.found) {
            text += "f";
        }
        if (r.hinted) {
            text += "h";
        }
    }
    return text;
}

namespace {

void writeSolid(const PictureWriter& write, const std::string& name, int width, int height,
                Uint32 rgb) {
    SDL_Surface* picture = makePicture(width, height);
    fillRect(picture, 0, 0, width, height, rgb);
    write(name, picture);
    SDL_FreeSurface(picture);
}

// quarters are top-left, top-right, bottom-left, bottom-right, each 4 x 4 pixels.
void writeCorner(const PictureWriter& write, const std::string& name, const Uint32 quarters[4]) {
    SDL_Surface* corner = makePicture(8, 8);
    fillRect(corner, 0, 0, 4, 4, quarters[0]);
    fillRect(corner, 4, 0, 4, 4, quarters[1]);
    fillRect(corner, 0, 4, 4, 4, quarters[2]);
    fillRect(corner, 4, 4, 4, 4, quarters[3]);
    write(name, corner);
    SDL_FreeSurface(corner);
}

}  // namespace

void writeMarkerImages(const PictureWriter& write, const std::string& directory) {
    // Every name is relative to directory, with a slash added after it.
    const std::string d = directory + "/";
    writeSolid(write, d + "line.png", 240, 4, kBottomLine);
    writeCorner(write, d + "target_corner.png", kTargetQuarters);
    writeSolid(write, d + "target_line.png", 40, 2, kTargetLine);
    writeSolid(write, d + "target_vline.png", 2, 40, kTargetVline);
    writeCorner(write, d + "help_corner.png", kHelpQuarters);
    writeSolid(write, d + "help_line.png", 40, 2, kHelpLine);
    writeSolid(write, d + "help_vline.png", 2, 40, kHelpVline);
}

void writeMarkerImages(const TempAppDir& dir, const std::string& directory) {
    writeMarkerImages(
        [&dir](const std::string& name, SDL_Surface* picture) { dir.writePicture(name, picture); },
        directory);
}
