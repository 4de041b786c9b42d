// Picture-pair costs, on a 240 x 320 16-bit screen (the game's mode) on SDL's dummy driver:
//   GameDraw: one frame of the picture pair (two 240 x 160 pictures, the main one above, the
//     difference view below with 10 regions pasted in and 5 of them found and framed) drawn
//     by the picture pair, against the bare SDL blits that frame consists of, with their
//     rectangles worked out beforehand.
//   GameTap: a tap tested against 1000 regions, none of them hit (the whole list is walked),
//     against a plain loop testing the point against 1000 rectangles.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "game/DiffMarker.h"
#include "game/DiffRegion.h"
#include "game/PicturePair.h"

namespace {

// Each picture of the pair is 240 x 160, so the two stacked pictures fill the 240 x 320 screen
// exactly: the main area is y 0 to 159 and the other area is y 160 to 319.
constexpr int kWidth = 240;
constexpr int kHeight = 160;
constexpr Uint32 kQuiet = 100000;  // long after the last miss: no tremble

// Fills the picture one pixel at a time. The colour mixes the low byte of x, the low byte of y and
// the fixed `blue` byte, so every file written by GameScene has distinct content. Each pixel is
// one fillRect call, but this runs only during setup, never inside a timed loop.
void writePicture(const TempAppDir& dir, const std::string& name, int width, int height,
                  Uint8 blue) {
    SDL_Surface* s = makePicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For example, pixel (3, 2) with blue 0x40 gets 0x030240; x and y are masked to 8
            // bits, so the pattern repeats every 256 pixels.
            fillRect(s, x, y, 1, 1, (x & 0xFF) << 16 | (y & 0xFF) << 8 | blue);
        }
    }
    dir.writePicture(name, s);
    SDL_FreeSurface(s);
}

