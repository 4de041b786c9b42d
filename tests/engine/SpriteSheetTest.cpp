// Sprite sheets: the file format, the model the manager builds from it, loading several
// sheets, the language switch and the release and reload of picture memory.
#include <gtest/gtest.h>

#include <SDL.h>
#include <tinyxml.h>

#include <climits>
#include <memory>
#include <string>

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"

namespace {

// A 64 x 16 strip of four 16 x 16 frames: red, green, blue, white; the red one has a magenta
// 4 x 4 corner.
SDL_Surface* strip() {
    // The frames sit at x 0, 16, 32 and 48. The magenta square is drawn last so that it overwrites
    // the red frame's top-left 4 x 4 corner, which the sheet's key_color then targets.
    SDL_Surface* s = makePicture(64, 16);
    fillRect(s, 0, 0, 16, 16, kRed);
    fillRect(s, 16, 0, 16, 16, kGreen);
    fillRect(s, 32, 0, 16, 16, kBlue);
    fillRect(s, 48, 0, 16, 16, kWhite);
    fillRect(s, 0, 0, 4, 4, kMagenta);
    return s;
}

// The sheet exercises each parsing rule. A "Sprites" under "Other" and a second "Sprites" are
// never read. It has duplicate "walk" actions and a duplicate "hero" sprite, an action without fps
// and one without a name, a sprite without size, one without "pic", and one without a name.
const char* kSheet = R"(<?xml version="1.0"?>
<Game>
  <Other><Sprites><x name="ignored" pic="img/strip.png"/></Sprites></Other>
  <Sprites>
    <hero name="hero" pic="img/strip.png" w="16" h="16" key_color="ff00ff">
      <walk name="walk" fps="10">
        <f x="0" y="0" w="16" h="16"/>
        <f x="16" y="0" width="16" height="16" hotspotx="3" hotspoty="4" offsetx="-2" offsety="5"/>
        <f x="32"/>
      </walk>
      <walk name="walk" fps="99"><f/></walk>
      <still name="still" fps="1.5e1"><f x="48" w="16" h="16"/></still>
      <nofps name="nofps"><f/></nofps>
      <noname fps="5"><f/></noname>
    </hero>
    <bare name="bare" pic="img/strip.png" alpha_channel="1"/>
    <nopic name="nopic"/>
    <anon pic="img/strip.png"/>
    <hero name="hero" pic="img/other.png" w="1"/>
  </Sprites>
  <Sprites><late name="late" pic="img/strip.png"/></Sprites>
</Game>
)";

class SpriteSheetTest : public ::testing::Test {
  protected:
    // Video is started at 32 x 32 with depth 16 before any sheet is loaded; the last test stops
    // and restarts it to load without a mode. Each test builds its own manager, so it can choose
    // whether loadXml loads pictures.
    void SetUp() override {
        mScreen = startVideo(32, 32, 16);
        ASSERT_NE(mScreen, nullptr) << SDL_GetError();
        SDL_Surface* picture = strip();
        mDir.writePicture("img/strip.png", picture);
        SDL_FreeSurface(picture);
        mDir.write("sheet.xml", kSheet);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // The colour of the picture's pixel as 0xRRGGBB.
    static Uint32 pictureColour(const SpritePicture* picture, int x, int y) {
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(pixelAt(picture->surface(), x, y), picture->surface()->format, &r, &g, &b);
        return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    }

    SDL_Surface* mScreen = nullptr;
    TempAppDir mDir;
};

}  // namespace

