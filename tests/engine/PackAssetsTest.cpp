// qmd-pack's asset commands as an author runs them: frame folders packed into a sheet that the
// engine plays frame for frame, and the difference files of the sample game's puzzles found
// again from the picture pairs (also when both are JPEG-compressed).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "TestApp.h"
#include "formats/ImageFile.h"
#include "formats/RgbaImage.h"
#include "platform/EngineClock.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"

namespace {

// A region rectangle in picture pixels, read from the x, y, w and h attributes of a difference
// file.
struct Rect {
    int x;
    int y;
    int w;
    int h;
    // True when r lies wholly within this rectangle, edges included: (2,2 4x4) contains (3,3 3x3)
    // because 3+3 <= 2+4, but it does not contain (3,3 4x4).
    bool contains(const Rect& r) const {
        return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
    }
};

// Formats a rectangle for failure messages, for example (5,8 12x9).
std::string rectText(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
}

// The regions of a difference file, in file order.
std::vector<Rect> readRegions(const std::string& path) {
    std::vector<Rect> regions;
    TiXmlDocument doc;
    // A file that cannot be parsed records a failure but returns an empty list, so the caller's
    // size checks fail instead of the test crashing.
    if (!doc.LoadFile(path.c_str()) || doc.RootElement() == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return regions;
    }
    // Every child of the root counts as a region, whatever its tag, in document order; the JPEG
    // test relies on this order to pair regions by index.
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        regions.push_back(Rect{std::atoi(e->Attribute("x")), std::atoi(e->Attribute("y")),
                               std::atoi(e->Attribute("w")), std::atoi(e->Attribute("h"))});
    }
    return regions;
}

// Runs qmd-pack under timeout, so a tool that hangs fails after 60 s instead of stalling the
// suite.
TestApp::Result pack(const TestApp& app, const std::string& arguments) {
    return app.runCommand("timeout 60 " + std::string(QMD_PACK_PATH) + " " + arguments);
}

// A frame picture whose every pixel tells the sprite, action and frame apart: a colour of its
// own, a transparent border and a half-transparent band.
RgbaImage framePicture(int w, int h, int seed) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            // Channel values wrap at 256, and the seed shifts each channel so that frames differ:
            // at x 0, seed 1 gives red 37 and seed 2 gives red 74.
            p[0] = static_cast<uint8_t>(seed * 37 + x * 5);
            p[1] = static_cast<uint8_t>(seed * 91 + y * 7);
            p[2] = static_cast<uint8_t>(seed * 53 + x * y);
            // Alpha is 0 on the one-pixel border, 128 on the middle row and 255 elsewhere, so
            // transparent, blended and opaque pixels all reach the comparison.
            p[3] = border ? 0 : y == h / 2 ? 128 : 255;
        }
    }
    return image;
}

// Draws a picture the way a frame is drawn: blended onto the screen-format surface.
SDL_Surface* drawnPicture(const std::string& path, SDL_Surface* like, Uint32 background) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // The picture is converted to the screen's format with alpha, so the blit below blends it as
    // the sprite's drawing is expected to.
    SDL_Surface* shown = SDL_DisplayFormatAlpha(loaded);
    SDL_FreeSurface(loaded);
    // A copy of like gives the result the screen's size and format, which firstDifference needs
    // for its comparison.
    SDL_Surface* target = copySurface(like);
    SDL_FillRect(target, nullptr, background);
    SDL_BlitSurface(shown, nullptr, target, nullptr);
    SDL_FreeSurface(shown);
    return target;
}

}  // namespace

