// Whole frames of three scenes on a 240 x 320 16-bit screen (the game's mode) on SDL's dummy
// driver: the engine running a game script (subject: GUI logic, drawing and the flip of one
// frame on the virtual clock) against a plain C/SDL program drawing the same pictures and
// texts the plain way (baseline, bench/plain/PlainScenes.c):
//   DrawSprites<N>: N moving 32 x 32 alpha sprites, 10 of them turning, and 20 labels, for
//     N = 100, 1000 and 10000.
//   DrawButtons: 100 sprite buttons with captions, 25 of them gliding.
//   DrawGame: the game screen: background, the picture pair with 5 marked differences, the
//     time bar and two texts.
// Both sides load the same files, written to a temporary directory first.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "formats/ScriptScramble.h"
#include "platform/EngineClock.h"
#include "plain/PlainScenes.h"
#include "runtime/FindDiffFrame.h"

namespace {

// Both sides run these frames untimed before the measured loop, so each measurement starts past
// the scene's first frames.
constexpr int kWarmUpFrames = 5;

// A picture whose pixels come from colour(x, y) as 0xAARRGGBB.
template <typename Colour>
void writePicture(const TempAppDir& dir, const std::string& name, int width, int height,
                  Colour colour) {
    // Sets each pixel on its own: the colour's low 24 bits become RGB and its top byte the alpha,
    // so 0xC0FFD040 gives RGB 0xFFD040 with alpha 0xC0.
    SDL_Surface* s = makePicture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Uint32 argb = colour(x, y);
            fillRect(s, x, y, 1, 1, argb & 0xFFFFFF, static_cast<Uint8>(argb >> 24));
        }
    }
    dir.writePicture(name, s);
    SDL_FreeSurface(s);
}

// Red comes from x and green from y, each masked to 8 bits so that larger coordinates wrap:
// opaque(3, 260, 0x40) = 0xFF030440.
Uint32 opaque(int x, int y, Uint32 blue) {
    return 0xFF000000u | static_cast<Uint32>(x & 0xFF) << 16 | static_cast<Uint32>(y & 0xFF) << 8 |
           blue;
}

// Every file of the scenes, and the sheet "sheet.xml" naming sprite, button, bg and timebar,
// each with the action "pic" (the button's is "unpress").
void writeFiles(const TempAppDir& dir) {
    // A disc with a soft edge, transparent corners.
    writePicture(dir, "sprite.png", 32, 32, [](int x, int y) {
        // Distance from the centre of the 32 x 32 square; alpha is 255 inside radius 11 and falls
        // linearly to 0 at 15, so r = 13 gives 127.
        const double r = std::hypot(x - 15.5, y - 15.5);
        const double a = r < 11.0 ? 255.0 : r < 15.0 ? 255.0 * (15.0 - r) / 4.0 : 0.0;
        return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(x * 8) << 16 |
               static_cast<Uint32>(y * 8) << 8 | 0xA0;
    });
    // A bar with rounded, half-transparent corners.
    writePicture(dir, "button.png", 44, 18, [](int x, int y) {
        // ex and ey are the distances to the nearest side and top or bottom edge: a sum of at most
        // 1 is a transparent corner pixel, a sum of 2 is half alpha (0x80), and anything else is
        // opaque.
        const int ex = std::min(x, 43 - x);
        const int ey = std::min(y, 17 - y);
        const Uint32 a = ex + ey <= 1 ? 0 : ex + ey == 2 ? 0x80 : 0xFF;
        return a << 24 | 0x3060C0 | static_cast<Uint32>(y * 4);
    });
    writePicture(dir, "bg.png", 240, 320, [](int x, int y) { return opaque(x, y, 0x40); });
    writePicture(dir, "scene.png", 240, 150, [](int x, int y) { return opaque(x, y, 0x80); });
    // Swapping x and y gives the second picture a different gradient from scene.png.
    writePicture(dir, "scene_diff.png", 240, 150, [](int x, int y) { return opaque(y, x, 0xC0); });
    writePicture(dir, "timebar.png", 118, 8,
                 [](int x, int) { return 0xC0000000u | static_cast<Uint32>(x * 2) << 8 | 0x20; });
    const auto marker = [](int, int) { return 0xC0FFD040u; };
    // Alpha is 0x80 and blue is x, which stays below 240 and so fits in one byte.
    writePicture(dir, "marker/line.png", 240, 4, [](int x, int) { return 0x80000000u | x; });
    for (const char* kind : {"target", "help"}) {
        const std::string k = kind;
        // Only a 4-pixel border around the 16 x 16 corner is coloured; the middle 8 x 8 is fully
        // transparent.
        writePicture(dir, "marker/" + k + "_corner.png", 16, 16, [](int x, int y) {
            return (x < 4 || x >= 12 || y < 4 || y >= 12) ? 0xE0FFD040u : 0u;
        });
        writePicture(dir, "marker/" + k + "_line.png", 240, 4, marker);
        writePicture(dir, "marker/" + k + "_vline.png", 4, 150, marker);
    }
    // Five regions: for i = 4 the code gives x = 190, y = 20 + (4 % 3) * 35 = 55, w = 32 and h =
    // 24.
    std::ostringstream regions;
    regions << "<pic w=\"240\" h=\"150\">";
    for (int i = 0; i < 5; ++i) {
        regions << "<d x=\"" << 10 + i * 45 << "\" y=\"" << 20 + i % 3 * 35 << "\" w=\""
                << 20 + i * 3 << "\" h=\"" << 16 + i * 2 << "\"/>";
    }
    regions << "</pic>";
    dir.write("scene.xml", regions.str());
    // Each sprite has one action with a single frame covering the whole picture.
    const auto sprite = [](const char* name, const char* pic, int w, int h, bool alpha,
                           const char* action) {
        std::ostringstream s;
        s << "<s name=\"" << name << "\" pic=\"" << pic << "\" w=\"" << w << "\" h=\"" << h << "\""
          << (alpha ? " alpha_channel=\"1\"" : "") << "><a name=\"" << action
          << "\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"" << w << "\" h=\"" << h << "\"/></a></s>";
        return s.str();
    };
    dir.write("sheet.xml", "<Game><Sprites>" + sprite("sprite", "sprite.png", 32, 32, true, "pic") +
                               sprite("button", "button.png", 44, 18, true, "unpress") +
                               sprite("bg", "bg.png", 240, 320, false, "pic") +
                               sprite("timebar", "timebar.png", 118, 8, true, "pic") +
                               "</Sprites></Game>");
}

