// The sample game's generated assets: the generator runs into a temporary application
// directory, and the puzzles, sheets, fonts, markers and sounds are checked as the game
// reads them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <guichan/exception.hpp>
#include <guichan/image.hpp>
#include <guichan/imagefont.hpp>
#include <guichan/sdl/sdlimageloader.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "audio/AudioHeaderCheck.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"

namespace {

// A half-open rectangle: {10, 5, 4, 3} contains (13, 7) but not (14, 7) or (13, 8).
struct Region {
    int x;
    int y;
    int w;
    int h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A picture as 32-bit RGBA whatever the file's format (null when it cannot be loaded).
SDL_Surface* loadRgba(const std::string& path) {
    // The picture as loaded, in whatever pixel format the file had.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    // makePicture's surface serves only for its pixel format and is freed right after the
    // conversion. The caller owns the converted surface and must free it.
    SDL_Surface* rgba = makePicture(loaded->w, loaded->h);
    SDL_Surface* converted = SDL_ConvertSurface(loaded, rgba->format, SDL_SWSURFACE);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return converted;
}

std::string readFile(const std::string& path) {
    // Binary mode, so bytes reach the comparisons unchanged. The whole file is read into one
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool generate(const std::string& dir) {
    // Runs the generator binary on the single-quoted directory. It returns true only when
    // std::system reports status 0.
    const std::string command = std::string(QMD_DEMO_ASSETS_PATH) + " '" + dir + "'";
    return std::system(command.c_str()) == 0;
}

class DemoAssetsTest : public ::testing::Test {
  protected:
    // The generator runs once for the whole suite into one TempAppDir, and every test reads from
    // it. sGenerated records the outcome so that each test can fail on its own.
    static void SetUpTestSuite() {
        sDir = new TempAppDir();
        sGenerated = generate(sDir->dir());
    }
    static void TearDownTestSuite() {
        delete sDir;
        sDir = nullptr;
    }
    // Each test also starts a 240 x 320, 16-bit video mode and stops at once if the generator
    // failed or the mode could not be set. TearDown shuts the video subsystem down again.
    void SetUp() override {
        ASSERT_TRUE(sGenerated) << "the generator failed";
        mScreen = startVideo(240, 320, 16);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Resolves a path relative to the generated application directory.
    static std::string path(const std::string& relative) { return sDir->path(relative); }

    static TempAppDir* sDir;
    static bool sGenerated;
    SDL_Surface* mScreen = nullptr;
};

TempAppDir* DemoAssetsTest::sDir = nullptr;
bool DemoAssetsTest::sGenerated = false;

TEST_F(DemoAssetsTest, EveryPuzzleHasATwinAndRegionsAroundEveryDifference) {
    TiXmlDocument list;
    ASSERT_TRUE(list.LoadFile(path("img/scene/scenes.xml").c_str()));
    std::vector<std::pair<std::string, int>> scenes;
    for (const TiXmlElement* e = list.RootElement()->FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement()) {
        // Each scene entry gives its name, and its count of differences in the diffs attribute.
        scenes.emplace_back(e->Attribute("name"), std::atoi(e->Attribute("diffs")));
    }
    EXPECT_GE(scenes.size(), 8u);
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.first);
        const std::string stem = path("img/scene/" + scene.first);
        SDL_Surface* picture = loadRgba(stem + ".png");
        SDL_Surface* twin = loadRgba(stem + "_diff.png");
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(twin, nullptr);
        // Each puzzle picture is 240 x 150, and its twin must match that size exactly.
        EXPECT_EQ(picture->w, 240);
        EXPECT_EQ(picture->h, 150);
        ASSERT_EQ(twin->w, picture->w);
        ASSERT_EQ(twin->h, picture->h);

        TiXmlDocument doc;
        ASSERT_TRUE(doc.LoadFile((stem + ".xml").c_str()));
        const TiXmlElement* root = doc.RootElement();
        // The scene's own XML repeats the picture size in w and h.
        EXPECT_EQ(std::atoi(root->Attribute("w")), picture->w);
        EXPECT_EQ(std::atoi(root->Attribute("h")), picture->h);
        std::vector<Region> regions;
        for (const TiXmlElement* e = root->FirstChildElement(); e != nullptr;
             e = e->NextSiblingElement()) {
            regions.push_back(Region{std::atoi(e->Attribute("x")), std::atoi(e->Attribute("y")),
                                     std::atoi(e->Attribute("w")), std::atoi(e->Attribute("h"))});
        }
        // A scene has between 5 and 7 regions, and exactly as many as the scenes list gives in
        // diffs.
        EXPECT_GE(regions.size(), 5u);
        EXPECT_LE(regions.size(), 7u);
        EXPECT_EQ(static_cast<int>(regions.size()), scene.second);

        // Counts the differing pixels that fall in each region; a pixel in two regions would count
        // for both, which the overlap check below rules out. A differing pixel in no region adds
        // to outside.
        std::vector<int> differing(regions.size(), 0);
        int outside = 0;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                if (pixelAt(picture, x, y) == pixelAt(twin, x, y)) {
                    continue;
                }
                bool covered = false;
                for (std::size_t i = 0; i < regions.size(); ++i) {
                    if (regions[i].contains(x, y)) {
                        ++differing[i];
                        covered = true;
                    }
                }
                outside += covered ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0) << "differing pixels outside every region";
        for (std::size_t i = 0; i < regions.size(); ++i) {
            const Region& r = regions[i];
            // Every region must cover at least one differing pixel.
            EXPECT_GT(differing[i], 0) << "region " << i << " covers no difference";
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= picture->w &&
                        r.y + r.h <= picture->h)
                << "region " << i << " is not inside the picture";
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                const Region& s = regions[j];
                // Strict comparisons: regions that merely share an edge, such as x 0 width 10
                // beside x 10, do not count as overlapping.
                EXPECT_FALSE(r.x < s.x + s.w && s.x < r.x + r.w && r.y < s.y + s.h &&
                             s.y < r.y + r.h)
                    << "regions " << i << " and " << j << " overlap";
            }
        }
        SDL_FreeSurface(picture);
        SDL_FreeSurface(twin);
    }
}