// parseInt skips leading spaces, takes an optional sign and then digits, and stops at the first
// other character. So "  -7px" gives -7, "0x10" stops after the 0, and values beyond the int range
// clamp to INT_MAX or INT_MIN.
TEST_F(SpriteSheetTest, AttributeTextIsReadAsItsNumericPrefix) {
    struct IntCase {
        const char* text;
        int32_t value;
    };
    for (const IntCase& c : {IntCase{"12", 12}, IntCase{"  -7px", -7}, IntCase{"+3", 3},
                             IntCase{"abc", 0}, IntCase{"", 0}, IntCase{"0x10", 0},
                             IntCase{"99999999999", INT_MAX}, IntCase{"-99999999999", INT_MIN}}) {
        EXPECT_EQ(SheetAttributes::parseInt(c.text), c.value) << c.text;
    }
    struct RealCase {
        const char* text;
        double value;
    };
    for (const RealCase& c :
         {RealCase{"0.5", 0.5}, RealCase{" -2.5e1x", -25.0}, RealCase{"1.5e", 1.5},
          RealCase{".25", 0.25}, RealCase{"7.", 7.0}, RealCase{"inf", 0.0}, RealCase{"nan", 0.0},
          RealCase{"0x10", 0.0}, RealCase{"-", 0.0}, RealCase{"e5", 0.0}}) {
        // parseReal keeps only the numeric prefix. "1.5e" gives 1.5 because an exponent without
        // digits is not consumed, while "inf", "nan", hex and a lone sign give 0.
        EXPECT_EQ(SheetAttributes::parseReal(c.text), c.value) << c.text;
    }
    // parseHex accepts an optional 0x prefix and stops at the first non-hex character, so "12zz"
    // gives 0x12 and "zz" gives 0.
    EXPECT_EQ(SheetAttributes::parseHex("ff00ff"), 0xFF00FFu);
    EXPECT_EQ(SheetAttributes::parseHex("0x00FF00"), 0x00FF00u);
    EXPECT_EQ(SheetAttributes::parseHex("12zz"), 0x12u);
    EXPECT_EQ(SheetAttributes::parseHex("zz"), 0u);
}

