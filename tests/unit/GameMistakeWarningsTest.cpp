// Mistakes of a game that the engine works around are warned of on standard error, once per
// distinct text: unknown sprite and action names, pictures and fonts that do not load. Each
// case runs script code in a frame and compares the whole of standard error.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "SpriteTestFrame.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "platform/Warnings.h"

namespace {

// Sprite 's' has a French picture that is never written, so changeLang('fr') fails to load it. Its
// action 'three' has three 16-pixel frames, which fit the 48x16 strip written in SetUp.
const char* kSheet = R"(<Game><Sprites>
  <s name="s" pic="img/strip.png" pic_fr="img/strip_fr.png" w="16" h="16">
    <three name="three" fps="10">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </three>
  </s>
</Sprites></Game>)";

// A second sheet with sprite 't', so the warnings can name more than one sheet.
const char* kSecond = R"(<Game><Sprites>
  <t name="t" pic="img/strip.png"><still name="still" fps="1"><f/></still></t>
</Sprites></Game>)";

// Pictures that do not load, in document order: missing, not a picture, a directory.
const char* kBadPictures = R"(<Game><Sprites>
  <gone name="gone" pic="img/none.png"/>
  <text name="text" pic="img/text.png"/>
  <dir name="dir" pic="img"/>
</Sprites></Game>)";

// Run once per test: m holds sheet.xml and w shows sprite 's'. game() builds a path inside the
// game directory, which lets the font cases show paths relative to it.
const char* kSetUp =
    "m = SpriteManager()\n"
    "assert(m:LoadXml('sheet.xml'))\n"
    "w = SpriteTestWidget()\n"
    "w:SetSprite(m, 's')\n"
    "function game(name) return QMD_GetPathWithFileName(name) end\n";

// Every warning line begins with this prefix; the cases state only the rest of each line.
const std::string kWarning = "quelmarind: warning: ";

class GameMistakeWarningsTest : public ::testing::Test {
  protected:
    // Warnings::reset runs after the set-up script, so each test starts with no texts recorded.
    void SetUp() override {
        SDL_Surface* picture = makePicture(48, 16);
        mDir.writePicture("img/strip.png", picture);
        SDL_FreeSurface(picture);
        // The file has a .png name but text content, which gives the "Unsupported image format"
        // warning.
        mDir.write("img/text.png", "not a picture");
        mDir.write("sheet.xml", kSheet);
        mDir.write("xml/second.xml", kSecond);
        mDir.write("bad.xml", kBadPictures);
        mFrame = std::make_unique<SpriteTestFrame>(64, 64);
        ASSERT_EQ(mFrame->exec(kSetUp), "");
        Warnings::reset();
    }
    void TearDown() override {
        mFrame.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Warnings::reset();
    }

    // Standard error while the code runs (and frames, when more than 0).
    std::string stderrOf(const std::string& code, int frames = 0) {
        // Standard error is captured around both the script and the frames; a script error fails
        // the test but the captured text is still returned.
        testing::internal::CaptureStderr();
        const std::string error = mFrame->exec(code);
        if (frames > 0) {
            mFrame->frames(frames);
        }
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error, "") << code;
        return written;
    }

    TempAppDir mDir;
    std::unique_ptr<SpriteTestFrame> mFrame;
};

}  // namespace