// The screen, the picture pair loaded from a temporary directory with 10 regions (the
// first 5 found) and the marker images, and the two widgets' areas.
class GameScene {
  public:
    // If startVideo returns null, the constructor stops here with mReady false, and every
    // benchmark using the scene skips. The destructor still runs in that case.
    GameScene() : mScreen(startVideo(240, 320, 16)) {
        if (mScreen == nullptr) {
            return;
        }
        // Every picture and a.xml are written before setPic runs. Whether the load worked is
        // checked through the region count that follows.
        writePicture(mDir, "a.png", kWidth, kHeight, 0x40);
        writePicture(mDir, "a_diff.png", kWidth, kHeight, 0xC0);
        writePicture(mDir, "line.png", kWidth, 4, 0x10);
        writePicture(mDir, "target_corner.png", 16, 16, 0x20);
        writePicture(mDir, "target_line.png", 240, 4, 0x30);
        writePicture(mDir, "target_vline.png", 4, 160, 0x50);
        writePicture(mDir, "help_corner.png", 16, 16, 0x60);
        writePicture(mDir, "help_line.png", 240, 4, 0x70);
        writePicture(mDir, "help_vline.png", 4, 160, 0x80);
        std::ostringstream xml;
        xml << "<pic w=\"240\" h=\"160\">";
        for (int i = 0; i < 10; ++i) {
            // Region i sits at x = 8 + 22i and y = 10 + 28(i % 5), with size (12 + 2i) x (10 + i).
            // For i = 9 that gives x 206, y 122, w 30, h 19, so the right edge at 236 and the
            // bottom at 141 stay inside 240 x 160.
            xml << "<d x=\"" << 8 + i * 22 << "\" y=\"" << 10 + (i % 5) * 28 << "\" w=\""
                << 12 + i * 2 << "\" h=\"" << 10 + i << "\"/>";
        }
        xml << "</pic>";
        mDir.write("a.xml", xml.str());
        gPicturePair.setGameImgPath(".");
        // The scene counts as ready only if the pair loaded and exactly ten regions came from
        // a.xml. Marking the first five as found makes a frame draw five markers, which the
        // baseline's blit count of 54 depends on.
        if (gPicturePair.setPic("a.png", kHeight) && gDiffRegions.size() == 10) {
            for (int i = 0; i < 5; ++i) {
                gDiffRegions[static_cast<std::size_t>(i)].found = true;
            }
            mReady = true;
        }
    }
    // This clears the global picture pair and region list so the next benchmark's GameScene starts
    // empty. mDir is a member, so the temporary directory goes away only after this body has run.
    ~GameScene() {
        gPicturePair.releaseAll();
        gDiffRegions.clear();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool ready() const { return mReady; }

    // May be null when video could not start; check ready() before using it.
    SDL_Surface* mScreen;
    const SDL_Rect mMainArea{0, 0, kWidth, kHeight};
    const SDL_Rect mOtherArea{0, kHeight, kWidth, kHeight};

  private:
    TempAppDir mDir;
    bool mReady = false;
};

// One precomputed SDL_BlitSurface call. Only the position of `to` is used, so its width and height
// are left at zero.
struct Blit {
    SDL_Surface* source;
    SDL_Rect from;
    SDL_Rect to;
};

// Empty pieces (w or h at or below zero) are dropped rather than blitted, which would change the
// count checked in gameDrawBlits. The casts fit the Sint16/Uint16 fields of SDL_Rect.
void addBlit(std::vector<Blit>& blits, SDL_Surface* source, int sx, int sy, int w, int h, int dx,
             int dy) {
    if (w > 0 && h > 0) {
        blits.push_back({source,
                         {static_cast<Sint16>(sx), static_cast<Sint16>(sy), static_cast<Uint16>(w),
                          static_cast<Uint16>(h)},
                         {static_cast<Sint16>(dx), static_cast<Sint16>(dy), 0, 0}});
    }
}

// The blits of one frame of the scene, in drawing order.
std::vector<Blit> frameBlits(const GameScene& scene) {
    std::vector<Blit> blits;
    SDL_Surface* picture = gPicturePair.picture();
    SDL_Surface* line = gPicturePair.bottomLine();
    const MarkerImages target = gPicturePair.targetMarker();
    addBlit(blits, picture, 0, 0, kWidth, kHeight, 0, 0);
    // The line sits on the bottom rows of the main area: with a 4-pixel line, y = 160 - 4 = 156.
    addBlit(blits, line, 0, 0, line->w, line->h, 0, kHeight - line->h);
    const int top = scene.mOtherArea.y;
    addBlit(blits, picture, 0, 0, kWidth, kHeight, 0, top);
    for (const DiffRegion& r : gDiffRegions) {
        // Each region is copied from the same place in the difference picture and shifted down by
        // `top` (160) into the other area.
        addBlit(blits, gPicturePair.differencePicture(), r.x, r.y, r.w, r.h, r.x, top + r.y);
    }
    // The corner image is cut into quarters, one for each corner of a frame. A 16 x 16 corner
    // gives qw = qh = 8.
    const int qw = target.corner->w / 2;
    const int qh = target.corner->h / 2;
    for (const DiffRegion& r : gDiffRegions) {
        if (!r.found) {
            continue;
        }
        const DiffMarker::Frame f = DiffMarker::frame(r.x, top + r.y, r.w, r.h, target.vline->w,
                                                      target.line->h, scene.mOtherArea);
        addBlit(blits, target.corner, 0, 0, qw, qh, f.x, f.y);
        addBlit(blits, target.corner, qw, 0, qw, qh, f.x + f.w - qw, f.y);
        addBlit(blits, target.corner, 0, qh, qw, qh, f.x, f.y + f.h - qh);
        addBlit(blits, target.corner, qw, qh, qw, qh, f.x + f.w - qw, f.y + f.h - qh);
        // The horizontal lines fill the gap between the left and right corner quarters. For f.w =
        // 40 with a 16-wide corner, across = 24, running from f.x + 8 to f.x + 32, where the right
        // quarter begins.
        const int across = f.w - target.corner->w;
        addBlit(blits, target.line, 0, 0, across, target.line->h, f.x + qw, f.y);
        addBlit(blits, target.line, 0, 0, across, target.line->h, f.x + qw,
                f.y + f.h - target.line->h);
        const int down = f.h - target.corner->h;
        addBlit(blits, target.vline, 0, 0, target.vline->w, down, f.x, f.y + qh);
        addBlit(blits, target.vline, 0, 0, target.vline->w, down, f.x + f.w - target.vline->w,
                f.y + qh);
    }
    // The bottom line of the other area is drawn last, over the pasted regions and markers.
    addBlit(blits, line, 0, 0, line->w, line->h, 0, top + kHeight - line->h);
    return blits;
}

void gameDrawBlits(benchmark::State& state) {
    GameScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no picture pair");
        return;
    }
    const std::vector<Blit> blits = frameBlits(scene);
    // Expected count: 2 blits for the main area, 1 for the other picture, 10 pasted regions, 8
    // marker pieces for each of the 5 found regions, and 1 closing line, 54 in all. A different
    // count means a piece was dropped or a region is missing.
    if (blits.size() != 2 + 1 + 10 + 5 * 8 + 1) {
        state.SkipWithError("unexpected blit count");
        return;
    }
    for (auto _ : state) {
        for (const Blit& blit : blits) {
            // The rectangles are copied because SDL_BlitSurface writes the clipped rectangle back
            // into its arguments, which would alter the stored blit for the next iteration.
            SDL_Rect from = blit.from;
            SDL_Rect to = blit.to;
            SDL_BlitSurface(blit.source, &from, scene.mScreen, &to);
        }
    }
}