// The start of every scene's script: the screen, the sheet, a font of that size, the root
// container (opaque, the plain program's background colour) and the table `kept`.
std::string scriptStart(int fontSize) {
    // `label` adds to whatever the global `root` is at the time of the call and stores the widget
    // in `kept`. The step function from `glider` adds 40 ms per call, matching lua_sleep(40). At 0
    // ms it sends the widgets to their second places (p[3], p[4]), at 2000 ms back to the first,
    // at 4000 ms forward again, and so on.
    return std::string(
               "S_Init(0x20)\n"
               "assert(S_SetVideoMode(240, 320, 16, 0))\n"
               "init_gui()\n"
               "sheet = SpriteManager()\n"
               "assert(sheet:LoadXml('sheet.xml'))\n"
               "font = TrueType_Font('") +
           kDejaVuSans + "', " + std::to_string(fontSize) +
           ")\n"
           "root = Container()\n"
           "root:setSize(240, 320)\n"
           "root:setOpaque(true)\n"
           "root:setBaseColor(30, 40, 60, 255)\n"
           "SetTopContainer(root)\n"
           "kept = {}\n"
           "function label(text, x, y, w, h, align)\n"
           "    local l = Label()\n"
           "    l:setSize(w, h)\n"
           "    l:setTrueTypeFont(font)\n"
           "    l:setCaptionColor(255, 255, 255)\n"
           "    l:setAlignment(align)\n"
           "    l:setCaption(text)\n"
           "    root:add(l, x, y)\n"
           "    kept[#kept + 1] = l\n"
           "end\n"
           // Glides of widget i (0-based) of list between its two places, 2000 ms each way.
           "function glider(list, places)\n"
           "    local time = 0\n"
           "    return function()\n"
           "        if time % 2000 == 0 then\n"
           "            local back = time % 4000 ~= 0\n"
           "            for i, w in ipairs(list) do\n"
           "                local p = places[i]\n"
           "                if back then w:moveTo(p[1], p[2], 2000)\n"
           "                else w:moveTo(p[3], p[4], 2000) end\n"
           "            end\n"
           "        end\n"
           "        time = time + 40\n"
           "    end\n"
           "end\n";
}