TEST_F(DemoAssetsTest, SheetsDefineTheWidgetsSpritesAndActions) {
    SpriteManager manager;
    // Both sheets load into one manager, so sprites from ui.xml and game.xml are looked up
    // together below.
    ASSERT_TRUE(manager.loadXml("xml/ui.xml", true));
    ASSERT_TRUE(manager.loadXml("xml/game.xml", true));
    const struct {
        const char* sprite;
        int w;
        int h;
        std::vector<std::string> actions;
    } expected[] = {
        {"button", 120, 36, {"press", "focus", "unpress"}},
        {"button_small", 80, 28, {"press", "focus", "unpress"}},
        {"button_round", 40, 40, {"press", "focus", "unpress"}},
        {"icons", 24, 24, {"play", "pause", "hint", "sound_on", "sound_off", "home", "settings"}},
        {"radio", 24, 24, {"checked", "unchecked", "focus"}},
        {"radio_focus", 24, 24, {"focus"}},
        {"toggle", 40, 22, {"checked", "unchecked"}},
        {"slider_bar", 160, 16, {"pic"}},
        {"slider_thumb", 20, 24, {"unpress", "focus", "press"}},
        {"progress_back", 200, 14, {"pic"}},
        {"progress_fill", 200, 14, {"pic"}},
        {"timebar_back", 236, 8, {"pic"}},
        {"timebar_fill", 236, 8, {"pic"}},
        {"panel", 200, 180, {"pic"}},
        {"bg_menu", 240, 320, {"pic"}},
        {"bg_game", 240, 25, {"pic"}},
        {"digits", 14, 220, {"pic"}},
        {"digits_small", 8, 132, {"pic"}},
        {"sparkle", 48, 48, {"found"}},
        {"miss", 32, 32, {"miss"}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.sprite);
        int w = 0;
        int h = 0;
        // getSpriteSize must return true for each listed sprite and fill in its w and h.
        ASSERT_TRUE(manager.getSpriteSize(e.sprite, w, h));
        EXPECT_EQ(w, e.w);
        EXPECT_EQ(h, e.h);
        const SpriteDef* def = manager.findSprite(e.sprite);
        for (const std::string& action : e.actions) {
            EXPECT_NE(def->findAction(action.c_str()), nullptr) << action;
        }
    }
    // Every frame of every sprite lies inside its picture and has the sprite's size.
    for (const auto& sprite : manager.sprites()) {
        SCOPED_TRACE(sprite.first);
        const SpriteDef& def = *sprite.second;
        SDL_Surface* surface = def.picture()->surface();
        ASSERT_NE(surface, nullptr);
        EXPECT_FALSE(def.actions().empty());
        for (const auto& action : def.actions()) {
            // Every action needs a positive frame rate.
            EXPECT_GT(action.second->fps(), 0.0f);
            for (const auto& f : action.second->frames()) {
                EXPECT_EQ(f->width, def.width());
                EXPECT_EQ(f->height, def.height());
                // Each frame rectangle must lie inside the sprite's picture surface.
                EXPECT_TRUE(f->x >= 0 && f->y >= 0 && f->x + f->width <= surface->w &&
                            f->y + f->height <= surface->h)
                    << action.first;
            }
        }
    }
    // The sparkle's found animation needs more than four frames.
    EXPECT_GT(manager.findSprite("sparkle")->findAction("found")->frameCount(), 4);
}