void gameDrawPair(benchmark::State& state) {
    GameScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no picture pair");
        return;
    }
    for (auto _ : state) {
        // Draws once per area: `true` for the upper main area and `false` for the lower one, the
        // same two halves the baseline blits.
        gPicturePair.draw(scene.mScreen, scene.mMainArea, true, kQuiet);
        gPicturePair.draw(scene.mScreen, scene.mOtherArea, false, kQuiet);
    }
}

// 1000 rectangles in the lower part of the picture; the tap point (120, 10) lies above all
// of them, within reach across for some.
std::vector<SDL_Rect> tapRectangles() {
    std::vector<SDL_Rect> rects;
    // The fixed seed gives both tap benchmarks the same 1000 rectangles: x 0 to 229, y 100 to 139,
    // sides 5 to 19. The tap at y 10 lies above every one of them, so no rectangle is hit and the
    // whole list is walked.
    std::srand(17);
    for (int i = 0; i < 1000; ++i) {
        rects.push_back(
            {static_cast<Sint16>(std::rand() % 230), static_cast<Sint16>(100 + std::rand() % 40),
             static_cast<Uint16>(5 + std::rand() % 15), static_cast<Uint16>(5 + std::rand() % 15)});
    }
    return rects;
}

int findRectangle(const std::vector<SDL_Rect>& rects, int px, int py) {
    const int count = static_cast<int>(rects.size());
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[static_cast<std::size_t>(i)];
        // Half-open test: a point on the right or bottom edge is outside. Returns the first index
        // that matches, or -1.
        if (px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h) {
            return i;
        }
    }
    return -1;
}

void gameTapLoop(benchmark::State& state) {
    const std::vector<SDL_Rect> rects = tapRectangles();
    int px = 120;
    int py = 10;
    for (auto _ : state) {
        // Hiding px and py from the optimiser stops it from computing the search once and reusing
        // the result.
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(py);
        benchmark::DoNotOptimize(findRectangle(rects, px, py));
    }
}

void gameTapRegions(benchmark::State& state) {
    GameScene scene;
    if (!scene.ready()) {
        state.SkipWithError("no picture pair");
        return;
    }
    // The ten regions loaded from a.xml are replaced by the same 1000 rectangles the baseline
    // uses.
    gDiffRegions.clear();
    for (const SDL_Rect& r : tapRectangles()) {
        DiffRegion region;
        region.x = r.x;
        region.y = r.y;
        region.w = r.w;
        region.h = r.h;
        gDiffRegions.push_back(region);
    }
    int ex = 120;
    int ey = 10;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ex);
        benchmark::DoNotOptimize(ey);
        benchmark::DoNotOptimize(gPicturePair.tap(ex, ey, kWidth, kHeight, kQuiet));
    }
    // Checked after timing: a hit would mean the walk stopped early and the timing is not
    // comparable, so the run is marked skipped.
    if (gPicturePair.tap(ex, ey, kWidth, kHeight, kQuiet) != TapOutcome::Miss) {
        state.SkipWithError("the tap hit a region");
    }
}

}  // namespace

BENCHMARK(gameDrawBlits)->Name("GameDraw/baseline");
BENCHMARK(gameDrawPair)->Name("GameDraw/subject");
BENCHMARK(gameTapLoop)->Name("GameTap/baseline");
BENCHMARK(gameTapRegions)->Name("GameTap/subject");