TEST_F(SpriteSheetTest, SheetBuildsDefinitionsActionsAndFrames) {
    SpriteManager manager;
    // A manager with no pictures counts as released, and the attribute it reads pictures from
    // starts as "pic".
    EXPECT_TRUE(manager.imagesReleased());
    EXPECT_STREQ(manager.picAttr(), "pic");
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));
    EXPECT_FALSE(manager.imagesReleased());

    // Only the first "Sprites" of the first "Game" counts; nameless sprites are skipped, a
    // sprite without "pic" is not defined but its picture is registered.
    ASSERT_EQ(manager.sprites().size(), 2u);
    // Three pictures are registered, for "hero", "bare" and "nopic", but only "hero" and "bare"
    // become sprites. "nopic" gets an entry whose surface stays null.
    EXPECT_NE(manager.findSprite("hero"), nullptr);
    EXPECT_NE(manager.findSprite("bare"), nullptr);
    EXPECT_EQ(manager.findSprite("nopic"), nullptr);
    EXPECT_EQ(manager.findSprite("ignored"), nullptr);
    EXPECT_EQ(manager.findSprite("late"), nullptr);
    ASSERT_EQ(manager.pictures().size(), 3u);
    ASSERT_NE(manager.findPicture("nopic"), nullptr);
    EXPECT_EQ(manager.findPicture("nopic")->surface(), nullptr);

    SpriteDef* hero = manager.findSprite("hero");
    EXPECT_EQ(hero->name(), "hero");
    EXPECT_EQ(hero->picPath(), "img/strip.png");
    EXPECT_EQ(hero->width(), 16);
    EXPECT_EQ(hero->height(), 16);
    EXPECT_EQ(hero->curWidth(), 16);
    // A zoom of -1 means the sheet gave none, so the current width equals the declared width of
    // 16.
    EXPECT_EQ(hero->zoom(), -1.0f);
    ASSERT_NE(hero->element(), nullptr);
    EXPECT_EQ(hero->picture(), manager.findPicture("hero"));
    // The later "hero" left its picture alone: the first definition and picture stay.
    EXPECT_NE(std::string(manager.findPicture("hero")->path()).find("strip.png"),
              std::string::npos);

    // Actions: the first "walk" wins, an action without fps is dropped.
    ASSERT_EQ(hero->actions().size(), 2u);
    EXPECT_EQ(hero->findAction("nofps"), nullptr);
    // The first "walk", at 10 fps with three frames, is kept and the later one at 99 fps is
    // ignored. Its actions share the sprite's picture. The second frame uses the long attribute
    // names "width" and "height" along with hotspot and offset values.
    SpriteAction* walk = hero->findAction("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->fps(), 10.0f);
    EXPECT_EQ(walk->frameCount(), 3);
    EXPECT_EQ(walk->picture(), hero->picture());
    const SpriteFrame& second = *walk->frames()[1];
    EXPECT_EQ(second.x, 16);
    EXPECT_EQ(second.width, 16);
    EXPECT_EQ(second.height, 16);
    EXPECT_EQ(second.hotspotx, 3);
    EXPECT_EQ(second.hotspoty, 4);
    EXPECT_EQ(second.offsetx, -2);
    EXPECT_EQ(second.offsety, 5);
    // Width and height 0 take the picture's size at parse time.
    const SpriteFrame& third = *walk->frames()[2];
    EXPECT_EQ(third.x, 32);
    EXPECT_EQ(third.y, 0);
    EXPECT_EQ(third.width, 64);
    EXPECT_EQ(third.height, 16);
    // "1.5e1" is read as a real number, so the action runs at 15 fps.
    EXPECT_EQ(hero->findAction("still")->fps(), 15.0f);
    EXPECT_EQ(hero->findAction("still")->frameCount(), 1);

    // Declared size from the picture; alpha kept; key colour applied.
    SpriteDef* bare = manager.findSprite("bare");
    EXPECT_EQ(bare->width(), 64);
    EXPECT_EQ(bare->height(), 16);
    EXPECT_TRUE(bare->actions().empty());
    EXPECT_NE(manager.findPicture("bare")->surface()->format->Amask, 0u);
    SDL_Surface* heroSurface = manager.findPicture("hero")->surface();
    EXPECT_EQ(heroSurface->format->Amask, 0u);
    EXPECT_EQ(heroSurface->flags & SDL_SRCCOLORKEY, Uint32(SDL_SRCCOLORKEY));

    int width = 0;
    int height = 0;
    EXPECT_TRUE(manager.getSpriteSize("bare", width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 16);
    // getSpriteSize reports false for a name that registered a picture but defines no sprite.
    EXPECT_FALSE(manager.getSpriteSize("nopic", width, height));
}

// second.xml redefines "bare" with w = 5 next to a new "extra" with h = 3. Loading sheet.xml again
// and then second.xml must leave the existing definitions, pictures and surfaces untouched, adding
// only "extra", for three sprites.
TEST_F(SpriteSheetTest, LoadingASheetTwiceOrASharedNameKeepsTheFirstDefinition) {
    mDir.write("second.xml",
               "<Game><Sprites><s name=\"bare\" pic=\"img/none.png\" w=\"5\"/>"
               "<s name=\"extra\" pic=\"img/strip.png\" h=\"3\"/></Sprites></Game>");
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));
    SpriteDef* hero = manager.findSprite("hero");
    SpriteDef* bare = manager.findSprite("bare");
    SpritePicture* barePicture = manager.findPicture("bare");
    SDL_Surface* bareSurface = barePicture->surface();

    EXPECT_TRUE(manager.loadXml("sheet.xml", true));
    EXPECT_TRUE(manager.loadXml("second.xml", true));
    EXPECT_EQ(manager.findSprite("hero"), hero);
    EXPECT_EQ(manager.findSprite("bare"), bare);
    EXPECT_EQ(bare->width(), 64);
    EXPECT_EQ(manager.findPicture("bare"), barePicture);
    EXPECT_EQ(barePicture->surface(), bareSurface);
    ASSERT_NE(manager.findSprite("extra"), nullptr);
    EXPECT_EQ(manager.findSprite("extra")->height(), 3);
    EXPECT_EQ(manager.sprites().size(), 3u);
}

// A manager that never loaded anything returns false, prints the message with the full path to
// stderr and stays released. A manager that already holds a sheet returns true for a missing file
// and keeps its two sprites.
TEST_F(SpriteSheetTest, MissingFileIsReportedAndKeepsWhatWasLoaded) {
    SpriteManager first;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(first.loadXml("nothing.xml", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quelmarind: Can't load xml file:" + mDir.path("nothing.xml") + "\n");
    EXPECT_EQ(std::string(SpriteManager::lastError()),
              "Can't load xml file:" + mDir.path("nothing.xml"));
    EXPECT_TRUE(first.imagesReleased());

    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(manager.loadXml("nothing.xml", true));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.sprites().size(), 2u);

    // A path that does not fit its buffer fails like a missing file.
    testing::internal::CaptureStderr();
    // The 20-character prefix "Can't load xml file:" plus 255 path characters shows that a
    // 300-character path is cut to 255 in the message.
    EXPECT_FALSE(first.loadXml(std::string(300, 'a').c_str(), true));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("quelmarind: Can't load xml file:", 0), 0u);
    EXPECT_EQ(std::string(SpriteManager::lastError()).size(), 20u + 255u);
}