TEST_F(DemoAssetsTest, DigitStripsRepeatTheFirstCellAtTheBottom) {
    for (const char* name : {"img/ui/digits.png", "img/ui/digits_small.png"}) {
        SCOPED_TRACE(name);
        SDL_Surface* strip = loadRgba(path(name));
        ASSERT_NE(strip, nullptr);
        // Ten digits and the wrap cell.
        ASSERT_EQ(strip->h % 11, 0);
        const int cell = strip->h / 11;
        bool same = true;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < strip->w; ++x) {
                // Row y of the first cell is compared against row y of the eleventh cell, which
                // starts at 10 * cell.
                same = same && pixelAt(strip, x, y) == pixelAt(strip, x, y + 10 * cell);
            }
        }
        EXPECT_TRUE(same);
        // Neighbouring digits differ.
        bool differs = false;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < strip->w; ++x) {
                // One differing pixel between the first two cells is enough.
                differs = differs || pixelAt(strip, x, y) != pixelAt(strip, x, y + cell);
            }
        }
        EXPECT_TRUE(differs);
        SDL_FreeSurface(strip);
    }
}

TEST_F(DemoAssetsTest, FontImagesHaveTheGlyphSheetLayout) {
    const std::string glyphs = readFile(path("img/font/glyphs.txt"));
    // 95 characters from space to tilde, the printable ASCII range in order; only its ends are
    // checked.
    ASSERT_EQ(glyphs.size(), 95u);
    EXPECT_EQ(glyphs.front(), ' ');
    EXPECT_EQ(glyphs.back(), '~');
    gcn::SDLImageLoader loader;
    // gcn::ImageFont loads its picture through the library's image loader, so one is set for this
    // test and cleared at its end.
    gcn::Image::setImageLoader(&loader);
    const struct {
        const char* file;
        int height;
    } fonts[] = {
        {"img/font/font.png", 20}, {"img/font/font_small.png", 11}, {"img/font/font_dark.png", 9}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.file);
        SDL_Surface* image = loadRgba(path(f.file));
        ASSERT_NE(image, nullptr);
        // The top-left pixel holds the separator colour, and it must be pure yellow.
        const Uint32 separator = pixelAt(image, 0, 0);
        EXPECT_EQ(colourText(image, 0, 0), "255,255,0");
        // The first column is all separator; the first glyph starts at (1, 0) and is as
        // high as a glyph row, with a separator row under it.
        for (int y = 0; y < image->h; ++y) {
            EXPECT_EQ(pixelAt(image, 0, y), separator) << y;
        }
        for (int y = 0; y < f.height; ++y) {
            EXPECT_NE(pixelAt(image, 1, y), separator) << y;
        }
        // Column 1 is glyph for rows 0 to height - 1 and separator at row height. So the first
        // glyph row is exactly as high as the font is expected to be: 20, 11 or 9.
        EXPECT_EQ(pixelAt(image, 1, f.height), separator);
        SDL_FreeSurface(image);

        std::unique_ptr<gcn::ImageFont> font;
        try {
            // A sheet the library cannot read throws gcn::Exception, which is reported here as a
            // failure with its message.
            font = std::make_unique<gcn::ImageFont>(path(f.file), glyphs);
        } catch (const gcn::Exception& e) {
            FAIL() << e.getMessage();
        }
        EXPECT_EQ(font->getHeight(), f.height);
        for (char c : glyphs) {
            // Every glyph must have a width. "W" wider than "i" shows that widths are measured per
            // glyph.
            EXPECT_GT(font->getWidth(std::string(1, c)), 0) << c;
        }
        EXPECT_GT(font->getWidth("W"), font->getWidth("i"));
    }
    gcn::Image::setImageLoader(nullptr);
}

