// The examples of the file-format pages (docs/formats/) loaded with the engine, so that a page
// whose example stops loading, or stops meaning what the page says, fails here.
#include <gtest/gtest.h>

#include <SDL.h>
#include <tinyxml.h>

#include <sstream>
#include <string>
#include <vector>

#include "DocBlocks.h"
#include "FontTestSupport.h"
#include "TestApp.h"
#include "formats/SaveCodec.h"
#include "formats/ScrambledXmlDocument.h"
#include "game/DiffFileReader.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "widgets/ImageFont.h"

namespace {

// The block of a format page marked title="NAME".
std::string example(const std::string& page, const std::string& name = "example") {
    return docBlock(readDocBlocks(sourcePath("docs/formats/" + page)), "title", name).text;
}

void expectFrame(const SpriteAction* action, int index, int x, int y, int width, int height) {
    ASSERT_NE(action, nullptr);
    ASSERT_LT(index, static_cast<int>(action->frames().size()));
    const SpriteFrame& frame = *action->frames()[index];
    EXPECT_EQ(frame.x, x) << action->name() << " frame " << index;
    EXPECT_EQ(frame.y, y) << action->name() << " frame " << index;
    EXPECT_EQ(frame.width, width) << action->name() << " frame " << index;
    EXPECT_EQ(frame.height, height) << action->name() << " frame " << index;
}

// The colour of a picture's pixel as 0xRRGGBB.
// The colour at (x, y) of a loaded picture, to the precision of the 16-bit (5-6-5) screen it
// is kept for (an alpha picture is stored run-length encoded for that screen).
Uint32 pictureColour(const SpritePicture* picture, int x, int y) {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixelAt(picture->surface(), x, y), picture->surface()->format, &r, &g, &b);
    return ((Uint32(r) << 16) | (Uint32(g) << 8) | b) & 0xF8FCF8;
}

// A picture of one colour.
SDL_Surface* plainPicture(int width, int height, Uint32 rgb) {
    SDL_Surface* picture = makePicture(width, height);
    fillRect(picture, 0, 0, width, height, rgb);
    return picture;
}

// The 16-bit screen, a picture loader and a game directory of FontTest serve every page.
class DocExamplesTest : public FontTest {
  protected:
    void writePicture(const std::string& name, SDL_Surface* picture) {
        mDir->writePicture(name, picture);
        SDL_FreeSurface(picture);
    }
};