TEST_F(SpriteSheetTest, LoadErrorsCanBeKeptOffStandardError) {
    SpriteManager manager;
    // The flag is static and shared by all managers, so it is switched back to true before the
    // next load. Otherwise later loads, including other tests, would stay silent. lastError is
    // recorded either way.
    SpriteManager::setReportLoadErrors(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.loadXml("missing.xml", true));
    const std::string quiet = testing::internal::GetCapturedStderr();
    SpriteManager::setReportLoadErrors(true);
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(std::string(SpriteManager::lastError()),
              "Can't load xml file:" + mDir.path("missing.xml"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.loadXml("missing.xml", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quelmarind: Can't load xml file:" + mDir.path("missing.xml") + "\n");
}

// The file ends inside the third sprite. Loading still returns true and reports the error, and "a"
// and "b", read before the break, are defined while "c" is not.
TEST_F(SpriteSheetTest, MalformedFileDefinesWhatWasParsedBeforeTheError) {
    mDir.write("broken.xml",
               "<Game><Sprites><a name=\"a\" pic=\"img/strip.png\"/>"
               "<b name=\"b\" pic=\"img/strip.png\"/><c name=\"c\" pic=<");
    SpriteManager manager;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(manager.loadXml("broken.xml", true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't load xml file:"),
              std::string::npos);
    EXPECT_NE(manager.findSprite("a"), nullptr);
    EXPECT_NE(manager.findSprite("b"), nullptr);
    EXPECT_EQ(manager.findSprite("c"), nullptr);

    // A document without "Game" or "Sprites" defines nothing; the result is the load's.
    mDir.write("nogame.xml", "<Sprites><a name=\"z\" pic=\"img/strip.png\"/></Sprites>");
    SpriteManager other;
    EXPECT_TRUE(other.loadXml("nogame.xml", true));
    EXPECT_TRUE(other.sprites().empty());
    EXPECT_TRUE(other.imagesReleased());
}

TEST_F(SpriteSheetTest, ScrambledSheetLoadsLikeThePlainOne) {
    // The sheet is written encoded with the default scramble key. loadXml recognises it and must
    // build the same "hero" with its three walk frames.
    mDir.write("scrambled.dat", SaveCodec::encodeSaveData(kSheet, ScriptScramble::defaultKey()));
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("scrambled.dat", true));
    EXPECT_NE(manager.findSprite("hero"), nullptr);
    EXPECT_EQ(manager.findSprite("hero")->findAction("walk")->frameCount(), 3);
}

// With false, loadXml parses the sheet but loads no picture. The manager still counts as not
// released, and every size taken from a picture stays -1.
TEST_F(SpriteSheetTest, DeferredLoadingLeavesSizesUnknownEvenAfterReload) {
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("sheet.xml", false));
    EXPECT_FALSE(manager.imagesReleased());
    EXPECT_EQ(manager.findPicture("hero")->surface(), nullptr);
    SpriteDef* bare = manager.findSprite("bare");
    EXPECT_EQ(bare->width(), -1);
    EXPECT_EQ(bare->height(), -1);
    const SpriteFrame& third = *manager.findSprite("hero")->findAction("walk")->frames()[2];
    EXPECT_EQ(third.width, -1);
    EXPECT_EQ(third.height, -1);

    // Reloading loads the surfaces but leaves sizes worked out at parse time at -1 and does not
    // apply hero's key colour again.
    manager.reloadImageMemory();
    EXPECT_FALSE(manager.imagesReleased());
    ASSERT_NE(manager.findPicture("hero")->surface(), nullptr);
    EXPECT_NE(manager.findPicture("bare")->surface(), nullptr);
    EXPECT_EQ(bare->width(), -1);
    EXPECT_EQ(third.width, -1);
    // The key colour of the sheet is not applied again.
    EXPECT_EQ(manager.findPicture("hero")->surface()->flags & SDL_SRCCOLORKEY, 0u);
}

// Pictures are freed by sprite name and an unknown name is ignored. imagesReleased turns true only
// after freeImageMemory, not after a single freeImage.
TEST_F(SpriteSheetTest, MemoryIsReleasedAndReloadedPictureByPicture) {
    SpriteManager manager;
    manager.reloadImageMemory();  // no pictures: nothing changes
    EXPECT_TRUE(manager.imagesReleased());
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));

    manager.freeImage("hero");
    manager.freeImage("unknown");
    EXPECT_EQ(manager.findPicture("hero")->surface(), nullptr);
    EXPECT_NE(manager.findPicture("bare")->surface(), nullptr);
    EXPECT_FALSE(manager.imagesReleased());

    manager.freeImageMemory();
    EXPECT_TRUE(manager.imagesReleased());
    EXPECT_EQ(manager.findPicture("bare")->surface(), nullptr);

    manager.reloadImageMemory();
    EXPECT_FALSE(manager.imagesReleased());
    EXPECT_NE(manager.findPicture("hero")->surface(), nullptr);
    EXPECT_NE(manager.findPicture("bare")->surface(), nullptr);
    // The picture that never had a file stays empty.
    EXPECT_EQ(manager.findPicture("nopic")->surface(), nullptr);
}

