/*
 * Finds where two equally sized pictures differ and writes the rectangles as an XML difference
 * file, optionally with a preview picture. `run` reads options into `DiffRegionFinder::Options`
 * and collects exactly three operands. It loads both pictures, insists they have the same size,
 * and passes them to `DiffRegionFinder::find`. It then writes one `diff` element per returned
 * region, in the order given, and if asked draws a preview. Exit status is 0 on success, 1 when
 * something fails at run time and 2 for wrong use.
 */
#include "DiffCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/DiffRegionFinder.h"
#include "formats/ImageFile.h"
#include "formats/RgbaImage.h"

namespace {

// Printed after every wrong-use message and returned by `usage()`.
const char* kUsage =
    "usage: qmd-pack diff [--threshold T] [--min-area N] [--merge PX] [--preview OUT.png]\n"
    "                     A.png B.png OUT.xml\n"
    "Finds where two pictures of the same size differ (PNG or JPEG) and writes the difference\n"
    "file the game loads: the root holds the pictures' size (w, h), one child per difference\n"
    "with its rectangle (x, y, w, h) in pixels.\n"
    "  --threshold T   a pixel differs when a colour channel differs by more than T\n"
    "                  (0 to 255, default 40: JPEG noise stays below it)\n"
    "  --min-area N    drop differences of fewer than N differing pixels (default 12)\n"
    "  --merge PX      differences fewer than PX pixels apart are one (default 8)\n"
    "  --preview F     also draw the pictures side by side with the rectangles into F (PNG)\n"
    "A differing pixel without two differing neighbours is taken as noise.\n";

// Failures at run time exit with 1, unlike wrong use, which exits with 2.
int fail(const std::string& message) {
    std::fprintf(stderr, "qmd-pack: %s\n", message.c_str());
    return 1;
}

// The usage text is appended so the user sees the accepted form beside the complaint.
int misuse(const std::string& message) {
    std::fprintf(stderr, "qmd-pack: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Accepts only a whole base-10 text inside [low, high] and leaves `value` untouched otherwise:
// "12x" stops at 'x', "" leaves `end` at `text`, and an out-of-range long sets `errno`.
bool readNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < low || n > high) {
        return false;
    }
    value = static_cast<int>(n);
    return true;
}

// A rectangle's outline, two pixels wide, in opaque red.
void outline(RgbaImage& image, int x, int y, int w, int h) {
    // Clips to the image, so a rectangle at the picture's edge is drawn only partly rather than
    // writing outside it.
    auto put = [&image](int px, int py) {
        if (px >= 0 && py >= 0 && px < image.width() && py < image.height()) {
            uint8_t* p = image.pixel(px, py);
            p[0] = 255;
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    };
    // Two rings just outside the rectangle keep the region's own pixels visible; for x=10, w=5 the
    // first ring's top row runs from 9 to 15 and its right column is at 15.
    for (int t = 1; t <= 2; ++t) {
        for (int px = x - t; px < x + w + t; ++px) {
            put(px, y - t);
            put(px, y + h - 1 + t);
        }
        for (int py = y - t; py < y + h + t; ++py) {
            put(x - t, py);
            put(x + w - 1 + t, py);
        }
    }
}

bool writePreview(const RgbaImage& a, const RgbaImage& b,
                  const std::vector<DiffRegionFinder::Region>& regions, const std::string& path,
                  std::string& error) {
    const int gap = 8;
    // Both halves use `a`'s size, which `run` has already checked against `b`; `b` starts `gap`
    // pixels right of `a`.
    RgbaImage preview(a.width() * 2 + gap, a.height());
    preview.paste(a, 0, 0);
    preview.paste(b, a.width() + gap, 0);
    for (const DiffRegionFinder::Region& r : regions) {
        outline(preview, r.x, r.y, r.w, r.h);
        // The same rectangle is drawn again on the right half, shifted by `a`'s width plus the
        // gap.
        outline(preview, a.width() + gap + r.x, r.y, r.w, r.h);
    }
    return ImageFile::savePng(preview, path, error);
}

}  // namespace

const char* DiffCommand::usage() {
    return kUsage;
}

int DiffCommand::run(int argc, char** argv) {
    DiffRegionFinder::Options options;
    std::string preview;
    std::vector<std::string> operands;
    // `argv` holds only the words after "diff", so scanning starts at 0 and options may sit
    // anywhere among the operands.
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        // Points at the option field that the following number fills; any other word leaves it
        // null.
        int* target = word == "--threshold"  ? &options.threshold
                      : word == "--min-area" ? &options.minArea
                      : word == "--merge"    ? &options.mergeDistance
                                             : nullptr;
        if (target != nullptr) {
            // Only the threshold is bounded by a channel's range.
            const int high = target == &options.threshold ? 255 : 1000000;
            if (i + 1 >= argc || !readNumber(argv[i + 1], 0, high, *target)) {
                // A missing value shows as empty quotes in the message.
                return misuse("bad value for " + word + ": '" + (i + 1 < argc ? argv[i + 1] : "") +
                              "' (a whole number from 0 to " + std::to_string(high) + ")");
            }
            ++i;
        } else if (word == "--preview" && i + 1 < argc) {
            preview = argv[++i];
        } else if (word == "--preview") {
            return misuse("option " + word + " needs a value");
        } else if (word.size() > 1 && word[0] == '-') {
            return misuse("unknown option for diff: " + word);
        } else {
            operands.push_back(word);
        }
    }
    if (operands.size() != 3) {
        return misuse("diff expects A.png B.png OUT.xml");
    }
    RgbaImage a;
    RgbaImage b;
    std::string error;
    // Short-circuits, so `error` holds the message of the first load that fails and `b` is not
    // loaded when `a` fails.
    if (!ImageFile::load(operands[0], a, error) || !ImageFile::load(operands[1], b, error)) {
        return fail(error);
    }
    if (a.width() != b.width() || a.height() != b.height()) {
        std::ostringstream why;
        why << operands[0] << " is " << a.width() << " x " << a.height() << " but " << operands[1]
            << " is " << b.width() << " x " << b.height() << ": the pictures must be the same size";
        return fail(why.str());
    }
    const std::vector<DiffRegionFinder::Region> regions = DiffRegionFinder::find(a, b, options);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<diffs w=\"" << a.width() << "\" h=\"" << a.height()
        << "\">\n";
    for (const DiffRegionFinder::Region& r : regions) {
        xml << "  <diff x=\"" << r.x << "\" y=\"" << r.y << "\" w=\"" << r.w << "\" h=\"" << r.h
            << "\"/>\n";
    }
    xml << "</diffs>\n";
    // Truncates any old file; binary mode keeps the "\n" line ends as written.
    std::ofstream out(operands[2], std::ios::binary | std::ios::trunc);
    out << xml.str();
    out.close();
    // Checked after `close` so that errors while flushing are caught too.
    if (!out) {
        return fail("cannot write " + operands[2] + ": " + std::strerror(errno));
    }
    // The preview comes only after the XML is written, so a preview failure returns 1 with the XML
    // already in place.
    if (!preview.empty() && !writePreview(a, b, regions, preview, error)) {
        return fail(error);
    }
    std::printf("%s: %zu differences\n", operands[2].c_str(), regions.size());
    return 0;
}