TEST(PackAssets, SheetOfFrameFoldersPlaysEveryFrameAsItsPicture) {
    TempAppDir dir;
    TestApp app;
    // Frame numbers in numeric order (2 before 10), sizes differing within a sprite.
    const struct {
        const char* sprite;
        const char* action;
        std::vector<int> numbers;
        int w;
        int h;
    } actions[] = {
        {"hero", "walk", {1, 2, 10, 11}, 20, 30},
        {"hero", "jump_up", {0, 1, 2}, 24, 34},
        {"coin", "spin", {3, 4, 5, 6, 7}, 16, 16},
    };
    // Seeds count from 1 to 12 across all the frames, so each frame picture differs from every
    // other.
    int seed = 0;
    for (const auto& a : actions) {
        for (int n : a.numbers) {
            const std::string file = std::string("frames/") + a.sprite + "/" + a.action + "_" +
                                     std::to_string(n) + ".png";
            // create_directories does nothing when the folder already exists, so it can run once
            // per frame.
            std::filesystem::create_directories(dir.path(std::string("frames/") + a.sprite));
            std::string error;
            ASSERT_TRUE(ImageFile::savePng(framePicture(a.w, a.h, ++seed), dir.path(file), error))
                << error;
        }
    }
    // 25 frames a second: one frame per 40 ms frame of the engine.
    dir.write("frames/hero/walk.txt", "# the walk cycle\nfps 25\n");
    // Extra spaces and a trailing comment on the settings line are expected to be accepted.
    dir.write("frames/hero/jump_up.txt", "fps   25  # quick\n");
    dir.write("frames/coin/spin.txt", "fps 25\n");
    // Runs from the temporary directory with relative paths, so the output names and the summary
    // line are relative as well.
    TestApp::Result r = app.runCommand("cd '" + dir.dir() + "' && timeout 60 " +
                                       std::string(QMD_PACK_PATH) + " sheet frames img/sheet");
    ASSERT_EQ(r.status, 0) << r.err;
    // 12 frames are 4 walk + 3 jump_up + 5 spin; the sheet's size is read back from the written
    // PNG rather than fixed in the test.
    EXPECT_EQ(
        r.out, "img/sheet.png: 12 frames of 2 sprites, " + [&] {
            RgbaImage sheet;
            std::string error;
            ImageFile::load(dir.path("img/sheet.png"), sheet, error);
            return std::to_string(sheet.width()) + " x " + std::to_string(sheet.height());
        }() + "\n");

    SDL_Surface* screen = startVideo(64, 64, 32);
    ASSERT_NE(screen, nullptr) << SDL_GetError();
    // With the virtual clock, each advanceFrame is one engine frame of 40 ms, so a 25 fps action
    // must step exactly one picture per advance.
    EngineClock::useVirtual(true);
    {
        SpriteManager manager;
        ASSERT_TRUE(manager.loadXml("img/sheet.xml", true));
        SpriteDef* hero = manager.findSprite("hero");
        ASSERT_NE(hero, nullptr);
        // The hero's size is the largest of its actions: 24 x 34 from jump_up, not walk's 20 x 30.
        EXPECT_EQ(hero->width(), 24);
        EXPECT_EQ(hero->height(), 34);
        seed = 0;
        const Uint32 background = SDL_MapRGB(screen->format, 10, 200, 30);
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(a.sprite) + "/" + a.action);
            SpriteAction* action = manager.findSprite(a.sprite)->findAction(a.action);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->fps(), 25.0f);
            // frameCount must equal the number of files, which catches frames that were dropped or
            // merged when ordering the numbers.
            ASSERT_EQ(action->frameCount(), static_cast<int>(a.numbers.size()));
            std::unique_ptr<SpriteInstance> sprite(SpriteInstance::create(&manager, a.sprite));
            ASSERT_TRUE(sprite->playAction(a.action, 0, true));
            for (std::size_t i = 0; i < a.numbers.size(); ++i) {
                // The first frame is drawn before any advance, and each later frame after one
                // clock advance and one logic step.
                if (i > 0) {
                    EngineClock::advanceFrame();
                    sprite->logic();
                }
                SDL_FillRect(screen, nullptr, background);
                sprite->draw(screen);
                const std::string file = std::string("frames/") + a.sprite + "/" + a.action + "_" +
                                         std::to_string(a.numbers[i]) + ".png";
                SDL_Surface* expected = drawnPicture(dir.path(file), screen, background);
                // An empty string means that no pixel differs; otherwise the failure names the
                // frame file.
                EXPECT_EQ(firstDifference(screen, expected), "") << file;
                SDL_FreeSurface(expected);
            }
        }
    }
    // The virtual clock and the video subsystem are switched back off, so later tests in the
    // process start from real time.
    EngineClock::useVirtual(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each folder holds one kind of mistake; every run must end with status 1 and exactly one message
// line.
TEST(PackAssets, SheetRefusesWhatItCannotPack) {
    TestApp app;
    std::string error;
    // The inputs are laid out as folder/sprite/file, like frames/hero above.
    for (const char* folder : {"bad/s", "settings/s", "orphan/s", "twice/s"}) {
        std::filesystem::create_directories(app.path(folder));
    }
    ASSERT_TRUE(ImageFile::savePng(framePicture(4, 4, 1), app.path("bad/s/walk.png"), error));
    ASSERT_TRUE(ImageFile::savePng(framePicture(4, 4, 1), app.path("settings/s/a_1.png"), error));
    app.writeFile("settings/s/a.txt", "fps 12\nloop 3\n");
    ASSERT_TRUE(ImageFile::savePng(framePicture(4, 4, 1), app.path("orphan/s/a_1.png"), error));
    app.writeFile("orphan/s/b.txt", "fps 12\n");
    ASSERT_TRUE(ImageFile::savePng(framePicture(4, 4, 1), app.path("twice/s/a_1.png"), error));
    // a_1 and a_01 both read as frame 1 of action a, because the numbers are compared as numbers,
    // not as text.
    ASSERT_TRUE(ImageFile::savePng(framePicture(4, 4, 1), app.path("twice/s/a_01.png"), error));
    const struct {
        std::string dir;
        std::string message;
    } cases[] = {
        {app.path("bad"), app.path("bad/s/walk.png") + ": not a frame name (<action>_<n>.png, n "
                                                       "a number)"},
        {app.path("settings"), app.path("settings/s/a.txt") +
                                   ":2: a sheet has no loop setting: the script says how often "
                                   "an action repeats (SpriteHolder:ShowAction(name, loops))"},
        {app.path("orphan"), app.path("orphan/s/b.txt") + ": no frames of an action 'b' beside it"},
        {app.path("twice"),
         app.path("twice/s/a_1.png") + ": frame 1 of 'a' is also " + app.path("twice/s/a_01.png")},
        {app.path("none"), "cannot read " + app.path("none") + ": No such file or directory"},
    };
    // The whole of stderr must be the message prefixed with qmd-pack:, and the missing folder none
    // must carry the system's error text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        TestApp::Result r = pack(app, "sheet '" + c.dir + "' " + app.path("out"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "qmd-pack: " + c.message + "\n");
    }
}

