// The sprite holder as scripts use it, through a test widget drawn by the real GUI and frame
// loop on the virtual clock: playback frame by frame on screen, zoom, the script event and
// ShowAction's suspension, argument rules, and the graphics' clip-stack offsets.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "SpriteTestFrame.h"
#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "SpriteTestWidget.h"
#include "lua/host/ScriptScheduler.h"
#include "sprites/SpriteInstance.h"
#include "widgets/ScreenGraphics.h"

namespace {

constexpr Uint32 kBackground = SpriteTestWidget::kBackground;

const char* kSheet = R"(<Game><Sprites>
  <s name="s" pic="img/strip.png" w="16" h="16">
    <three name="three" fps="10">
      <f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>
    </three>
    <white name="white" fps="1"><f x="48" w="16" h="16"/></white>
  </s>
</Sprites></Game>)";

// The widget at (10, 6), 40 x 40, on a 64 x 64 screen; its sprite's top-left corner is
// therefore at (10, 6).
const char* kSetUp =
    "m = SpriteManager()\n"
    "assert(m:LoadXml('sheet.xml'))\n"
    "w = SpriteTestWidget()\n"
    "w:setDimension(10, 6, 40, 40)\n"
    "SetTopContainer(w)\n"
    "w:SetSprite(m, 's')\n";

class SpriteHolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_Surface* picture = makePicture(64, 16);
        fillRect(picture, 0, 0, 16, 16, kRed);
        fillRect(picture, 16, 0, 16, 16, kGreen);
        fillRect(picture, 32, 0, 16, 16, kBlue);
        fillRect(picture, 48, 0, 16, 16, kWhite);
        mDir.writePicture("img/strip.png", picture);
        SDL_FreeSurface(picture);
        mDir.write("sheet.xml", kSheet);
        mFrame = std::make_unique<SpriteTestFrame>(64, 64);
        ASSERT_EQ(mFrame->exec(kSetUp), "");
        mWidget = mFrame->global<SpriteTestWidget>("w");
        ASSERT_NE(mWidget, nullptr);
        ASSERT_NE(mWidget->sprite(), nullptr);
    }
    void TearDown() override {
        mFrame.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Surface* screen() const { return mFrame->screen(); }

    // The colour name shown at the sprite's corner after each of n frames.
    std::vector<std::string> colours(int n) {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            mFrame->frames(1);
            seen.push_back(colourAt(18, 14));
        }
        return seen;
    }

    std::string colourAt(int x, int y) {
        struct Named {
            Uint32 rgb;
            const char* name;
        };
        for (const Named& c : {Named{kRed, "R"}, Named{kGreen, "G"}, Named{kBlue, "B"},
                               Named{kWhite, "W"}, Named{kBackground, "."}}) {
            if (isColour(screen(), x, y, c.rgb)) {
                return c.name;
            }
        }
        return colourText(screen(), x, y);
    }

    TempAppDir mDir;
    std::unique_ptr<SpriteTestFrame> mFrame;
    SpriteTestWidget* mWidget = nullptr;
};

using Colours = std::vector<std::string>;

}  // namespace

TEST_F(SpriteHolderTest, CountedPlayOnScreenFrameByFrame) {
    ASSERT_EQ(mFrame->exec("w:ShowAction('three', 0)"), "");
    EXPECT_EQ(colours(10), (Colours{"R", "R", "G", "G", "B", "B", "B", "B", "B", "B"}));
    EXPECT_EQ(mWidget->sprite()->mode(), SpriteInstance::kFrame);
    // The sprite covers 16 x 16 pixels from the widget's corner; the rest is the widget's.
    EXPECT_EQ(colourAt(10, 6), "B");
    EXPECT_EQ(colourAt(25, 21), "B");
    EXPECT_EQ(colourAt(26, 14), ".");
    EXPECT_EQ(colourAt(18, 22), ".");
    EXPECT_EQ(colourAt(9, 14), "0,0,0");  // outside the widget

    // Twice, then the last frame stays.
    ASSERT_EQ(mFrame->exec("w:ShowAction('three', 1.9)"), "");
    // The second repetition starts one cycle after the first, at 20 ms into it.
    EXPECT_EQ(colours(16), (Colours{"R", "R", "G", "G", "B", "B", "B", "R", "R", "G", "G", "G", "B",
                                    "B", "B", "B"}));
}

