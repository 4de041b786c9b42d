/*
 * Checks how SpritePicture turns PNG, BMP and GIF files into SDL surfaces. The cases cover
 * conversion to the screen's format with or without alpha, a colour key that hides magenta,
 * deferred loads with release and reload, and failed loads that keep the earlier path. They also
 * cover dropping an alpha channel that has no transparent pixel, and loading before a video mode
 * exists. The fixture opens a video mode for every test and quits SDL afterwards. Its helpers
 * write one 4 x 2 picture into a temporary application directory, blit a loaded picture over a
 * known background and read screen pixels back as 0xRRGGBB. As the cases use them, loadFile's
 * arguments are the path, whether that path is full rather than under the application directory,
 * whether to defer, and whether to keep alpha.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "sprites/PngWriter.h"
#include "sprites/SpritePicture.h"

namespace {

class SpritePictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // 32 x 32 at 32 bits; tests that need a 16-bit screen set a new mode themselves.
        mScreen = startVideo(32, 32, 32);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
        // The relative-path loads look for their files in this img subdirectory.
        std::filesystem::create_directory(mDir.path("img"));
    }
    // Quitting SDL after each test keeps one test's video mode from reaching the next.
    void TearDown() override { SDL_Quit(); }

    // A 4x2 RGBA picture: top row opaque red, magenta, green, blue; bottom row transparent,
    // half-transparent red, opaque magenta, opaque white.
    SDL_Surface* testPicture() {
        SDL_Surface* s = makePicture(4, 2);
        const Uint32 pixels[8] = {
            SDL_MapRGBA(s->format, 255, 0, 0, 255),   SDL_MapRGBA(s->format, 255, 0, 255, 255),
            SDL_MapRGBA(s->format, 0, 255, 0, 255),   SDL_MapRGBA(s->format, 0, 0, 255, 255),
            SDL_MapRGBA(s->format, 10, 20, 30, 0),    SDL_MapRGBA(s->format, 255, 0, 0, 128),
            SDL_MapRGBA(s->format, 255, 0, 255, 255), SDL_MapRGBA(s->format, 255, 255, 255, 255),
        };
        for (int y = 0; y < 2; ++y) {
            // Rows are copied one at a time because the pitch may exceed the 16 bytes of four
            // pixels. This relies on makePicture giving 4 bytes per pixel, the size of the Uint32
            // entries.
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, pixels + y * 4, 16);
        }
        return s;
    }

    std::string writePng(const std::string& name) {
        SDL_Surface* s = testPicture();
        const std::string path = mDir.path(name);
        EXPECT_TRUE(PngWriter::save(s, path));
        SDL_FreeSurface(s);
        return path;
    }

    std::string writeBmp(const std::string& name) {
        SDL_Surface* s = testPicture();
        // BMP keeps no alpha, so the picture is flattened onto a 24-bit surface.
        SDL_Surface* opaque =
            SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 2, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        // With alpha blending off, the blit copies colours as they are. The transparent pixel
        // keeps its colour, the half-transparent red comes out full red, and magenta stays magenta
        // for the key tests.
        SDL_SetAlpha(s, 0, 255);
        SDL_BlitSurface(s, nullptr, opaque, nullptr);
        const std::string path = mDir.path(name);
        EXPECT_EQ(SDL_SaveBMP(opaque, path.c_str()), 0);
        SDL_FreeSurface(opaque);
        SDL_FreeSurface(s);
        return path;
    }

    std::string writeFile(const std::string& name, const std::string& data) {
        const std::string path = mDir.path(name);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // its path is returned. Binary mode keeps arbitrary bytes unchanged.
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }

    // The screen filled with background, with the picture drawn at (0, 0).
    void draw(const SpritePicture& picture, Uint32 background) {
        // The background comes as 0xRRGGBB and is split into its three channels.
        SDL_FillRect(mScreen, nullptr,
                     SDL_MapRGB(mScreen->format, background >> 16, (background >> 8) & 0xFF,
                                background & 0xFF));
        // The key or alpha the surface carries decides how much of the background shows through.
        SDL_BlitSurface(picture.surface(), nullptr, mScreen, nullptr);
    }

    // Reads one pixel of the surface's depth and packs it as 0xRRGGBBAA, with alpha in the low
    // byte. The surface is locked around the read.
    static Uint32 rgbaAt(SDL_Surface* s, int x, int y) {
        SDL_LockSurface(s);
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return (Uint32(r) << 24) | (Uint32(g) << 16) | (Uint32(b) << 8) | a;
    }

    // Drops the alpha byte, leaving 0xRRGGBB to compare with background values.
    Uint32 screenAt(int x, int y) const { return rgbaAt(mScreen, x, y) >> 8; }

    SDL_Surface* mScreen = nullptr;
    TempAppDir mDir;
};

}  // namespace

TEST_F(SpritePictureTest, KeyColourMakesMagentaTransparent) {
    for (const std::string& path : {writeBmp("p.bmp"), writePng("p.png")}) {
        SpritePicture picture;
        // Both files, loaded without alpha, must end up in the screen's depth with no alpha mask.
        ASSERT_TRUE(picture.loadFile(path.c_str(), true, false, false)) << path;
        SDL_Surface* s = picture.surface();
        EXPECT_EQ(s->format->BitsPerPixel, mScreen->format->BitsPerPixel);
        EXPECT_EQ(s->format->Amask, 0u) << "alpha dropped";
        // Once the key is set, the magenta pixels at (1, 0) and (2, 1) show the dark blue
        // background, while red, green, blue and white pass unchanged.
        picture.setColorKey(kMagenta);
        EXPECT_EQ(s->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
        draw(picture, 0x000080);
        EXPECT_EQ(s->flags & SDL_RLEACCEL, Uint32(SDL_RLEACCEL)) << "encoded at the first draw";
        EXPECT_EQ(screenAt(0, 0), 0xFF0000u) << path;
        EXPECT_EQ(screenAt(1, 0), 0x000080u) << path;
        EXPECT_EQ(screenAt(2, 0), 0x00FF00u) << path;
        EXPECT_EQ(screenAt(3, 0), 0x0000FFu) << path;
        EXPECT_EQ(screenAt(2, 1), 0x000080u) << path;
        EXPECT_EQ(screenAt(3, 1), 0xFFFFFFu) << path;
        // Beyond the picture the screen is untouched.
        EXPECT_EQ(screenAt(4, 0), 0x000080u) << path;
    }
}

TEST_F(SpritePictureTest, AlphaPicturesKeepPartialTransparencyAndTheirKey) {
    SpritePicture picture;
    // With alpha kept, (1, 1) stays red at alpha 128, 0xFF000080, and (0, 1) is fully transparent.
    ASSERT_TRUE(picture.loadFile(writePng("a.png").c_str(), true, false, true));
    SDL_Surface* s = picture.surface();
    EXPECT_NE(s->format->Amask, 0u);
    EXPECT_EQ(rgbaAt(s, 1, 1), 0xFF000080u);
    EXPECT_EQ(rgbaAt(s, 0, 1) & 0xFF, 0u);
    draw(picture, 0x0000FF);
    EXPECT_EQ(screenAt(0, 0), 0xFF0000u);
    EXPECT_EQ(screenAt(0, 1), 0x0000FFu);
    EXPECT_EQ(screenAt(3, 1), 0xFFFFFFu);
    // Half-transparent red over blue gives about 128 in both the red and the blue channel.
    const Uint32 blended = screenAt(1, 1);
    EXPECT_NEAR(double(blended >> 16), 128.0, 1.0);
    EXPECT_NEAR(double(blended & 0xFF), 128.0, 1.0);
    // A key on an alpha picture still sets the key flag and the magenta key value on the surface.
    picture.setColorKey(kMagenta);
    EXPECT_EQ(s->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));
    EXPECT_EQ(s->format->colorkey, SDL_MapRGB(s->format, 255, 0, 255));
    // The pixels are still there after the key and a draw.
    draw(picture, 0x0000FF);
    EXPECT_EQ(rgbaAt(s, 1, 1), 0xFF000080u);
}

TEST_F(SpritePictureTest, PathsDeferredLoadsReleaseAndReload) {
    writePng("img/p.png");
    SpritePicture picture;
    int w = 0;
    int h = 0;
    // A fresh picture reports -1 x -1, an empty path and alpha on.
    picture.getSize(w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_STREQ(picture.path(), "");
    EXPECT_TRUE(picture.alpha());

    // A deferred load records the path below the application directory.
    EXPECT_FALSE(picture.loadFile("img/p.png", false, true, false));
    // The deferred call returns false and loads nothing, yet it stores the full path and its own
    // alpha setting.
    EXPECT_EQ(std::string(picture.path()), mDir.path("img/p.png"));
    EXPECT_EQ(picture.surface(), nullptr);
    EXPECT_FALSE(picture.alpha());
    // reload performs the deferred load: 4 x 2, without alpha, as the deferred call asked.
    EXPECT_TRUE(picture.reload());
    picture.getSize(w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(picture.surface()->format->Amask, 0u);

    // release frees the surface but keeps the path, so the next reload finds the same file.
    picture.release();
    picture.getSize(w, h);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(std::string(picture.path()), mDir.path("img/p.png"));
    picture.setColorKey(kMagenta);  // nothing without a surface
    ASSERT_TRUE(picture.reload());
    EXPECT_EQ(picture.surface()->flags & SDL_SRCCOLORKEY, 0u) << "the key is not set again";
}

TEST_F(SpritePictureTest, FailedLoadsKeepTheEarlierPath) {
    writePng("img/good.png");
    SDL_Surface* source = testPicture();
    // The PNG bytes are encoded in memory and the BMP bytes are read back from a written file, so
    // truncated copies can be cut from each.
    const std::string png = PngWriter::encode(source);
    SDL_FreeSurface(source);
    std::ifstream bmpFile(writeBmp("whole.bmp"), std::ios::binary);
    const std::string bmp((std::istreambuf_iterator<char>(bmpFile)),
                          std::istreambuf_iterator<char>());
    // A 300-character name, used once as a full path and once under the application directory.
    const std::string longName(300, 'x');
    struct Case {
        const char* what;
        std::string path;
        bool full;
    } const cases[] = {
        {"missing", mDir.path("img/missing.png"), true},
        {"truncated", writeFile("cut.png", png.substr(0, png.size() / 2)), true},
        {"header only", writeFile("head.png", png.substr(0, 8)), true},
        {"not a picture", writeFile("text.png", "<xml>not a picture</xml>"), true},
        {"empty", writeFile("empty.bmp", ""), true},
        {"truncated bmp", writeFile("cut.bmp", bmp.substr(0, bmp.size() - 10)), true},
        {"over-long full path", "/" + longName + ".png", true},
        {"over-long data path", longName + ".png", false},
    };
    for (const Case& c : cases) {
        SpritePicture picture;
        // Each case starts from a good relative load with alpha, then tries a failing load with
        // alpha off.
        ASSERT_TRUE(picture.loadFile("img/good.png", false, false, true)) << c.what;
        EXPECT_FALSE(picture.loadFile(c.path.c_str(), c.full, false, false)) << c.what;
        EXPECT_EQ(picture.surface(), nullptr) << c.what;
        // A failure leaves no surface but keeps the path of the earlier good load.
        EXPECT_EQ(std::string(picture.path()), mDir.path("img/good.png")) << c.what;
        // The earlier file comes back, with the alpha setting of the failed call.
        EXPECT_TRUE(picture.reload()) << c.what;
        EXPECT_EQ(picture.surface()->format->Amask, 0u) << c.what;
    }
}

TEST_F(SpritePictureTest, LoadsGifPictures) {
    // A 1x1 GIF whose one pixel is colour 0 (red) of its palette.
    const unsigned char gif[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0,    1,    0, 0x80, 0,
                                 0,   0xFF, 0,   0,   0,   0,   0, 0x2C, 0,    0, 0,    0,
                                 1,   0,    1,   0,   0,   2,   2, 0x44, 0x01, 0, 0x3B};
    // The bytes include zeros, so the string is built with an explicit length rather than from a C
    // string.
    const std::string path =
        writeFile("one.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    SpritePicture picture;
    ASSERT_TRUE(picture.loadFile(path.c_str(), true, false, false));
    draw(picture, 0x000000);
    EXPECT_EQ(screenAt(0, 0), 0xFF0000u);
}

// Pictures that are only blitted (the puzzle's pictures) shed an alpha channel that has no
// transparent pixel: on the game's 16-bit screen they draw exactly the same pixels.
TEST_F(SpritePictureTest, OpaquePicturesDropTheirAlphaAndDrawTheSame) {
    // Replaces SetUp's 32-bit mode with a 16-bit one.
    mScreen = SDL_SetVideoMode(32, 32, 16, SDL_SWSURFACE);
    ASSERT_NE(mScreen, nullptr);
    // Every gradient pixel has alpha 255, and its colours vary with x and y, so any change made by
    // the conversion after the drop would show in the drawn bytes.
    SDL_Surface* gradient = makePicture(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            SDL_Rect dot{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(
                gradient, &dot,
                SDL_MapRGBA(gradient->format, static_cast<Uint8>(x * 8 + y),
                            static_cast<Uint8>(y * 8 + 3), static_cast<Uint8>(x * y), 255));
        }
    }
    const std::string path = mDir.path("opaque.png");
    ASSERT_TRUE(PngWriter::save(gradient, path));
    SDL_FreeSurface(gradient);

    SpritePicture picture;
    ASSERT_TRUE(picture.loadFile(path.c_str(), true, false, true));
    draw(picture, 0x000080);
    // The screen bytes drawn with the alpha channel still present; the reference for the draw
    // after the drop.
    std::string blended(static_cast<const char*>(mScreen->pixels), mScreen->pitch * mScreen->h);
    // The drop succeeds because no pixel is transparent, and it leaves a 16-bit surface without
    // alpha.
    ASSERT_TRUE(picture.dropOpaqueAlpha());
    EXPECT_EQ(picture.surface()->format->Amask, 0u);
    EXPECT_EQ(picture.surface()->format->BitsPerPixel, 16);
    draw(picture, 0x000080);
    EXPECT_EQ(std::string(static_cast<const char*>(mScreen->pixels), mScreen->pitch * mScreen->h),
              blended);
    EXPECT_FALSE(picture.dropOpaqueAlpha()) << "nothing left to drop";

    SpritePicture seeThrough;
    ASSERT_TRUE(seeThrough.loadFile(writePng("a.png").c_str(), true, false, true));
    // The test picture has a transparent and a half-transparent pixel, so it keeps its alpha.
    EXPECT_FALSE(seeThrough.dropOpaqueAlpha());
    EXPECT_NE(seeThrough.surface()->format->Amask, 0u);
}

// A picture loaded before there is a video mode keeps its pixels, with its key and the
// dropping of its alpha waiting for the conversion: once a mode is set it draws exactly what a
// picture loaded afterwards draws, at 16 and 32 bits.
TEST_F(SpritePictureTest, PicturesLoadedBeforeTheVideoModeDrawTheSameAfterIt) {
    // A PNG with transparency and an opaque BMP, each loaded once before and once after a video
    // mode, at both depths and both alpha settings.
    const std::string seeThrough = writePng("a.png");
    const std::string opaque = writeBmp("o.bmp");
    for (const int depth : {16, 32}) {
        for (const bool alpha : {false, true}) {
            // Shutting down the video subsystem leaves no video surface, so the early loads have
            // no screen format to convert to.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ASSERT_EQ(SDL_GetVideoSurface(), nullptr);
            SpritePicture early;
            ASSERT_TRUE(early.loadFile(seeThrough.c_str(), true, false, alpha));
            early.setColorKey(kMagenta);
            SpritePicture earlyOpaque;
            ASSERT_TRUE(earlyOpaque.loadFile(opaque.c_str(), true, false, true));
            // The drop is refused while no mode exists; the format checks below require the early
            // picture to match the late one once a mode is set.
            EXPECT_FALSE(earlyOpaque.dropOpaqueAlpha()) << "waits for the video mode";
            int w = 0;
            int h = 0;
            early.getSize(w, h);
            EXPECT_EQ(w, 4);
            EXPECT_EQ(h, 2);

            // The late pictures go through the same calls with a mode set and serve as the
            // reference.
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
            mScreen = SDL_SetVideoMode(32, 32, depth, SDL_SWSURFACE);
            ASSERT_NE(mScreen, nullptr);
            SpritePicture late;
            ASSERT_TRUE(late.loadFile(seeThrough.c_str(), true, false, alpha));
            late.setColorKey(kMagenta);
            SpritePicture lateOpaque;
            ASSERT_TRUE(lateOpaque.loadFile(opaque.c_str(), true, false, true));
            ASSERT_TRUE(lateOpaque.dropOpaqueAlpha());

            const std::pair<const SpritePicture*, const SpritePicture*> pairs[] = {
                {&early, &late}, {&earlyOpaque, &lateOpaque}};
            // For each pair, the depth, the alpha mask and the key flag must match, and then the
            // drawn screen bytes over the same background.
            for (const auto& [before, after] : pairs) {
                EXPECT_EQ(before->surface()->format->BitsPerPixel,
                          after->surface()->format->BitsPerPixel);
                EXPECT_EQ(before->surface()->format->Amask, after->surface()->format->Amask);
                EXPECT_EQ(before->surface()->flags & SDL_SRCCOLORKEY,
                          after->surface()->flags & SDL_SRCCOLORKEY);
                // The late picture is drawn first to capture the expected bytes. The early one
                // then draws over a fresh fill and must give the same bytes.
                draw(*after, 0x102030);
                const std::string expected(static_cast<const char*>(mScreen->pixels),
                                           mScreen->pitch * mScreen->h);
                draw(*before, 0x102030);
                EXPECT_EQ(std::string(static_cast<const char*>(mScreen->pixels),
                                      mScreen->pitch * mScreen->h),
                          expected)
                    << depth << " bits, alpha " << alpha;
            }
        }
    }
}