// Shares one generated sample-game directory among its tests: SetUpTestSuite runs the demo-assets
// generator once and collects the scene names from scenes.xml. SetUp then fails each test if
// generation failed or found fewer than 8 scenes.
class PackDiffTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sApp = new TestApp();
        // A return of 0 from system means the generator exited successfully; its output is
        // discarded.
        sGenerated =
            std::system((std::string(QMD_DEMO_ASSETS_PATH) + " '" + sApp->dir() + "' >/dev/null")
                            .c_str()) == 0;
        TiXmlDocument list;
        // The scene list is read only when generation succeeded; an unreadable list leaves sScenes
        // empty, which SetUp reports.
        if (sGenerated && list.LoadFile(sApp->path("img/scene/scenes.xml").c_str())) {
            for (const TiXmlElement* e = list.RootElement()->FirstChildElement(); e != nullptr;
                 e = e->NextSiblingElement()) {
                sScenes.push_back(e->Attribute("name"));
            }
        }
    }
    // Clears the shared state, so a later run of the suite in the same process starts again from
    // scratch.
    static void TearDownTestSuite() {
        delete sApp;
        sApp = nullptr;
        sScenes.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(sGenerated) << "the generator failed";
        ASSERT_GE(sScenes.size(), 8u);
    }

    // qmd-pack diff on the scene's pair in the format ext; the regions it writes.
    static std::vector<Rect> diff(const std::string& scene, const std::string& ext) {
        // Compares <scene>.<ext> with <scene>_diff.<ext> and writes the regions to
        // <scene>.<ext>.xml, one file per format, so the PNG and JPEG results do not overwrite
        // each other.
        const std::string stem = sApp->path("img/scene/" + scene);
        const std::string out = sApp->path(scene + "." + ext + ".xml");
        TestApp::Result r =
            pack(*sApp, "diff " + stem + "." + ext + " " + stem + "_diff." + ext + " " + out);
        // EXPECT, because a helper that returns a value cannot use ASSERT; after a failure it
        // still reads whatever file exists.
        EXPECT_EQ(r.status, 0) << r.err;
        return readRegions(out);
    }

    static TestApp* sApp;
    static bool sGenerated;
    static std::vector<std::string> sScenes;
};

TestApp* PackDiffTest::sApp = nullptr;
bool PackDiffTest::sGenerated = false;
std::vector<std::string> PackDiffTest::sScenes;