// "half" declares 100 x 16 with zoom 0.5, so its current size is 50 x 8 while width() keeps 100.
// The scale is the current size over the declared size, 0.5 both ways, so a 16-wide frame becomes
// 8 wide. Each scaled frame has its own surface, which is why its x is 0.
TEST_F(SpriteSheetTest, ZoomAttributeScalesTheCurrentSizeOnly) {
    mDir.write("zoom.xml",
               "<Game><Sprites>"
               "<half name=\"half\" pic=\"img/strip.png\" width=\"100\" h=\"16\" zoom=\"0.5\">"
               "<a name=\"a\" fps=\"1\"><f w=\"16\" h=\"16\"/><f x=\"16\" w=\"16\" h=\"16\"/></a>"
               "</half>"
               "<one name=\"one\" pic=\"img/strip.png\" zoom=\"1\">"
               "<a name=\"a\" fps=\"1\"><f w=\"16\" h=\"16\"/></a></one>"
               "</Sprites></Game>");
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("zoom.xml", true));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(manager.getSpriteSize("half", width, height));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 8);
    SpriteDef* half = manager.findSprite("half");
    EXPECT_EQ(half->width(), 100);
    EXPECT_EQ(half->zoom(), 0.5f);
    // Zoomed relative to the declared size: 0.5 across, 0.5 down.
    SpriteAction* action = half->findAction("a");
    ASSERT_EQ(action->scaledFrames().size(), 2u);
    EXPECT_EQ(action->scaledFrames()[1]->width, 8);
    EXPECT_EQ(action->scaledFrames()[1]->x, 0);
    EXPECT_EQ(action->zoomedSurfaces()[1]->w, 8);

    // A zoom of 1 on a sprite whose size comes from the picture leaves 64 wide and builds no
    // zoomed frames.
    SpriteDef* one = manager.findSprite("one");
    EXPECT_EQ(one->curWidth(), 64);
    EXPECT_FALSE(one->findAction("a")->zoomed());
}

