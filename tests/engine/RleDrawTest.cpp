// Run-length encoded pictures draw exactly the pixels their plain form draws: sprite pictures
// (with alpha, with a key colour only, with alpha and loaded before the video mode), sprite frames
// cut from them, and TrueType captions, on 16- and 32-bit screens. Each surface the engine made is
// drawn over a patterned screen as it is (encoded at its first blit), then decoded (its flags
// otherwise kept) and drawn again; the screens must match byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "widgets/CaptionCache.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/TrueType_Font.h"

namespace {

constexpr int kScreenW = 160;
constexpr int kScreenH = 120;
constexpr int kPictureW = 64;
constexpr int kPictureH = 48;

// Every alpha value in the first rows, runs of transparent, opaque and translucent pixels
// below; colours vary everywhere.
SDL_Surface* makeTestPicture() {
    SDL_Surface* s = makePicture(kPictureW, kPictureH);
    for (int y = 0; y < kPictureH; ++y) {
        for (int x = 0; x < kPictureW; ++x) {
            const int alpha = y < 4    ? (y * kPictureW + x) & 0xFF
                              : y < 16 ? (x / 8 % 3 == 0   ? 0
                                          : x / 8 % 3 == 1 ? 255
                                                           : x * 4)
                                       : (x < y        ? 0
                                          : x > y + 20 ? 255
                                                       : (x * 7 + y * 3) & 0xFF);
            const Uint32 rgb = static_cast<Uint32>(x * 4 & 0xFF) << 16 |
                               static_cast<Uint32>(y * 5 & 0xFF) << 8 |
                               static_cast<Uint32>(x * y & 0xFF);
            fillRect(s, x, y, 1, 1, rgb, static_cast<Uint8>(alpha));
        }
    }
    return s;
}

// The screen with a pattern in which neighbouring pixels differ.
void paintBackground(SDL_Surface* screen) {
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            fillRect(screen, x, y, 1, 1,
                     static_cast<Uint32>(x * 3 & 0xFF) << 16 | static_cast<Uint32>(y * 2) << 8 |
                         static_cast<Uint32>((x + y) * 5 & 0xFF));
        }
    }
}

// A copy of the screen after draw ran on the patterned screen.
SDL_Surface* screenAfter(SDL_Surface* screen, const std::function<void()>& draw) {
    paintBackground(screen);
    draw();
    return copySurface(screen);
}

// The surface drawn whole, in part and clipped at every edge of the screen.
void drawEverywhere(SDL_Surface* source, SDL_Surface* screen) {
    const int places[][2] = {{4, 4}, {-20, 60}, {130, -10}, {120, 100}};
    for (const auto& p : places) {
        SDL_Rect to{static_cast<Sint16>(p[0]), static_cast<Sint16>(p[1]), 0, 0};
        SDL_BlitSurface(source, nullptr, screen, &to);
    }
    SDL_Rect part{5, 3, 30, 20};
    SDL_Rect to{80, 40, 0, 0};
    SDL_BlitSurface(source, &part, screen, &to);
}

// Decodes an encoded surface, keeping its colour key and alpha settings.
void decode(SDL_Surface* s) {
    SDL_SetAlpha(s, s->flags & SDL_SRCALPHA, s->format->alpha);
    if (s->flags & SDL_SRCCOLORKEY) {
        SDL_SetColorKey(s, SDL_SRCCOLORKEY, s->format->colorkey);
    }
}

class RleDrawTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        SDL_Surface* picture = makeTestPicture();
        mDir.writePicture("p.png", picture);
        SDL_FreeSurface(picture);
        mScreen = startVideo(kScreenW, kScreenH, GetParam());
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Whether pictures with per-pixel alpha are encoded: on 16-bit screens only.
    bool alphaEncoded() const { return GetParam() == 16; }

    // Draws with draw, which draws surface (encoded at its first blit when encoded is true),
    // then again with surface decoded; "" when both screens are the same.
    std::string encodedAgainstPlain(SDL_Surface* surface, bool encoded,
                                    const std::function<void()>& draw) {
        EXPECT_EQ((surface->flags & SDL_RLEACCELOK) != 0, encoded) << "encoding asked for";
        SDL_Surface* first = screenAfter(mScreen, draw);
        EXPECT_EQ((surface->flags & SDL_RLEACCEL) != 0, encoded) << "encoded at the first blit";
        decode(surface);
        SDL_Surface* plain = screenAfter(mScreen, draw);
        EXPECT_FALSE(surface->flags & SDL_RLEACCEL);
        std::string difference = firstDifference(first, plain);
        SDL_FreeSurface(first);
        SDL_FreeSurface(plain);
        return difference;
    }

    // A caption of a CaptionCache, drawn encoded and plain.
    void captionsDrawTheSame();

    std::string picturePath() const { return mDir.path("p.png"); }

    TempAppDir mDir;
    SDL_Surface* mScreen = nullptr;
};

}  // namespace

TEST_P(RleDrawTest, SpritePicturesDrawTheSameEncoded) {
    struct Case {
        const char* name;
        bool alpha;
        bool key;
        bool beforeVideoMode;
    };
    const Case cases[] = {
        {"alpha", true, false, false},
        {"key colour", false, true, false},
        {"alpha, loaded before the video mode", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpritePicture picture;
        if (c.beforeVideoMode) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            ASSERT_TRUE(startVideoDriver());
            ASSERT_TRUE(picture.loadFile(picturePath().c_str(), true, false, c.alpha));
            mScreen = SDL_SetVideoMode(kScreenW, kScreenH, GetParam(), SDL_SWSURFACE);
            ASSERT_NE(mScreen, nullptr);
        } else {
            ASSERT_TRUE(picture.loadFile(picturePath().c_str(), true, false, c.alpha));
        }
        if (c.key) {
            picture.setColorKey(0x3C4B00);
        }
        SDL_Surface* s = picture.surface();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(
            encodedAgainstPlain(s, !c.alpha || alphaEncoded(), [&] { drawEverywhere(s, mScreen); }),
            "");
    }
}

TEST_P(RleDrawTest, SpriteFramesDrawTheSameEncoded) {
    mDir.write("sheet.xml",
               "<Game><Sprites><s name=\"s\" pic=\"p.png\" alpha_channel=\"1\" w=\"20\" h=\"16\">"
               "<a name=\"a\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"20\" h=\"16\"/>"
               "<f x=\"30\" y=\"20\" w=\"20\" h=\"16\" offsetx=\"3\"/></a></s></Sprites></Game>");
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));
    SpriteAction* action = manager.findSprite("s")->findAction("a");
    ASSERT_NE(action, nullptr);
    SDL_Surface* s = action->picture()->surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(encodedAgainstPlain(
                  s, alphaEncoded(),
                  [&] {
                      // Turned first: cutting a frame out for turning leaves the picture
                      // to be encoded again at its next draw onto the screen.
                      for (int i = 0; i < 2; ++i) {
                          action->drawActionFrame(mScreen, i, 60, 50, 30.0f, 255);
                          action->drawActionFrame(mScreen, i, 10 + i * 40, 7, 0.0f, 255);
                          action->drawActionFrame(mScreen, i, -5, 110 - i * 10, 0.0f, 255);
                      }
                  }),
              "");
}

TEST_P(RleDrawTest, CaptionsDrawTheSameEncoded) {
    ASSERT_EQ(TTF_Init(), 0);
    captionsDrawTheSame();
    TTF_Quit();
}

void RleDrawTest::captionsDrawTheSame() {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 14));
    ScreenGraphics graphics;
    graphics.setTarget(mScreen);
    graphics.setFont(&font);
    CaptionCache cache;
    const auto render = [&] {
        graphics._beginDraw();
        graphics.pushClipArea(gcn::Rectangle(6, 30, 120, 24));
        cache.render(&graphics, 120, 24, 0, "Quelmarind 0123", 60, 2, 1, gcn::Color(250, 210, 90));
        graphics.popClipArea();
        graphics._endDraw();
    };
    render();
    SDL_Surface* s = cache.surface(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(encodedAgainstPlain(s, alphaEncoded(), render), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, RleDrawTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bpp";
                         });