// The generator compares its pictures exactly and knows how many changes it made: each of its
// regions holds exactly one found region, and every found region lies in one of them.
TEST_F(PackDiffTest, FindsEveryChangeOfTheGeneratedScenesAsOneRegion) {
    for (const std::string& scene : sScenes) {
        SCOPED_TRACE(scene);
        const std::vector<Rect> truth = readRegions(sApp->path("img/scene/" + scene + ".xml"));
        const std::vector<Rect> found = diff(scene, "png");
        // Equal counts, one found region inside each true region, and every found region inside
        // some true region together mean that no change was split, merged or invented.
        ASSERT_EQ(found.size(), truth.size());
        for (const Rect& t : truth) {
            int inside = 0;
            for (const Rect& f : found) {
                inside += t.contains(f) ? 1 : 0;
            }
            EXPECT_EQ(inside, 1) << rectText(t);
        }
        for (const Rect& f : found) {
            bool held = false;
            for (const Rect& t : truth) {
                held = held || t.contains(f);
            }
            EXPECT_TRUE(held) << rectText(f);
        }
    }
}

// JPEG noise stays below the default threshold: the compressed pair gives the regions of the
// exact pair, each edge within a pixel.
TEST_F(PackDiffTest, JpegCompressedPairsGiveTheSameRegions) {
    for (const std::string& scene : sScenes) {
        SCOPED_TRACE(scene);
        for (const char* suffix : {"", "_diff"}) {
            const std::string stem = sApp->path("img/scene/" + scene + suffix);
            RgbaImage picture;
            std::string error;
            ASSERT_TRUE(ImageFile::load(stem + ".png", picture, error)) << error;
            // Quality 85 adds compression noise to both pictures of the pair.
            ASSERT_TRUE(ImageFile::saveJpeg(picture, stem + ".jpg", 85, error)) << error;
        }
        const std::vector<Rect> exact = diff(scene, "png");
        const std::vector<Rect> compressed = diff(scene, "jpg");
        ASSERT_EQ(compressed.size(), exact.size());
        // Regions are paired by file order, so the packer must write them in the same order for
        // both formats.
        for (std::size_t i = 0; i < exact.size(); ++i) {
            const Rect& e = exact[i];
            const Rect& c = compressed[i];
            EXPECT_LE(std::abs(c.x - e.x), 1) << rectText(e) << " " << rectText(c);
            EXPECT_LE(std::abs(c.y - e.y), 1) << rectText(e) << " " << rectText(c);
            // The right edges x + w are compared: (10,10 5x5) against (11,10 5x5) differs by 1 on
            // both edges and passes.
            EXPECT_LE(std::abs(c.x + c.w - e.x - e.w), 1) << rectText(e) << " " << rectText(c);
            EXPECT_LE(std::abs(c.y + c.h - e.y - e.h), 1) << rectText(e) << " " << rectText(c);
        }
    }
}

TEST_F(PackDiffTest, WritesThePreviewAndRefusesPairsOfDifferentSizes) {
    const std::string stem = sApp->path("img/scene/" + sScenes[0]);
    TestApp::Result r = pack(*sApp, "diff --preview " + sApp->path("preview.png") + " " + stem +
                                        ".png " + stem + "_diff.png " + sApp->path("d.xml"));
    ASSERT_EQ(r.status, 0) << r.err;
    RgbaImage preview;
    std::string error;
    ASSERT_TRUE(ImageFile::load(sApp->path("preview.png"), preview, error)) << error;
    // The preview shows both 240 x 150 pictures side by side, 8 pixels apart: 488 wide, with the
    // second picture starting at 248.
    EXPECT_EQ(preview.width(), 2 * 240 + 8);
    EXPECT_EQ(preview.height(), 150);
    // The first region's outline, red, on both pictures.
    const Rect first = readRegions(sApp->path("d.xml")).at(0);
    ASSERT_LT(first.y + first.h, 150);
    for (int left : {0, 248}) {
        // The pixel at x + w and y + h, one past the region's last column and row, is expected to
        // be red in both halves.
        const uint8_t* p = preview.pixel(left + first.x + first.w, first.y + first.h);
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 0);
    }

    // The 488 x 150 preview used as the second picture gives a size mismatch with the 240 x 150
    // scene.
    r = pack(*sApp,
             "diff " + stem + ".png " + sApp->path("preview.png") + " " + sApp->path("e.xml"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "qmd-pack: " + stem + ".png is 240 x 150 but " + sApp->path("preview.png") +
                         " is 488 x 150: the pictures must be the same size\n");
    // A threshold of 300 is refused as an argument error, with status 2 rather than the status 1
    // of input errors.
    r = pack(*sApp, "diff --threshold 300 a b c");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad value for --threshold: '300'"), std::string::npos) << r.err;
}