// The modulos keep a 32 x 32 sprite on the 240 x 320 screen: x is at most 207 and y at most 287.
// For i = 1 the places are (37, 53) and (171, 179). Only the first R sprites turn, by 5 degrees
// per frame, and each is 36 degrees apart from the one before. The labels sit in two columns, 30
// pixels apart.
std::string spritesScript(int count, int turning, int labels) {
    std::ostringstream s;
    s << scriptStart(13) << "local N, R, L = " << count << ", " << turning << ", " << labels
      << "\n"
         "local sprites, places = {}, {}\n"
         "for i = 0, N - 1 do\n"
         "    local w = SpriteIcon(sheet, 'sprite')\n"
         "    w:ShowAction('pic')\n"
         "    w:setSize(32, 32)\n"
         "    local p = {i * 37 % 208, i * 53 % 288, (i * 71 + 100) % 208, (i * 29 + 150) % 288}\n"
         "    root:add(w, p[1], p[2])\n"
         "    sprites[i + 1], places[i + 1] = w, p\n"
         "end\n"
         "for j = 0, L - 1 do\n"
         "    label('Label ' .. (j + 1), 8 + j % 2 * 120, 8 + math.floor(j / 2) * 30, 100, 16, 0)\n"
         "end\n"
         "local step = glider(sprites, places)\n"
         "local frame = 0\n"
         "while true do\n"
         "    step()\n"
         "    frame = frame + 1\n"
         "    for i = 0, R - 1 do sprites[i + 1]:SetAngle((frame * 5 + i * 36) % 360) end\n"
         "    lua_sleep(40)\n"
         "end\n";
    return s.str();
}

// Buttons fill a grid 5 cells wide, with 48-pixel columns and 16-pixel rows. Every fourth button
// glides while i / 4 < G, so N = 100 and G = 25 give i = 0, 4, ..., 96, which is 25 gliders. Each
// glides (x + 96) % 200 across: for i = 4, from x = 194 to x = 90.
std::string buttonsScript(int count, int gliding) {
    std::ostringstream s;
    s << scriptStart(11) << "local N, G = " << count << ", " << gliding
      << "\n"
         "local gliders, places = {}, {}\n"
         "for i = 0, N - 1 do\n"
         "    local b = SpriteButton(sheet, 'button')\n"
         "    b:setTrueTypeFont(font)\n"
         "    b:setCaptionColor(255, 255, 255, 255, 255, 255, 255, 255, 255)\n"
         "    b:setCaption('B' .. (i + 1))\n"
         "    b:ShowAction('unpress')\n"
         "    b:setSize(44, 18)\n"
         "    local x, y = i % 5 * 48 + 2, math.floor(i / 5) * 16\n"
         "    root:add(b, x, y)\n"
         "    kept[#kept + 1] = b\n"
         "    if i % 4 == 0 and i / 4 < G then\n"
         "        gliders[#gliders + 1] = b\n"
         "        places[#places + 1] = {x, y, (x + 96) % 200, y}\n"
         "    end\n"
         "end\n"
         "local step = glider(gliders, places)\n"
         "while true do\n"
         "    step()\n"
         "    lua_sleep(40)\n"
         "end\n";
    return s.str();
}

// checkPic must report the five regions written to scene.xml, and help is called once for each.
// Setting the global `root` to the box makes the two labels below children of the box.
std::string gameScript() {
    // The background picture covers the screen: the root paints none, as in the shipped game.
    return scriptStart(11) +
           "root:setOpaque(false)\n"
           "local box = FindDiffContainer(sheet, 'bg')\n"
           "box:setSize(240, 320)\n"
           "box:ShowAction('pic')\n"
           "root:add(box, 0, 0)\n"
           "local upper, lower = FindDiffPic(), FindDiffPic()\n"
           "upper:setSize(240, 150)\n"
           "lower:setSize(240, 150)\n"
           "box:add(upper, 0, 20)\n"
           "box:add(lower, 0, 170)\n"
           "upper:setGameImgPath('marker')\n"
           "upper:setPic('scene.png')\n"
           "assert(upper:checkPic() == 5)\n"
           "for i = 1, 5 do upper:help() end\n"
           "local bar = SpriteProcess(sheet, 'timebar')\n"
           "bar:ShowAction('pic')\n"
           "bar:setSize(118, 8)\n"
           "bar:setType('h')\n"
           "bar:setMinMax(0, 100)\n"
           "bar:setValue(60)\n"
           "box:add(bar, 78, 6)\n"
           "kept = {box, upper, lower, bar}\n"
           "root = box\n"
           "label('Found 0/5', 100, 4, 60, 14, 0)\n"
           "label('3', 200, 4, 16, 14, 0)\n"
           "while true do lua_sleep(40) end\n";
}

