// qmd-pack's asset work:
//   PackDiff<W>x<H>: the difference regions of a picture pair resembling photographs (smooth
//     light, grain, shapes; the twin has eight shapes changed and faint grain of its own)
//     against a plain per-pixel difference pass over the same pair (the colour distance of
//     every pixel compared with the threshold, a mask written).
//   PackSheet500: "qmd-pack sheet" on 500 frame pictures (10 sprites, 5 actions of 10 frames,
//     24 to 64 pixels a side) against reading the same 500 pictures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SheetCommand.h"
#include "TempDir.h"
#include "formats/DiffRegionFinder.h"
#include "formats/ImageFile.h"
#include "formats/RgbaImage.h"

namespace {

// The box is clipped to the image and half-open, so column cx + rx and row cy + ry are never
// drawn. A pixel is filled when its normalised distance is at most 1. For cx = 10 and rx = 4, x
// runs 6 to 13, and x = 6 gives dx = -1, which is filled.
void fillEllipse(RgbaImage& image, int cx, int cy, int rx, int ry, const uint8_t colour[3]) {
    for (int y = std::max(0, cy - ry); y < std::min(image.height(), cy + ry); ++y) {
        for (int x = std::max(0, cx - rx); x < std::min(image.width(), cx + rx); ++x) {
            const double dx = static_cast<double>(x - cx) / rx;
            const double dy = static_cast<double>(y - cy) / ry;
            if (dx * dx + dy * dy <= 1) {
                uint8_t* p = image.pixel(x, y);
                p[0] = colour[0];
                p[1] = colour[1];
                p[2] = colour[2];
            }
        }
    }
}

struct Pair {
    RgbaImage a;
    RgbaImage b;
};

// The fixed seed 42 makes every call produce the same pair. The base gradients stay inside 0 to
// 255 even with grain of plus or minus 6 (red 54 to 185, for example), so the casts do not wrap.
Pair photographPair(int w, int h) {
    std::mt19937 random(42);
    Pair pair{RgbaImage(w, h), RgbaImage()};
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = pair.a.pixel(x, y);
            p[0] = static_cast<uint8_t>(60 + 120 * x / w + grain(random));
            p[1] = static_cast<uint8_t>(80 + 100 * y / h + grain(random));
            p[2] = static_cast<uint8_t>(90 + 60 * (x + y) / (w + h) + grain(random));
            p[3] = 255;
        }
    }
    std::uniform_int_distribution<int> px(0, w - 1);
    std::uniform_int_distribution<int> py(0, h - 1);
    // Shape radii scale with the width: 3 to 12 for w = 240, and 40 to 200 for w = 4000.
    std::uniform_int_distribution<int> radius(std::max(3, w / 100), std::max(4, w / 20));
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 60; ++i) {
        const uint8_t colour[3] = {static_cast<uint8_t>(channel(random)),
                                   static_cast<uint8_t>(channel(random)),
                                   static_cast<uint8_t>(channel(random))};
        fillEllipse(pair.a, px(random), py(random), radius(random), radius(random), colour);
    }
    // b starts as a copy of a. Only the first byte of each pixel then gets faint grain of plus or
    // minus 3, clamped to 0 to 255, before eight shapes with fixed second and third bytes (20,
    // 200) are painted.
    pair.b = pair.a;
    std::uniform_int_distribution<int> faint(-3, 3);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = pair.b.row(y);
        for (int i = 0; i < w * 4; i += 4) {
            row[i] = static_cast<uint8_t>(std::clamp(row[i] + faint(random), 0, 255));
        }
    }
    for (int i = 0; i < 8; ++i) {
        const uint8_t colour[3] = {static_cast<uint8_t>(channel(random)), 20, 200};
        fillEllipse(pair.b, px(random), py(random), radius(random), radius(random), colour);
    }
    return pair;
}

const Pair& pairOf(int w, int h) {
    // Each size is generated once and shared by its baseline and subject. std::map nodes do not
    // move, so the returned references stay valid as more sizes are added.
    static std::map<std::pair<int, int>, Pair> pairs;
    auto found = pairs.find({w, h});
    if (found == pairs.end()) {
        found = pairs.emplace(std::make_pair(w, h), photographPair(w, h)).first;
    }
    return found->second;
}