// The probe point (20, 8) lies in the green frame of strip (x 16..31), while the "en" picture is
// all blue. So the colour there shows which file a picture holds.
TEST_F(SpriteSheetTest, LanguageSwitchLoadsTheVariantPictures) {
    SDL_Surface* english = makePicture(64, 16);
    fillRect(english, 0, 0, 64, 16, kBlue);
    mDir.writePicture("img/en.png", english);
    SDL_FreeSurface(english);
    mDir.write("lang.xml",
               "<Game><Sprites>"
               "<t name=\"t\" pic=\"img/strip.png\" pic_en=\"img/en.png\" "
               "pic_abcdefghijk=\"img/en.png\"><a name=\"a\" fps=\"1\"><f/></a></t>"
               "<u name=\"u\" pic=\"img/strip.png\"/>"
               "</Sprites></Game>");
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("lang.xml", true));
    SpritePicture* t = manager.findPicture("t");
    SpritePicture* u = manager.findPicture("u");
    EXPECT_EQ(pictureColour(t, 20, 8), kGreen);

    // "t" switches to its pic_en file, while "u", with no variant, keeps its picture.
    manager.changeLang("en");
    EXPECT_STREQ(manager.picAttr(), "pic_en");
    EXPECT_EQ(pictureColour(t, 20, 8), kBlue);
    EXPECT_EQ(pictureColour(u, 20, 8), kGreen);  // no variant: keeps its picture

    // The same code again does nothing: the released surface is not loaded again.
    t->release();
    manager.changeLang("en");
    EXPECT_EQ(t->surface(), nullptr);

    // Empty code and null both select "pic".
    manager.changeLang("");
    EXPECT_STREQ(manager.picAttr(), "pic");
    EXPECT_EQ(pictureColour(t, 20, 8), kGreen);
    manager.changeLang("en");
    manager.changeLang(static_cast<const char*>(nullptr));
    EXPECT_STREQ(manager.picAttr(), "pic");
    EXPECT_EQ(pictureColour(t, 20, 8), kGreen);

    // Codes of 11 characters fit the attribute name; longer ones are refused.
    manager.changeLang("abcdefghijk");
    EXPECT_STREQ(manager.picAttr(), "pic_abcdefghijk");
    EXPECT_EQ(pictureColour(t, 20, 8), kBlue);
    manager.changeLang("abcdefghijkl");
    EXPECT_STREQ(manager.picAttr(), "pic_abcdefghijk");

    // After FreeImageMemory the switch only records the files; the reload loads them.
    manager.changeLang(static_cast<const char*>(nullptr));
    manager.freeImageMemory();
    manager.changeLang("en");
    EXPECT_EQ(t->surface(), nullptr);
    EXPECT_NE(std::string(t->path()).find("img/en.png"), std::string::npos);
    manager.reloadImageMemory();
    EXPECT_EQ(pictureColour(t, 20, 8), kBlue);
    EXPECT_EQ(pictureColour(u, 20, 8), kGreen);
}

// Only the sheet loaded last is read for the variant. "a" comes from first.xml, so its released
// picture is not reloaded even though it has pic_en, but the attribute still changes.
TEST_F(SpriteSheetTest, LanguageSwitchOnlyTouchesTheLastSheet) {
    mDir.write("first.xml",
               "<Game><Sprites><a name=\"a\" pic=\"img/strip.png\" "
               "pic_en=\"img/strip.png\"/></Sprites></Game>");
    mDir.write("second.xml",
               "<Game><Sprites><b name=\"b\" pic=\"img/strip.png\"/></Sprites></Game>");
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("first.xml", true));
    ASSERT_TRUE(manager.loadXml("second.xml", true));
    manager.findPicture("a")->release();
    manager.changeLang("en");
    EXPECT_EQ(manager.findPicture("a")->surface(), nullptr);
    EXPECT_STREQ(manager.picAttr(), "pic_en");

    // Without a usable document nothing is recorded.
    SpriteManager empty;
    // A manager with no loaded sheet records no language, so picAttr stays "pic".
    empty.changeLang("en");
    EXPECT_STREQ(empty.picAttr(), "pic");
}

// copyFrom parses the stored element again. The copy shares the picture but gets its own action
// objects, so zooming it with resize leaves the original's actions unzoomed.
TEST_F(SpriteSheetTest, CopiesParseTheStoredElementAgain) {
    SpriteManager manager;
    ASSERT_TRUE(manager.loadXml("sheet.xml", true));
    SpriteDef* hero = manager.findSprite("hero");
    SpriteDef copy;
    ASSERT_TRUE(copy.copyFrom(*hero));
    EXPECT_EQ(copy.picture(), hero->picture());
    EXPECT_EQ(copy.width(), 16);
    ASSERT_NE(copy.findAction("walk"), nullptr);
    EXPECT_NE(copy.findAction("walk"), hero->findAction("walk"));
    copy.resize(32, 16);
    EXPECT_TRUE(copy.findAction("walk")->zoomed());
    EXPECT_FALSE(hero->findAction("walk")->zoomed());
    EXPECT_EQ(copy.curWidth(), 32);
    // Not cumulative: back at the declared size the caches are empty.
    copy.resize(16, 16);
    EXPECT_FALSE(copy.findAction("walk")->zoomed());

    // A definition that never parsed an element cannot be copied.
    SpriteDef unparsed;
    SpriteDef other;
    EXPECT_FALSE(other.copyFrom(unparsed));
}