TEST_F(DemoAssetsTest, MarkerImagesFitTheFrameDrawing) {
    const std::string dir = path("img/marker/");
    SDL_Surface* line = loadRgba(dir + "line.png");
    ASSERT_NE(line, nullptr);
    // line.png spans the full 240-pixel screen width.
    EXPECT_EQ(line->w, 240);
    SDL_FreeSurface(line);
    for (const char* kind : {"target", "help"}) {
        SCOPED_TRACE(kind);
        SDL_Surface* corner = loadRgba(dir + kind + "_corner.png");
        SDL_Surface* edge = loadRgba(dir + kind + "_line.png");
        SDL_Surface* vedge = loadRgba(dir + kind + "_vline.png");
        ASSERT_TRUE(corner != nullptr && edge != nullptr && vedge != nullptr);
        // Corners are squares with an even side, so the top-left quarter is w / 2 wide.
        EXPECT_EQ(corner->w, corner->h);
        EXPECT_EQ(corner->w % 2, 0);
        // The horizontal edge's height and the vertical edge's width are the same line thickness.
        EXPECT_EQ(edge->h, vedge->w);
        // Long enough for any frame side on a 240 x 320 screen.
        EXPECT_GE(edge->w, 320);
        EXPECT_GE(vedge->h, 320);
        // The corner's stroke meets the edges: the top-left quarter's right column is opaque
        // over the line's thickness.
        for (int y = 0; y < edge->h; ++y) {
            // Compares the top byte of each 32-bit pixel, row by row over that thickness. The
            // corner's column at w / 2 - 1 is checked against the edge's first column.
            EXPECT_EQ(pixelAt(corner, corner->w / 2 - 1, y) >> 24, pixelAt(edge, 0, y) >> 24) << y;
        }
        SDL_FreeSurface(corner);
        SDL_FreeSurface(edge);
        SDL_FreeSurface(vedge);
    }
}

TEST_F(DemoAssetsTest, SoundsAreWavFilesOfTheGamesFormat) {
    for (const char* name :
         {"music.wav", "tap.wav", "found.wav", "wrong.wav", "complete.wav", "gameover.wav"}) {
        SCOPED_TRACE(name);
        SDL_AudioSpec audio;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path(std::string("sound/") + name).c_str(), &audio, &buffer, &length),
                  nullptr)
            << SDL_GetError();
        // The game's format: signed 16-bit little-endian at 22050 Hz, stored as mono.
        EXPECT_EQ(audio.format, AUDIO_S16LSB);
        EXPECT_EQ(audio.channels, 1);
        EXPECT_EQ(audio.freq, 22050);
        EXPECT_GT(length, 1000u);
        // Not silent.
        int loudest = 0;
        const Sint16* samples = reinterpret_cast<const Sint16*>(buffer);
        // length counts bytes, so length / 2 is the number of 16-bit samples.
        for (Uint32 i = 0; i < length / 2; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        }
        // The peak must exceed 8000 out of the 32767 range.
        EXPECT_GT(loudest, 8000);
        if (std::string(name) == "music.wav") {
            // At least 10 seconds of music: length / 2 / 22050 must be 10 or more, for example
            // 441000 bytes.
            EXPECT_GE(length / 2 / 22050, 10u);
        }
        SDL_FreeWAV(buffer);
    }
}