TEST_F(DocExamplesTest, SpriteSheet) {
    writePicture("img/coin.png", plainPicture(64, 16, kYellow));
    writePicture("img/sign.png", plainPicture(40, 20, kRed));
    writePicture("img/sign_de.png", plainPicture(40, 20, kGreen));
    mDir->write("xml/example.xml", example("sprite-sheet.md"));

    SpriteManager sprites;
    ASSERT_TRUE(sprites.loadXml("xml/example.xml", true)) << SpriteManager::lastError();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(sprites.getSpriteSize("coin", width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    ASSERT_TRUE(sprites.getSpriteSize("sign", width, height));  // zoom="2" of 40 x 20
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 40);

    const SpriteDef* coin = sprites.findSprite("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->actions().size(), 2u);
    const SpriteAction* spin = coin->findAction("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->fps(), 8.0f);
    ASSERT_EQ(spin->frameCount(), 4);
    for (int i = 0; i < 4; ++i) {
        expectFrame(spin, i, 16 * i, 0, 16, 16);
    }
    const SpriteAction* still = coin->findAction("still");
    expectFrame(still, 0, 0, 0, 16, 16);
    EXPECT_EQ(still->frames()[0]->offsety, 2);

    // The sign's frame without attributes is the whole picture; the language variant swaps
    // the picture and keeps the frames.
    const SpriteDef* sign = sprites.findSprite("sign");
    ASSERT_NE(sign, nullptr);
    expectFrame(sign->findAction("idle"), 0, 0, 0, 40, 20);
    EXPECT_EQ(pictureColour(sprites.findPicture("sign"), 5, 5), kRed & 0xF8FCF8);
    sprites.changeLang("de");
    EXPECT_EQ(pictureColour(sprites.findPicture("sign"), 5, 5), kGreen & 0xF8FCF8);
    sprites.changeLang(nullptr);
    EXPECT_EQ(pictureColour(sprites.findPicture("sign"), 5, 5), kRed & 0xF8FCF8);
}

TEST_F(DocExamplesTest, DifferenceFile) {
    const std::string text = example("difference-file.md");
    std::vector<DiffRegion> regions;
    ASSERT_TRUE(DiffFileReader::readBytes(text.data(), text.size(), 240, 150, 150, regions));
    struct Want {
        int x, y, w, h;
    };
    const std::vector<Want> want = {{12, 20, 30, 24}, {150, 60, 40, 40}, {200, 130, 20, 20}};
    ASSERT_EQ(regions.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(regions[i].x, want[i].x) << "region " << i;
        EXPECT_EQ(regions[i].y, want[i].y) << "region " << i;
        EXPECT_EQ(regions[i].w, want[i].w) << "region " << i;
        EXPECT_EQ(regions[i].h, want[i].h) << "region " << i;
    }
}

TEST_F(DocExamplesTest, ImageFont) {
    mDir->write("img/digits.xpm", example("image-font.md"));
    ImageFont font;
    font.LoadFont(mDir->path("img/digits.xpm"), " 01!");
    EXPECT_EQ(font.getHeight(), 5);
    const struct {
        char byte;
        int x, width;
    } glyphs[] = {{' ', 1, 2}, {'0', 4, 3}, {'1', 8, 3}, {'!', 12, 1}};
    for (const auto& g : glyphs) {
        const gcn::Rectangle& r = font.glyph(static_cast<unsigned char>(g.byte));
        EXPECT_EQ(r.x, g.x) << g.byte;
        EXPECT_EQ(r.y, 0) << g.byte;
        EXPECT_EQ(r.width, g.width) << g.byte;
        EXPECT_EQ(r.height, 5) << g.byte;
    }
    EXPECT_EQ(font.getWidth("10 !"), 9);

    // "1" drawn at (10, 10): white ink where the picture has '#', the screen where it has the
    // transparent magenta.
    beginWidget(0, 0, kWidth, kHeight);
    font.drawString(&mGraphics, "1", 10, 10);
    endWidget();
    const char* ink[] = {".#.", "##.", ".#.", ".#.", "###"};
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Uint32 want = ink[y][x] == '#' ? kWhite : kBackground;
            EXPECT_TRUE(isColour(mScreen, 10 + x, 10 + y, want))
                << x << "," << y << ": " << colourText(mScreen, 10 + x, 10 + y);
        }
    }
}

TEST_F(DocExamplesTest, SavedData) {
    const std::string text = example("save.md");
    std::istringstream hex(example("save.md", "encoded"));
    std::string bytes;
    unsigned value = 0;
    while (hex >> std::hex >> value) {
        bytes.push_back(static_cast<char>(value));
    }
    // The page shows the form of the default key, whatever this build's key is.
    const unsigned char key = 0xA7;
    EXPECT_EQ(bytes.size(), text.size() + 4);
    EXPECT_EQ(SaveCodec::decodeSaveData(bytes, key), text);
    EXPECT_EQ(SaveCodec::encodeSaveData(text, key), bytes);

    ScrambledXmlDocument document(key);
    ASSERT_TRUE(document.loadBytes(bytes.data(), bytes.size())) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "save");
    EXPECT_STREQ(root->Attribute("music"), "80");
    const TiXmlElement* score = root->FirstChildElement();
    ASSERT_NE(score, nullptr);
    EXPECT_STREQ(score->Value(), "score");
    EXPECT_STREQ(score->Attribute("value"), "1200");
}

// The replay is played by the program itself, which records it again.
TEST(DocExamplesReplayTest, ReplayAndRecord) {
    TestApp app;
    app.writeScript("game.sc",
                    "S_Init(0x20)\n"
                    "S_SetVideoMode(240, 320, 16, 0)\n"
                    "init_gui()\n"
                    "screen = Container()\n"
                    "screen:setSize(240, 320)\n"
                    "SetTopContainer(screen)\n");
    app.writeFile("example.txt", example("replay.md"));
    const TestApp::Result result = app.run("--frames 100 --input '" + app.path("example.txt") +
                                           "' --record '" + app.path("out.txt") + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(app.readFile("out.txt"), example("replay.md", "recorded"));
}

}  // namespace