// Lets the benchmark run a single frame through FindDiffFrame::runFrame.
class BenchFrame : public FindDiffFrame {
  public:
    void step() { runFrame(false); }
};

// The engine running script on the virtual clock, in a temporary application directory.
class EngineScene {
  public:
    // The video driver and the virtual clock are set up before the frame is made. The script is
    // written scrambled with the default key as sc/game.sc. init runs only when the frame has a
    // Lua state; otherwise ready() reports the failure.
    explicit EngineScene(const std::string& script) {
        startVideoDriver();
        EngineClock::useVirtual(true);
        writeFiles(mDir);
        std::string stored = script;
        ScriptScramble::file(stored, ScriptScramble::defaultKey());
        mDir.write("sc/game.sc", stored);
        mFrame = std::make_unique<BenchFrame>();
        if (mFrame->lua() != nullptr) {
            mFrame->init();
        }
    }
    // The frame is destroyed before the clock goes back to real time and video shuts down. The
    // temporary directory outlives it, because members are destroyed after the destructor body.
    ~EngineScene() {
        mFrame.reset();
        EngineClock::useVirtual(false);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // All four conditions must hold; a script that failed or stopped leaves the benchmark skipped
    // rather than timing a dead scene.
    bool ready() const {
        return mFrame->lua() != nullptr && !mFrame->startFailed() && mFrame->running() &&
               mFrame->topContainer() != nullptr;
    }
    void frame() { mFrame->step(); }

  private:
    TempAppDir mDir;
    std::unique_ptr<BenchFrame> mFrame;
};

// Each timed iteration is exactly one engine frame, after the untimed warm-up frames.
void runEngine(benchmark::State& state, const std::string& script) {
    EngineScene scene(script);
    if (!scene.ready()) {
        state.SkipWithError("the scene's script did not start");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        scene.frame();
    }
    for (auto _ : state) {
        scene.frame();
    }
}

// The plain program's scene over the same files.
template <typename Open>
void runPlain(benchmark::State& state, Open open) {
    // Writes the same files and opens the same 240 x 320 16-bit mode as the engine side. The scene
    // is closed only if it opened, and video is shut down in either case.
    TempAppDir dir;
    writeFiles(dir);
    if (startVideo(240, 320, 16) == nullptr) {
        state.SkipWithError("no video");
        return;
    }
    PlainScene* scene = open(dir.dir().c_str());
    if (scene == nullptr) {
        state.SkipWithError("the plain scene did not open");
    } else {
        for (int i = 0; i < kWarmUpFrames; ++i) {
            plain_frame(scene);
        }
        for (auto _ : state) {
            plain_frame(scene);
        }
        plain_close(scene);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// 10 turning sprites and 20 labels, the same counts spritesEngine passes to its script.
template <int count>
void spritesPlain(benchmark::State& state) {
    runPlain(state,
             [](const char* dir) { return plain_sprites_open(dir, kDejaVuSans, count, 10, 20); });
}

template <int count>
void spritesEngine(benchmark::State& state) {
    runEngine(state, spritesScript(count, 10, 20));
}

void buttonsPlain(benchmark::State& state) {
    runPlain(state, [](const char* dir) { return plain_buttons_open(dir, kDejaVuSans, 100, 25); });
}

void buttonsEngine(benchmark::State& state) {
    runEngine(state, buttonsScript(100, 25));
}

void gamePlain(benchmark::State& state) {
    runPlain(state, [](const char* dir) { return plain_game_open(dir, kDejaVuSans); });
}

void gameEngine(benchmark::State& state) {
    runEngine(state, gameScript());
}

}  // namespace

// Each "<name>/baseline" and "<name>/subject" pair shares the default time unit, so BenchMain's
// ratio compares like with like.
BENCHMARK(spritesPlain<100>)->Name("DrawSprites100/baseline");
BENCHMARK(spritesEngine<100>)->Name("DrawSprites100/subject");
BENCHMARK(spritesPlain<1000>)->Name("DrawSprites1000/baseline");
BENCHMARK(spritesEngine<1000>)->Name("DrawSprites1000/subject");
BENCHMARK(spritesPlain<10000>)->Name("DrawSprites10000/baseline");
BENCHMARK(spritesEngine<10000>)->Name("DrawSprites10000/subject");
BENCHMARK(buttonsPlain)->Name("DrawButtons/baseline");
BENCHMARK(buttonsEngine)->Name("DrawButtons/subject");
BENCHMARK(gamePlain)->Name("DrawGame/baseline");
BENCHMARK(gameEngine)->Name("DrawGame/subject");