// Both a shared instance and one with a private zoomed definition must drop their definition once
// the manager is destroyed. After that, logic and draw are only required not to fail, getSize
// gives 0 x 0 and playAction is refused.
TEST_F(SpriteSheetTest, InstancesOutlivingTheirManagerShowNothing) {
    auto manager = std::make_unique<SpriteManager>();
    ASSERT_TRUE(manager->loadXml("sheet.xml", true));
    std::unique_ptr<SpriteInstance> shared(SpriteInstance::create(manager.get(), "hero"));
    std::unique_ptr<SpriteInstance> zoomed(SpriteInstance::create(manager.get(), "hero"));
    ASSERT_TRUE(shared && zoomed);
    EXPECT_EQ(SpriteInstance::create(manager.get(), "nopic"), nullptr);
    ASSERT_TRUE(shared->playAction("walk", -1, true));
    zoomed->setZoomSize(32, 32);
    ASSERT_TRUE(zoomed->playAction("walk", 0, true));
    manager.reset();

    EXPECT_EQ(shared->currentDef(), nullptr);
    EXPECT_EQ(zoomed->currentDef(), nullptr);
    EXPECT_EQ(shared->mode(), SpriteInstance::kNone);
    shared->logic();
    shared->draw(mScreen);
    zoomed->draw(mScreen);
    EXPECT_FALSE(zoomed->playAction("walk", 0, true));
    int width = 1;
    int height = 1;
    zoomed->getSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// Each sheet must load and define at least one sprite. Every action is then played endlessly, once
// and three more times, keeping the last frame whenever loops is non-zero. Zoom sizes are zero,
// negative and huge and then the declared size, with extreme angles and positions, and the
// language switch and memory release run last.
TEST_F(SpriteSheetTest, HostileSheetsLoadAndDrawWithoutHarm) {
    const std::string longPath(300, 'p');
    const std::string sheets[] = {
        // Non-numeric, negative and huge sizes; frames far outside the picture.
        R"(<Game><Sprites><a name="a" pic="img/strip.png" w="-5" h="abc">
             <x name="x" fps="nan">
               <f x="-100000" y="99999999999" w="-3" h="70000"/>
               <f w="5000" h="5000"/>
               <f x="60" y="12" w="100" h="100" offsetx="2147483647" offsety="-2147483648"/>
               <f x="-8" y="-8" w="16" h="16" hotspotx="x"><deeper><still/></deeper></f>
             </x>
             <y name="y" fps="1e40"><f w="1" h="1"/><f x="63" y="15" w="1" h="1"/></y>
           </a></Sprites></Game>)",
        // Zooms that cannot be made or are absurd; an action without frames.
        R"(<Game><Sprites>
             <b name="b" pic="img/strip.png" zoom="1e30"><x name="x" fps="5"><f/><f/></x></b>
             <c name="c" pic="img/strip.png" zoom="0"><x name="x" fps="5"><f/><f/></x></c>
             <d name="d" pic="img/strip.png" zoom="-2"><x name="x" fps="5"><f/><f/></x></d>
             <e name="e" pic="img/strip.png" width="2147483647" zoom="2">
               <x name="x" fps="5"/><z name="z" fps="-3"><f w="16" h="16"/><f/></z></e>
           </Sprites></Game>)",
        // Pictures that cannot be loaded, odd attributes, empty names.
        "<Game><Sprites><f name=\"f\" pic=\"" + longPath + "\" pic_en=\"" + longPath +
            R"("><x name="x" fps="1"><f/><f/></x></f>
             <g name="g" pic="img" key_color="zzzz" alpha_channel="-1"><x name="" fps=""><f/></x></g>
             <h name="" pic="img/strip.png" pic_en="img/missing.png"><x name="x" fps="2"><f/></x></h>
           </Sprites></Game>)",
    };
    for (const std::string& sheet : sheets) {
        mDir.write("hostile.xml", sheet);
        SpriteManager manager;
        ASSERT_TRUE(manager.loadXml("hostile.xml", true)) << sheet;
        ASSERT_FALSE(manager.sprites().empty()) << sheet;
        for (const auto& [name, def] : manager.sprites()) {
            for (const auto& [actionName, action] : def->actions()) {
                for (int32_t loops : {-1, 0, 3}) {
                    std::unique_ptr<SpriteInstance> sprite(
                        SpriteInstance::create(&manager, name.c_str()));
                    ASSERT_NE(sprite, nullptr);
                    // loops != 0 sets keepLast for the endless and repeated plays, while the
                    // single play (0) lets the sprite vanish at the end.
                    sprite->playAction(actionName.c_str(), loops, loops != 0);
                    for (int step = 0; step < 6; ++step) {
                        switch (step) {
                            case 2:
                                sprite->setZoomSize(0, 0);
                                break;
                            case 3:
                                sprite->setZoomSize(-5, 100000);
                                break;
                            case 4:
                                // Step 4 goes back to the declared size, which may itself be
                                // negative or huge in these sheets.
                                sprite->setZoomSize(def->width(), def->height());
                                break;
                            default:
                                break;
                        }
                        sprite->logic();
                        for (float angle : {0.0f, 30.0f, -270.0f, 1e30f}) {
                            sprite->setAngle(angle);
                            for (int position : {0, 20, -2147483647, 2147483647}) {
                                sprite->setPosition(position, 10);
                                sprite->draw(mScreen);
                            }
                        }
                    }
                }
            }
        }
        manager.changeLang("en");
        manager.changeLang("a-very-long-language-code");
        manager.freeImageMemory();
        manager.reloadImageMemory();
    }
}