TEST_F(DemoAssetsTest, SoundsLoadAsTheGameLoadsThem) {
    // The mixer as the game opens it.
    ASSERT_TRUE(startAudio()) << SDL_GetError();
    // The mixer is opened in stereo although the files are mono, so both loaders must accept mono
    // files into a stereo mixer.
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
    for (const char* name :
         {"music.wav", "tap.wav", "found.wav", "wrong.wav", "complete.wav", "gameover.wav"}) {
        SCOPED_TRACE(name);
        const std::string file = std::string("sound/") + name;
        // The header check must accept each file for 22050 Hz.
        EXPECT_EQ(AudioHeaderCheck::checkFile(path(file).c_str(), 22050),
                  AudioHeaderCheck::Verdict::kAccepted);
        Sound sound;
        // The same relative path goes to both the Sound and the Music loader, and each must
        // succeed.
        EXPECT_TRUE(sound.load(file.c_str())) << Mix_GetError();
        Music music;
        EXPECT_TRUE(music.load(file.c_str())) << Mix_GetError();
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(DemoAssetsTest, LoadingPictureFillsTheScreen) {
    SDL_Surface* loading = loadRgba(path("img/loading.png"));
    ASSERT_NE(loading, nullptr);
    // The loading picture matches the 240 x 320 screen.
    EXPECT_EQ(loading->w, 240);
    EXPECT_EQ(loading->h, 320);
    SDL_FreeSurface(loading);
}

// The menu icon of the packages (--icon SIZE FILE): a square of the size asked for, its rounded
// corners transparent and its middle opaque; a size outside 16 to 512 is a usage error.
TEST_F(DemoAssetsTest, IconIsASquareOfTheSizeAskedFor) {
    TempDir dir;
    for (int size : {48, 64}) {
        const std::string file = dir.path("icon-" + std::to_string(size) + ".png");
        const std::string command = std::string(QMD_DEMO_ASSETS_PATH) + " --icon " +
                                    std::to_string(size) + " '" + file + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        SDL_Surface* icon = loadRgba(file);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        // The corner pixel must be fully transparent, and the centre pixel fully opaque.
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixelAt(icon, 0, 0), icon->format, &r, &g, &b, &a);
        EXPECT_EQ(a, 0) << size;
        SDL_GetRGBA(pixelAt(icon, size / 2, size / 2), icon->format, &r, &g, &b, &a);
        EXPECT_EQ(a, 255) << size;
        SDL_FreeSurface(icon);
    }
    // 8 lies below the accepted range of 16 to 512. The generator must exit with status 2 and
    // write no file, and its error output is discarded.
    const std::string bad =
        std::string(QMD_DEMO_ASSETS_PATH) + " --icon 8 '" + dir.path("x.png") + "' 2>/dev/null";
    const int status = std::system(bad.c_str());
    // WIFEXITED and WEXITSTATUS decode the wait status that std::system returns on POSIX.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path("x.png")));
}

TEST_F(DemoAssetsTest, GenerationIsRepeatable) {
    TempDir dir;
    const std::string& again = dir.path();
    // A second run of the generator into a fresh directory.
    ASSERT_TRUE(generate(again));
    namespace fs = std::filesystem;
    std::set<std::string> first;
    // Both trees are reduced to sets of relative regular-file paths, so the same files must exist
    // in each.
    for (const auto& entry : fs::recursive_directory_iterator(sDir->dir())) {
        if (entry.is_regular_file()) {
            first.insert(fs::relative(entry.path(), sDir->dir()).string());
        }
    }
    std::set<std::string> second;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (entry.is_regular_file()) {
            second.insert(fs::relative(entry.path(), again).string());
        }
    }
    EXPECT_EQ(first, second);
    for (const std::string& file : first) {
        // Each pair of files must match byte for byte.
        EXPECT_TRUE(readFile(sDir->dir() + "/" + file) == readFile(again + "/" + file)) << file;
    }
}

}  // namespace