// The plain pass: the colour distance of every pixel against the threshold, into a mask.
template <int W, int H>
void plainDifference(benchmark::State& state) {
    const Pair& pair = pairOf(W, H);
    // Uses the finder's default threshold, so both passes mark pixels by the same rule.
    const int threshold = DiffRegionFinder::Options().threshold;
    std::vector<uint8_t> mask(static_cast<std::size_t>(pair.a.width()) * pair.a.height());
    for (auto _ : state) {
        std::size_t i = 0;
        for (int y = 0; y < pair.a.height(); ++y) {
            const uint8_t* a = pair.a.row(y);
            const uint8_t* b = pair.b.row(y);
            // d is the largest absolute difference over all four bytes, alpha included. The mask
            // is 1 only when d is strictly above the threshold.
            for (int x = 0; x < pair.a.width() * 4; x += 4) {
                int d = std::abs(a[x] - b[x]);
                d = std::max(d, std::abs(a[x + 1] - b[x + 1]));
                d = std::max(d, std::abs(a[x + 2] - b[x + 2]));
                d = std::max(d, std::abs(a[x + 3] - b[x + 3]));
                mask[i++] = d > threshold ? 1 : 0;
            }
        }
        // Keeps the mask writes from being dropped, since nothing else reads the mask.
        benchmark::DoNotOptimize(mask.data());
        benchmark::ClobberMemory();
    }
}

template <int W, int H>
void findRegions(benchmark::State& state) {
    const Pair& pair = pairOf(W, H);
    std::size_t found = 0;
    for (auto _ : state) {
        found = DiffRegionFinder::find(pair.a, pair.b, DiffRegionFinder::Options()).size();
        benchmark::DoNotOptimize(found);
    }
    // Reports the region count from the last iteration; every iteration gets the same result from
    // the same pair.
    state.counters["regions"] = static_cast<double>(found);
}

// 500 frames below a temporary directory, written once.
const TempDir& frames() {
    // Built on the first call and kept for the rest of the run, so both PackSheet500 benchmarks
    // use the same 500 files. Seed 7 fixes the sizes. Each sprite folder holds 5 actions of 10
    // frames, and all frames of one action share one size.
    static TempDir* dir = [] {
        TempDir* made = new TempDir();
        std::mt19937 random(7);
        std::uniform_int_distribution<int> side(24, 64);
        for (int s = 0; s < 10; ++s) {
            for (int a = 0; a < 5; ++a) {
                const std::string folder = made->path("frames/sprite" + std::to_string(s));
                std::filesystem::create_directories(folder);
                const int w = side(random);
                const int h = side(random);
                for (int f = 0; f < 10; ++f) {
                    RgbaImage frame(w, h);
                    // For example, sprite 3, action 2, frame 4 gets the colour (75, 100, 100).
                    const uint8_t colour[3] = {static_cast<uint8_t>(s * 25),
                                               static_cast<uint8_t>(a * 50),
                                               static_cast<uint8_t>(f * 25)};
                    // The ellipse is inset by one pixel on each side, so it stays inside the
                    // frame.
                    fillEllipse(frame, w / 2, h / 2, w / 2 - 1, h / 2 - 1, colour);
                    std::string error;
                    ImageFile::savePng(
                        frame,
                        folder + "/action" + std::to_string(a) + "_" + std::to_string(f) + ".png",
                        error);
                }
            }
        }
        return made;
    }();
    return *dir;
}

void readFrames(benchmark::State& state) {
    const std::string root = frames().path("frames");
    std::vector<std::string> files;
    // The paths are collected once, before timing, so directory scanning is not measured. Only
    // .png files under frames/ are kept.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path().string());
        }
    }
    for (auto _ : state) {
        for (const std::string& file : files) {
            RgbaImage image;
            std::string error;
            benchmark::DoNotOptimize(ImageFile::load(file, image, error));
        }
    }
    state.counters["frames"] = static_cast<double>(files.size());
}

void packSheet(benchmark::State& state) {
    std::string in = frames().path("frames");
    // The output goes to out/sheet, beside frames/ rather than inside it, so readFrames' scan
    // never picks up the sheet.
    std::string out = frames().path("out/sheet");
    // &in[0] gives the mutable char pointers that argv expects. Each iteration runs the whole
    // command again on the same paths.
    char* argv[] = {&in[0], &out[0]};
    for (auto _ : state) {
        if (SheetCommand::run(2, argv) != 0) {
            state.SkipWithError("qmd-pack sheet failed");
            return;
        }
    }
}

}  // namespace

// Each picture size has a baseline and a subject sharing one cached pair, reported in
// milliseconds.
BENCHMARK_TEMPLATE(plainDifference, 240, 320)
    ->Name("PackDiff240x320/baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(findRegions, 240, 320)
    ->Name("PackDiff240x320/subject")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(plainDifference, 4000, 3000)
    ->Name("PackDiff4000x3000/baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(findRegions, 4000, 3000)
    ->Name("PackDiff4000x3000/subject")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readFrames)->Name("PackSheet500/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(packSheet)->Name("PackSheet500/subject")->Unit(benchmark::kMillisecond);