// A sheet loaded before there is a video mode keeps its pictures as loaded; after the mode is
// set its sprites draw exactly as those of a sheet loaded then, key colour and zoom included.
TEST_F(SpriteSheetTest, SheetsLoadedBeforeTheVideoModeDrawTheSameAfterIt) {
    // Video is stopped so that "early" loads its pictures without a video mode. The mode is then
    // set again, with mScreen updated, before "late" loads the same sheet.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SpriteManager early;
    ASSERT_TRUE(early.loadXml("sheet.xml", true));
    mScreen = startVideo(32, 32, 16);
    ASSERT_NE(mScreen, nullptr) << SDL_GetError();
    SpriteManager late;
    ASSERT_TRUE(late.loadXml("sheet.xml", true));

    struct Shown {
        const char* sprite;
        const char* action;
        int zoom;    // 0: none
        bool still;  // one frame shown instead of played
    } const shown[] = {
        {"hero", "walk", 0, false}, {"hero", "still", 24, false}, {"hero", "walk", 0, true}};
    for (const Shown& s : shown) {
        SDL_Surface* drawn[2] = {nullptr, nullptr};
        // The "late" manager draws into drawn[0] and the "early" one into drawn[1].
        // firstDifference must return an empty string, meaning the two screens match pixel for
        // pixel.
        SpriteManager* managers[2] = {&late, &early};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<SpriteInstance> sprite(SpriteInstance::create(managers[i], s.sprite));
            ASSERT_NE(sprite, nullptr) << s.sprite;
            if (s.zoom > 0) {
                sprite->setZoomSize(s.zoom, s.zoom);
            }
            if (s.still) {
                ASSERT_TRUE(sprite->showFrame(s.action, 1)) << s.action;
            } else {
                ASSERT_TRUE(sprite->playAction(s.action, -1, true)) << s.action;
            }
            // The screen is filled with the same colour before each draw, so pixels left
            // transparent by the key colour show an identical background in both copies.
            fillRect(mScreen, 0, 0, 32, 32, 0x203040);
            sprite->draw(mScreen);
            drawn[i] = copySurface(mScreen);
        }
        EXPECT_EQ(firstDifference(drawn[1], drawn[0]), "") << s.action << " " << s.zoom;
        SDL_FreeSurface(drawn[0]);
        SDL_FreeSurface(drawn[1]);
    }
}