TEST_F(GameMistakeWarningsTest, EachMistakeAndItsWarning) {
    struct Case {
        const char* code;
        std::string warnings;  // the lines after "quelmarind: warning: "
    };
    // In the third case sheet.xml is loaded twice, yet it is listed once, in load order. LoadXml
    // with false warns of nothing by itself, and ReloadImageMemory then reports the pictures with
    // 'dir' first.
    const Case cases[] = {
        // Sprite names, in SetSprite and in a sprite widget's constructor.
        {"w:SetSprite(m, 'nope')", "no sprite 'nope' in sheet.xml"},
        {"SpriteIcon(m, 'Hero')", "no sprite 'Hero' in sheet.xml"},
        {"n = SpriteManager(); n:LoadXml('sheet.xml'); n:LoadXml('xml/second.xml')\n"
         "n:LoadXml('sheet.xml'); w:SetSprite(n, 'nope')",
         "no sprite 'nope' in sheet.xml, xml/second.xml"},
        {"w:SetSprite(SpriteManager(), 'nope')", "no sprite 'nope': no sheet loaded"},
        // Action names.
        {"w:SetSprite(m, 's'); w:ShowAction('Three', 0)",
         "sprite 's' has no action 'Three' (sheet.xml)"},
        {"n = SpriteManager(); n:LoadXml('xml/second.xml'); w:SetSprite(n, 't')\n"
         "w:ShowAction('three')",
         "sprite 't' has no action 'three' (xml/second.xml)"},
        // Pictures: when a sheet loads them, when they are reloaded, in a language variant.
        {"SpriteManager():LoadXml('bad.xml')",
         "bad.xml: sprite 'gone': cannot load picture img/none.png: No such file or directory\n" +
             kWarning +
             "bad.xml: sprite 'text': cannot load picture img/text.png: Unsupported image "
             "format\n" +
             kWarning + "bad.xml: sprite 'dir': cannot load picture img: Is a directory"},
        {"n = SpriteManager(); n:LoadXml('bad.xml', false); n:ReloadImageMemory()",
         "bad.xml: sprite 'dir': cannot load picture img: Is a directory\n" + kWarning +
             "bad.xml: sprite 'gone': cannot load picture img/none.png: No such file or "
             "directory\n" +
             kWarning +
             "bad.xml: sprite 'text': cannot load picture img/text.png: Unsupported image "
             "format"},
        {"m:changeLang('fr')",
         "sheet.xml: sprite 's': cannot load picture img/strip_fr.png: No such file or "
         "directory"},
        // Fonts: below the game directory the path is shown relative to it.
        {"TrueType_Font(game('fonts/none.ttf'), 12)",
         "cannot open the font fonts/none.ttf: No such file or directory"},
        {"TrueType_Font('/nonexistent/none.ttf', 12, 1)",
         "cannot open the font /nonexistent/none.ttf: No such file or directory"},
        {"TrueType_Font(game('sheet.xml'), 12, 255, 0, 0)",
         "cannot open the font sheet.xml: Couldn't load font file"},
        {"TrueType_Font(game('sheet.xml'), 0)",
         "cannot open the font sheet.xml: the point size 0 is not between 1 and 10000"},
        // What is not a mistake says nothing.
        {"TrueType_Font(nil, 12); w:SetSprite(m); w:SetSprite(m, 's'); w:ShowAction('three', 0)\n"
         "SpriteManager():LoadXml('bad.xml', false); m:changeLang(nil)",
         ""},
    };
    for (const Case& c : cases) {
        Warnings::reset();
        // The prefix and one final newline are added here; cases with several lines carry the
        // prefix for their later lines themselves.
        const std::string expected = c.warnings.empty() ? "" : kWarning + c.warnings + "\n";
        EXPECT_EQ(stderrOf(c.code), expected) << c.code;
    }
}

// again() runs as a timer with delay 0. The frame count of 5 checked below shows it ran in every
// frame, each time repeating the same six mistakes, with a new SpriteManager each time.
TEST_F(GameMistakeWarningsTest, AMistakeRepeatedInEveryFrameIsWarnedOnce) {
    ASSERT_EQ(mFrame->exec("v = SpriteTestWidget()\n"
                           "v:SetSprite(m, 's')\n"
                           "frames = 0\n"
                           "function again()\n"
                           "  frames = frames + 1\n"
                           "  w:SetSprite(m, 'nope')\n"
                           "  v:ShowAction('nope')\n"
                           "  TrueType_Font(game('fonts/none.ttf'), 12)\n"
                           "  local n = SpriteManager()\n"
                           "  n:LoadXml('bad.xml', false)\n"
                           "  n:ReloadImageMemory()\n"
                           "end\n"
                           "lua_set_timer('again', 0)"),
              "");
    // The empty code only runs the five frames, yet each distinct text appears once, in the order
    // first met.
    const std::string written = stderrOf("", 5);
    EXPECT_EQ(mFrame->eval("frames"), "5");
    EXPECT_EQ(written,
              kWarning + "no sprite 'nope' in sheet.xml\n" + kWarning +
                  "sprite 's' has no action 'nope' (sheet.xml)\n" + kWarning +
                  "cannot open the font fonts/none.ttf: No such file or directory\n" + kWarning +
                  "bad.xml: sprite 'dir': cannot load picture img: Is a directory\n" + kWarning +
                  "bad.xml: sprite 'gone': cannot load picture img/none.png: No such file or "
                  "directory\n" +
                  kWarning +
                  "bad.xml: sprite 'text': cannot load picture img/text.png: Unsupported image "
                  "format\n");
    // Forgotten texts are warned again.
    Warnings::reset();
    // After reset the same text counts as new and is printed again.
    EXPECT_EQ(stderrOf("w:SetSprite(m, 'nope')"), kWarning + "no sprite 'nope' in sheet.xml\n");
}

TEST(Warnings, TooManyDistinctTextsEndInOneLastLine) {
    Warnings::reset();
    testing::internal::CaptureStderr();
    // kMaxTexts + 5 distinct texts are sent: mistake 0 through mistake kMaxTexts - 1 are printed,
    // then one notice line, and the last five print nothing.
    for (std::size_t i = 0; i < Warnings::kMaxTexts + 5; ++i) {
        Warnings::once("mistake " + std::to_string(i));
    }
    const std::string written = testing::internal::GetCapturedStderr();
    Warnings::reset();
    // rfind with start position 0 only matches at the beginning, so this is a prefix check.
    EXPECT_EQ(written.rfind("quelmarind: warning: mistake 0\n", 0), 0u);
    const std::string last = "quelmarind: warning: mistake " +
                             std::to_string(Warnings::kMaxTexts - 1) +
                             "\nquelmarind: warning: too many warnings; further ones are not "
                             "shown\n";
    // This guarantees the substr start below is not beyond the end of the written text.
    ASSERT_GE(written.size(), last.size());
    EXPECT_EQ(written.substr(written.size() - last.size()), last);
}