TEST_F(SpriteHolderTest, EndlessPlayAndStillFramesOnScreen) {
    ASSERT_EQ(mFrame->exec("w:ShowAction('three')"), "");
    EXPECT_EQ(colours(10), (Colours{"G", "G", "G", "B", "B", "B", "R", "R", "R", "G"}));
    ASSERT_EQ(mFrame->exec("w:ShowAction('white', 0)"), "");
    EXPECT_EQ(colours(3), (Colours{"W", "W", "W"}));
    // An unknown action changes nothing.
    ASSERT_EQ(mFrame->exec("w:ShowAction('unknown', 0)"), "");
    EXPECT_EQ(colours(1), Colours{"W"});
}

TEST_F(SpriteHolderTest, ZoomAlphaAndAngleReachTheSprite) {
    ASSERT_EQ(mFrame->exec("w:ShowAction('white', 0); w:SetZoom(32, 8)"), "");
    mFrame->frames(1);
    EXPECT_EQ(colourAt(10, 6), "W");
    EXPECT_EQ(colourAt(41, 13), "W");
    EXPECT_EQ(colourAt(42, 13), ".");
    EXPECT_EQ(colourAt(41, 14), ".");
    int width = 0;
    int height = 0;
    mWidget->sprite()->getSize(width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 8);
    // Opacity reaches zoomed frames.
    ASSERT_EQ(mFrame->exec("w:SetAlpha(128)"), "");
    mFrame->frames(1);
    EXPECT_EQ(mWidget->sprite()->alpha(), 128);
    EXPECT_NE(colourAt(20, 8), "W");
    EXPECT_NE(colourAt(20, 8), ".");

    // -1 in either dimension returns to the declared size in both.
    ASSERT_EQ(mFrame->exec("w:SetZoom(-1, 80)"), "");
    mWidget->sprite()->getSize(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    mFrame->frames(1);
    EXPECT_EQ(colourAt(25, 21), "W");  // unzoomed: opacity is not used
    EXPECT_EQ(colourAt(26, 21), ".");

    EXPECT_EQ(mFrame->eval("w:GetAngle()"), "0");
    ASSERT_EQ(mFrame->exec("w:SetAngle(-90.25)"), "");
    EXPECT_EQ(mFrame->eval("w:GetAngle()"), "-90.25");
    mFrame->frames(1);
    // Turned clockwise about the corner, the sprite lies left of (10, 6), outside the widget,
    // whose clip area cuts it away.
    EXPECT_EQ(colourAt(18, 14), ".");
    EXPECT_EQ(colourAt(4, 14), "0,0,0");
    ASSERT_EQ(mFrame->exec("w:SetAngle(360)"), "");
    mFrame->frames(1);
    EXPECT_EQ(colourAt(18, 14), "W");
}

TEST_F(SpriteHolderTest, SetSpriteNeedsExactlyAManagerAndAName) {
    SpriteInstance* first = mWidget->sprite();
    for (const char* call : {"w:SetSprite(m)", "w:SetSprite(nil, 's')", "w:SetSprite(m, nil)",
                             "w:SetSprite(w, 's')", "w:SetSprite(m, 's', 1)", "w:SetSprite()"}) {
        ASSERT_EQ(mFrame->exec(call), "") << call;
        EXPECT_EQ(mWidget->sprite(), first) << call;
    }
    ASSERT_EQ(mFrame->exec("w:SetSprite(m, 'unknown')"), "");
    EXPECT_EQ(mWidget->sprite(), nullptr);
    // Without a sprite every method is quiet and draws nothing.
    ASSERT_EQ(mFrame->exec("w:SetZoom(5, 5); w:SetAlpha(1); w:SetAngle(3); w:ShowAction('three')"),
              "");
    EXPECT_EQ(mFrame->eval("w:GetAngle()"), "0");
    mFrame->frames(1);
    EXPECT_EQ(colourAt(18, 14), ".");

    ASSERT_EQ(mFrame->exec("w:SetSprite(m, 's'); w:ShowAction('white')"), "");
    mFrame->frames(1);
    EXPECT_EQ(colourAt(18, 14), "W");
    ASSERT_EQ(mFrame->exec("w:CleanSprite()"), "");
    EXPECT_EQ(mWidget->sprite(), nullptr);
    mFrame->frames(1);
    EXPECT_EQ(colourAt(18, 14), ".");
}

TEST_F(SpriteHolderTest, ArgumentErrorsCountFromTheFirstArgumentAfterTheReceiver) {
    // The receiver is removed before a method runs; errors still name the argument the script
    // wrote, counted after the receiver, and blame the receiver only when it is of the wrong
    // class.
    EXPECT_EQ(mFrame->exec("w:SetZoom('x', 1)"),
              "[string \"w:SetZoom('x', 1)\"]:1: bad argument #1 to 'SetZoom' (number expected, "
              "got string)");
    EXPECT_EQ(mFrame->exec("w:SetZoom(1)"),
              "[string \"w:SetZoom(1)\"]:1: bad argument #2 to 'SetZoom' (number expected, got "
              "no value)");
    EXPECT_EQ(mFrame->exec("w:SetAngle()"),
              "[string \"w:SetAngle()\"]:1: bad argument #1 to 'SetAngle' (number expected, got "
              "no value)");
    EXPECT_EQ(mFrame->exec("w:ShowAction()"),
              "[string \"w:ShowAction()\"]:1: bad argument #1 to 'ShowAction' (string expected, "
              "got no value)");
    EXPECT_EQ(mFrame->exec("w:ShowAction('three', {})"),
              "[string \"w:ShowAction('three', {})\"]:1: bad argument #2 to 'ShowAction' (number "
              "expected, got table)");
    EXPECT_EQ(mFrame->exec("w:SetAlpha()"),
              "[string \"w:SetAlpha()\"]:1: bad argument #1 to 'SetAlpha' (number expected, got "
              "no value)");
    EXPECT_EQ(mFrame->exec("m:LoadXml({})"),
              "[string \"m:LoadXml({})\"]:1: bad argument #1 to 'LoadXml' (string expected, got "
              "table)");
    EXPECT_EQ(mFrame->exec("m.LoadXml(w, 'x')"),
              "[string \"m.LoadXml(w, 'x')\"]:1: bad argument #1 to 'LoadXml' (SpriteManager "
              "expected, got userdata)");
    EXPECT_EQ(mFrame->exec("w.SetAlpha(m, 1)"),
              "[string \"w.SetAlpha(m, 1)\"]:1: bad argument #1 to 'SetAlpha' (SpriteTestWidget "
              "expected, got userdata)");
    // A receiver of the wrong class in a method call.
    EXPECT_EQ(
        mFrame->exec("t = {SetAlpha = w.SetAlpha}; t:SetAlpha(1)"),
        "[string \"t = {SetAlpha = w.SetAlpha}; t:SetAlpha(1)\"]:1: calling 'SetAlpha' on bad "
        "self (SpriteTestWidget expected, got table)");
    // Nothing changed on the way.
    EXPECT_EQ(mWidget->sprite()->mode(), SpriteInstance::kNone);
}

TEST_F(SpriteHolderTest, ActionEventsAndTheSuspensionOfShowAction) {
    // Without an event ShowAction returns nothing.
    EXPECT_EQ(mFrame->eval("select('#', w:ShowAction('three'))"), "0");

    ASSERT_EQ(mFrame->exec("co = coroutine.create(function()\n"
                           "  created = w:CreateActionEvent('done')\n"
                           "  again = w:CreateActionEvent('done')\n"
                           "  w:ShowAction('three', 0)\n"
                           "  resumed = true\n"
                           "end)\n"
                           "first = {coroutine.resume(co)}"),
              "");
    EXPECT_EQ(mFrame->eval("created"), "true");
    EXPECT_EQ(mFrame->eval("again"), "false");
    EXPECT_STREQ(mWidget->actionEventName(), "done");
    EXPECT_EQ(mFrame->eval("first[1] and #first"), "1");
    EXPECT_EQ(mFrame->eval("coroutine.status(co)"), "suspended");
    EXPECT_EQ(mFrame->eval("resumed"), "nil");
    EXPECT_EQ(mWidget->sprite()->mode(), SpriteInstance::kAction);
    // The frames play the action; the one that ends it (320 ms in) signals the event, and the
    // next frame resumes the coroutine.
    ASSERT_TRUE(gScheduler != nullptr);
    EXPECT_EQ(colours(8), (Colours{"R", "R", "G", "G", "B", "B", "B", "B"}));
    EXPECT_EQ(mFrame->eval("coroutine.status(co)"), "suspended");
    mFrame->frames(1);
    EXPECT_EQ(mFrame->eval("resumed"), "true");
    EXPECT_EQ(mFrame->eval("coroutine.status(co)"), "dead");
    EXPECT_TRUE(gScheduler->eventExists("done"));

    // The main thread cannot be suspended; an unknown action suspends too.
    EXPECT_EQ(mFrame->eval("select(2, pcall(w.ShowAction, w, 'three'))"),
              "attempt to yield across metamethod/C-call boundary");
    ASSERT_EQ(mFrame->exec("co = coroutine.create(function() w:ShowAction('unknown') end)\n"
                           "assert(coroutine.resume(co))"),
              "");
    EXPECT_EQ(mFrame->eval("coroutine.status(co)"), "suspended");

    // Deleting: true once, then false; any name unbinds the holder.
    EXPECT_EQ(mFrame->eval("w:DelActionEvent('done')"), "true");
    EXPECT_STREQ(mWidget->actionEventName(), "");
    EXPECT_EQ(mFrame->eval("w:DelActionEvent('done')"), "false");
    EXPECT_EQ(mFrame->eval("w:CreateActionEvent('next')"), "true");
    EXPECT_EQ(mFrame->eval("w:DelActionEvent(nil)"), "false");
    EXPECT_STREQ(mWidget->actionEventName(), "next");
    EXPECT_EQ(mFrame->eval("w:DelActionEvent('other')"), "false");
    EXPECT_STREQ(mWidget->actionEventName(), "");
    EXPECT_TRUE(gScheduler->eventExists("next"));
    EXPECT_EQ(mFrame->eval("select('#', w:ShowAction('three'))"), "0");
    mWidget->signalActionEvent();  // nothing bound: nothing set
    EXPECT_FALSE(gScheduler->eventSignalled("next"));

    // Names the scheduler cannot keep are refused.
    EXPECT_EQ(mFrame->eval("w:CreateActionEvent(string.rep('x', 256))"), "false");
    EXPECT_EQ(mFrame->eval("w:CreateActionEvent(string.rep('y', 255))"), "true");
    EXPECT_EQ(std::string(mWidget->actionEventName()), std::string(255, 'y'));
    EXPECT_EQ(mFrame->eval("w:CreateActionEvent({})"), "false");
}

TEST_F(SpriteHolderTest, ACollectedManagerLeavesTheSpriteEmpty) {
    ASSERT_EQ(mFrame->exec("w:ShowAction('three'); m = nil; collectgarbage(); collectgarbage()"),
              "");
    mFrame->frames(2);
    EXPECT_EQ(mWidget->sprite()->currentDef(), nullptr);
    EXPECT_EQ(colourAt(18, 14), ".");
    ASSERT_EQ(mFrame->exec("w:SetZoom(32, 32); w:ShowAction('three')"), "");
    mFrame->frames(1);
    EXPECT_EQ(colourAt(18, 14), ".");
}

TEST_F(SpriteHolderTest, ClipStackOffsetsOfTheScreenGraphics) {
    ScreenGraphics graphics;
    graphics.setTarget(screen());
    int x = -1;
    int y = -1;
    try {
        graphics.GetTopOffset(x, y);
        ADD_FAILURE() << "no exception";
    } catch (const gcn::Exception& e) {
        EXPECT_EQ(e.getMessage(),
                  "Clip stack is empty, perhaps you called a draw funtion outside of "
                  "_beginDraw() and _endDraw()?");
        EXPECT_EQ(e.getFunction(), "gcn::SDLGraphics::GetTopOffset");
    }
    try {
        graphics.SetTopOffset(1, 2);
        ADD_FAILURE() << "no exception";
    } catch (const gcn::Exception& e) {
        EXPECT_EQ(e.getMessage(), "The clip area stack is empty.");
    }
    fillRect(screen(), 0, 0, 64, 64, kBackground);
    graphics._beginDraw();
    graphics.GetTopOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    graphics.pushClipArea(gcn::Rectangle(1, 2, 62, 61));
    graphics.pushClipArea(gcn::Rectangle(2, 3, 59, 58));
    graphics.GetTopOffset(x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 5);
    graphics.SetTopOffset(30, 31);
    graphics.GetTopOffset(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 31);

    // The holder draws at the offset it finds there.
    mWidget->playAction("white", 0);
    mWidget->drawAt(&graphics, 1, 2);
    EXPECT_EQ(colourAt(31, 33), "W");
    EXPECT_EQ(colourAt(46, 48), "W");
    EXPECT_EQ(colourAt(30, 33), ".");
    EXPECT_EQ(colourAt(47, 48), ".");
    graphics.popClipArea();
    graphics.popClipArea();
    graphics._endDraw();

    // The frame draws with this graphics class.
    EXPECT_NE(dynamic_cast<ScreenGraphics*>(mFrame->graphics()), nullptr);
}
