// The sprite button: the state sprite through taps, drags and focus changes, no action while
// the parent glides, captions in three colours and three alignments (image font drawn each
// frame, TrueType rendered once per caption), the background under a caption, and the icon.
#include <gtest/gtest.h>

#include <guichan/exception.hpp>

#include <string>
#include <vector>

#include "ButtonTestSupport.h"
#include "FontTestSupport.h"
#include "sprites/SpriteInstance.h"
#include "widgets/Container.h"
#include "widgets/ImageFont.h"
#include "widgets/SpriteButton.h"
#include "widgets/TrueType_Font.h"

namespace {

// Every test keeps its buttons as locals that the top container holds only by pointer. They are
// destroyed at the end of the test body, before the fixture's mScreen and mLog.
class SpriteButtonTest : public ::testing::Test {
  protected:
    // A button with the "button" sprite at (x, y) on the top container, reporting to mLog.
    void place(SpriteButton& button, int x, int y, const char* id) {
        // The position is relative to the top container. Tests that build buttons in a loop remove
        // each one again before it goes out of scope, so the container keeps no pointer to a
        // destroyed widget.
        mScreen.mTop.add(&button, x, y);
        button.setActionEventId(id);
        // The call is qualified with gcn::Widget, so the base class's listener registration is the
        // one used, whatever SpriteButton declares under that name.
        button.gcn::Widget::addActionListener(&mLog);
    }
    // The ids are joined in firing order with single spaces: actions "b" then "o" read "b o", and
    // no action at all reads as the empty string.
    std::string log() const {
        std::string text;
        for (const std::string& id : mLog.mIds) {
            text += (text.empty() ? "" : " ") + id;
        }
        return text;
    }
    // An image font of one glyph, 'A': 4 x 6, red.
    ImageFont* loadRedFont() {
        // LoadFont takes a path, so the glyph picture is written into the temporary directory
        // first. The surface is freed once it is on disk.
        SDL_Surface* image = makeFontImage({{{'A', 4, kRed}}}, 6, 8, 0x000000);
        mScreen.mDir.writePicture("a.png", image);
        SDL_FreeSurface(image);
        // The caller owns the font and deletes it after the buttons using it are gone.
        auto* font = new ImageFont();
        font->LoadFont(mScreen.mDir.path("a.png"), "A");
        return font;
    }

    // Supplies the sprite manager with the "button" and "icon" sprites, the temporary directory,
    // the top container, input events, frames and pixel checks.
    ButtonTestScreen mScreen;
    // Collects the action event id of each fired action, in order.
    ActionLog mLog;
};

}  // namespace

// A default button is focusable, has a frame of 1 and no state. Its alignment of 1 is the centred
// case of ImageFontCaptionAlignments. A button built from a sprite takes the sprite's 40 x 20 size
// and a frame of 0.
TEST_F(SpriteButtonTest, ConstructionForms) {
    SpriteButton plain;
    EXPECT_TRUE(plain.isFocusable());
    EXPECT_EQ(plain.getFrameSize(), 1u);
    EXPECT_EQ(plain.buttonState(), SpriteButton::kNoState);
    EXPECT_EQ(plain.captionAlignment(), 1);

    SpriteButton sprite(&mScreen.mManager, "button");
    EXPECT_EQ(sprite.getWidth(), 40);
    EXPECT_EQ(sprite.getHeight(), 20);
    EXPECT_EQ(sprite.getFrameSize(), 0u);
    EXPECT_TRUE(sprite.isFocusable());

    SpriteButton unknown(&mScreen.mManager, "nothing");  // measures no sprite
    EXPECT_EQ(unknown.sprite(), nullptr);
    EXPECT_EQ(unknown.getWidth(), 0);
    EXPECT_EQ(unknown.getHeight(), 0);

    // setSprite takes the size; a nil half keeps the sprite.
    plain.setSprite(&mScreen.mManager, "icon");
    // The 20-wide "icon" sprite gives its width to a button that had none.
    EXPECT_EQ(plain.getWidth(), 20);
    // A null manager leaves the "icon" sprite and its width of 20 in place, even though another
    // name is given.
    plain.setSprite(nullptr, "button");
    EXPECT_EQ(plain.getWidth(), 20);
    ASSERT_NE(plain.sprite(), nullptr);
}

// This button spans (10, 10) to (50, 30) and the other spans (100, 10) to (140, 30), so (20, 15)
// and (110, 15) each land on one of them.
TEST_F(SpriteButtonTest, TapShowsPressThenFocusAndFires) {
    SpriteButton button(&mScreen.mManager, "button");
    place(button, 10, 10, "b");
    SpriteButton other(&mScreen.mManager, "button");
    place(other, 100, 10, "o");

    mScreen.frame();  // nothing played yet
    EXPECT_TRUE(mScreen.colourAt(20, 15, 0));

    mScreen.mouse(SDL_MOUSEBUTTONDOWN, 20, 15);
    mScreen.frame();
    // The press alone changes the state and the look but fires nothing; the action waits for the
    // release.
    EXPECT_EQ(button.buttonState(), SpriteButton::kPressState);
    EXPECT_TRUE(mScreen.colourAt(20, 15, kPressLook));
    EXPECT_EQ(log(), "");

    mScreen.mouse(SDL_MOUSEBUTTONUP, 20, 15);
    mScreen.frame();
    // Releasing over the button fires its id and leaves it in the focus state.
    EXPECT_EQ(log(), "b");
    EXPECT_EQ(button.buttonState(), SpriteButton::kFocusState);
    EXPECT_TRUE(mScreen.colourAt(20, 15, kFocusLook));

    // The focus moves to the other button: the first shows "unpress".
    mScreen.tap(110, 15);
    EXPECT_EQ(log(), "b o");
    // Losing the focus shows the "unpress" look, not the black of the first frame.
    EXPECT_TRUE(mScreen.colourAt(20, 15, kUnpressLook));
    EXPECT_TRUE(mScreen.colourAt(110, 15, kFocusLook));
}

TEST_F(SpriteButtonTest, PressDraggedOutsideFiresNothing) {
    SpriteButton button(&mScreen.mManager, "button");
    place(button, 10, 10, "b");
    mScreen.mouse(SDL_MOUSEMOTION, 20, 15);
    mScreen.mouse(SDL_MOUSEBUTTONDOWN, 20, 15);
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(20, 15, kPressLook));
    // Dragging out to (100, 100) while held swaps the press look for the focus look.
    mScreen.mouse(SDL_MOUSEMOTION, 100, 100);
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(20, 15, kFocusLook));  // focused, no longer pressed
    mScreen.mouse(SDL_MOUSEBUTTONUP, 100, 100);
    mScreen.frame();
    // The release outside the button fires nothing, and the button stays focused.
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(mScreen.colourAt(20, 15, kFocusLook));
}

// The panel sits at (0, 0), so the button's screen rectangle is again (10, 10) to (50, 30).
TEST_F(SpriteButtonTest, NoActionWhileTheParentGlides) {
    Container panel;
    panel.setSize(100, 100);
    mScreen.mTop.add(&panel, 0, 0);
    SpriteButton button(&mScreen.mManager, "button");
    panel.add(&button, 10, 10);
    button.setActionEventId("b");
    button.gcn::Widget::addActionListener(&mLog);

    panel.moveTo(0, 0, 400, false);  // glides in place
    mScreen.frame();
    ASSERT_TRUE(panel.isMoving());
    // A tap during the glide changes the look, but the action is held back.
    mScreen.tap(20, 15);
    EXPECT_EQ(log(), "");
    EXPECT_TRUE(mScreen.colourAt(20, 15, kFocusLook));  // the looks still follow the stylus

    // Twelve frames are enough here for the glide to finish, as the assertion below checks. The
    // same tap then fires.
    for (int i = 0; i < 12; ++i) {
        mScreen.frame();
    }
    ASSERT_FALSE(panel.isMoving());
    mScreen.tap(20, 15);
    EXPECT_EQ(log(), "b");
}

TEST_F(SpriteButtonTest, KeysFireAndStatesAreNotRestarted) {
    SpriteButton button(&mScreen.mManager, "button");
    place(button, 10, 10, "b");
    button.requestFocus();
    EXPECT_EQ(button.buttonState(), SpriteButton::kFocusState);
    // The start of the sprite's current cycle, compared after a frame and a repeated state update.
    const Uint32 started = button.sprite()->cycleStart();
    mScreen.frame();
    button.updateButtonState();  // same state: the action is not started again
    EXPECT_EQ(button.sprite()->cycleStart(), started);

    // Space pressed and released on the button, with no mouse involved. The button shows the press
    // state while the key is down, then the focus state and one fired action on release.
    gcn::KeyEvent press(&button, false, false, false, false, gcn::KeyEvent::PRESSED, false,
                        gcn::Key(gcn::Key::SPACE));
    gcn::KeyEvent release(&button, false, false, false, false, gcn::KeyEvent::RELEASED, false,
                          gcn::Key(gcn::Key::SPACE));
    button.keyPressed(press);
    EXPECT_EQ(button.buttonState(), SpriteButton::kPressState);
    button.keyReleased(release);
    EXPECT_EQ(button.buttonState(), SpriteButton::kFocusState);
    EXPECT_EQ(log(), "b");
}

// A plain button with frame 0 draws no sprite, so the coloured pixels in its 100 x 40 rectangle
// come from the caption.
TEST_F(SpriteButtonTest, CaptionColoursFollowTheLookWithTrueType) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 14));
    SpriteButton button;
    button.setSize(100, 40);
    button.setFrameSize(0);
    place(button, 10, 10, "b");
    button.setFont(&font);
    button.setCaptionText("HHH");
    const int32_t red[3] = {255, 0, 0};
    const int32_t green[3] = {0, 255, 0};
    const int32_t blue[3] = {0, 0, 255};
    // The three colours go to the normal, focused and pressed looks, in the order the checks below
    // follow.
    button.setCaptionColors(red, green, blue);

    struct Look {
        const char* name;
        Uint32 shown;
    };
    // True when the wanted colour covers more than 20 pixels of the button and neither other
    // colour appears at all, so a caption drawn partly in another look fails.
    auto only = [&](Uint32 colour) {
        const int r = mScreen.countColour(10, 10, 100, 40, kRed);
        const int g = mScreen.countColour(10, 10, 100, 40, kGreen);
        const int b = mScreen.countColour(10, 10, 100, 40, kBlue);
        return (colour == kRed     ? r > 20 && g == 0 && b == 0
                : colour == kGreen ? g > 20 && r == 0 && b == 0
                                   : b > 20 && r == 0 && g == 0);
    };
    mScreen.frame();
    EXPECT_TRUE(only(kRed)) << "normal";
    button.requestFocus();
    mScreen.frame();
    EXPECT_TRUE(only(kGreen)) << "focused";
    // A press at (20, 20), inside the button, must show the pressed colour.
    mScreen.mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    mScreen.frame();
    EXPECT_TRUE(only(kBlue)) << "pressed";
    mScreen.mouse(SDL_MOUSEBUTTONUP, 20, 20);
    mScreen.frame();
    EXPECT_TRUE(only(kGreen)) << "released";

    // Centred in 100 x 40: the text's ink lies in the middle columns, away from both edges.
    int left = 1000;
    int right = -1;
    for (int x = 10; x < 110; ++x) {
        if (mScreen.countColour(x, 10, 1, 40, kGreen) > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    const int width = font.getWidth("HHH");
    // The first inked column must lie within 2 pixels of the centred start. For a width of 30,
    // that start is 10 + 35 = 45, and the last inked column must then fall between 60 and 75.
    EXPECT_NEAR(left - 10, (100 - width) / 2, 2);
    EXPECT_LT(right, 10 + (100 - width) / 2 + width);
    EXPECT_GT(right, 10 + (100 - width) / 2 + width / 2);
}

TEST_F(SpriteButtonTest, TrueTypeCaptionRendersOncePerSetCaption) {
    TrueType_Font font;
    ASSERT_TRUE(font.load(kDejaVuSans, 14));
    SpriteButton button;
    button.setSize(100, 40);
    place(button, 10, 10, "b");
    button.setFont(&font);
    button.setCaptionText("HHH");
    const int32_t red[3] = {255, 0, 0};
    const int32_t blue[3] = {0, 0, 255};
    button.setCaptionColors(red, red, red);
    mScreen.frame();
    // The cached surface for the normal look, rendered at the first frame.
    SDL_Surface* first = button.captionCache().surface(SpriteButton::kNormalSlot);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(mScreen.countColour(10, 10, 100, 40, kRed), 20);

    // New colours and a new alignment alone do not re-render. The same surface pointer is kept,
    // and the old red text is still what is drawn.
    button.setCaptionColors(blue, blue, blue);
    button.setCaptionAlignment(0);
    mScreen.frame();
    EXPECT_EQ(button.captionCache().surface(SpriteButton::kNormalSlot), first);
    EXPECT_GT(mScreen.countColour(10, 10, 100, 40, kRed), 20);
    EXPECT_EQ(mScreen.countColour(10, 10, 100, 40, kBlue), 0);

    // Setting the caption again, even to the same text, marks the slot dirty, and the next frame
    // renders it in the new blue.
    button.setCaptionText("HHH");
    EXPECT_TRUE(button.captionCache().dirty(SpriteButton::kNormalSlot));
    mScreen.frame();
    EXPECT_EQ(mScreen.countColour(10, 10, 100, 40, kRed), 0);
    EXPECT_GT(mScreen.countColour(10, 10, 100, 40, kBlue), 20);
}

TEST_F(SpriteButtonTest, ImageFontCaptionAlignments) {
    ImageFont* font = loadRedFont();
    struct Case {
        int alignment;
        int firstColumn;  // on screen; -1: nothing drawn
    };
    // Button 100 x 40 at (10, 10); "AA" is 8 wide; rows 17 to 22 of the button
    // (40 / 2 - 6 / 2); the x offset plays no part on this path.
    const Case cases[] = {{0, 10}, {1, 10 + 50 - 4}, {2, 10 + 100 - 8}, {3, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SpriteButton button;
        button.setSize(100, 40);
        button.setFrameSize(0);
        place(button, 10, 10, "b");
        button.setFont(font);
        button.setCaptionText("AA");
        button.setCaptionOffsetX(7);
        button.setCaptionAlignment(c.alignment);
        mScreen.frame();
        if (c.firstColumn < 0) {
            EXPECT_EQ(mScreen.countColour(0, 0, 240, 80, kRed), 0) << c.alignment;
        } else {
            // 8 * 6 = 48 red pixels: both 4 x 6 glyphs drawn whole, and nothing else red.
            EXPECT_EQ(mScreen.countColour(0, 0, 240, 80, kRed), 8 * 6) << c.alignment;
            // The top-left ink is at row 10 + 17 = 27, and the bottom-right at column first + 7,
            // row 32. The two misses rule out ink in any earlier column or higher row.
            EXPECT_TRUE(mScreen.colourAt(c.firstColumn, 27, kRed)) << c.alignment;
            EXPECT_TRUE(mScreen.colourAt(c.firstColumn + 7, 32, kRed)) << c.alignment;
            EXPECT_FALSE(mScreen.colourAt(c.firstColumn - 1, 27, kRed)) << c.alignment;
            EXPECT_FALSE(mScreen.colourAt(c.firstColumn, 26, kRed)) << c.alignment;
        }
        // Removed before the button goes out of scope at the end of the iteration.
        mScreen.mTop.remove(&button);
    }
    delete font;
}

TEST_F(SpriteButtonTest, CaptionLongerThanTheButtonStaysInside) {
    ImageFont* font = loadRedFont();
    TrueType_Font trueType;
    ASSERT_TRUE(trueType.load(kDejaVuSans, 14));
    // Sixty 'A's are far wider than the 40 x 20 button: 240 pixels in the image font alone.
    const std::string longText(60, 'A');
    for (gcn::Font* used : std::vector<gcn::Font*>{font, &trueType}) {
        for (int alignment = 0; alignment < 3; ++alignment) {
            SpriteButton button;
            button.setSize(40, 20);
            button.setFrameSize(0);
            place(button, 100, 100, "b");
            button.setFont(used);
            const int32_t red[3] = {255, 0, 0};
            // Red colours for the TrueType font; the image font's glyph is already red.
            button.setCaptionColors(red, red, red);
            button.setCaptionText(longText);
            // The whole screen is cleared to black first, so red left by an earlier case is not
            // counted.
            fillRect(mScreen.mScreen, 0, 0, 240, 320, 0);
            mScreen.frame();
            EXPECT_GT(mScreen.countColour(100, 100, 40, 20, kRed), 0) << alignment;
            // Some red shows inside the button, and all red on the screen lies inside it, so the
            // caption is clipped to the button for every alignment.
            EXPECT_EQ(mScreen.countColour(0, 0, 240, 320, kRed),
                      mScreen.countColour(100, 100, 40, 20, kRed))
                << alignment;
            mScreen.mTop.remove(&button);
        }
    }
    delete font;
}

TEST_F(SpriteButtonTest, BackgroundUnderACaption) {
    // A sprite button takes the 40 x 20 sprite size, so (12, 12) lies near its corner and (49, 29)
    // is its far corner.
    SpriteButton button(&mScreen.mManager, "button");
    place(button, 10, 10, "b");
    button.updateButtonState();  // "unpress"
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(12, 12, kUnpressLook));
    button.setBackgroundColor(0, 255, 0);  // no caption: no background
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(12, 12, kUnpressLook));
    button.setCaptionText("x");
    mScreen.frame();
    // With a caption, the background covers the whole button over the sprite look, from (12, 12)
    // to (49, 29).
    EXPECT_TRUE(mScreen.colourAt(12, 12, kGreen));
    EXPECT_TRUE(mScreen.colourAt(49, 29, kGreen));
    button.setBackgroundColor(255, 255, 255, 255);  // opaque white counts as none
    mScreen.frame();
    EXPECT_TRUE(mScreen.colourAt(12, 12, kUnpressLook));
}

TEST_F(SpriteButtonTest, IconLayout) {
    SpriteButton button;
    button.setSize(100, 40);
    button.setFrameSize(0);
    place(button, 10, 10, "b");
    // The icon sprite is 20 x 20, so on the 100 x 40 button it centres at x = (100 - 20) / 2 = 40
    // and bottom-aligns at y = 40 - 20 = 20.
    button.setIconSprite(&mScreen.mManager, "icon");
    button.showIconAction("focus");
    button.setIconAlign(1);
    EXPECT_EQ(button.iconDrawX(), 40);
    EXPECT_EQ(button.iconDrawY(), 0);
    button.setIconVAlign(2);
    EXPECT_EQ(button.iconDrawY(), 20);
    // setIconPosition alone leaves the computed spot unchanged. The offset is added only when an
    // alignment is set again.
    button.setIconPosition(5, 5);
    EXPECT_EQ(button.iconDrawX(), 40);
    EXPECT_EQ(button.iconDrawY(), 20);
    mScreen.frame();
    // With the button at (10, 10), the icon covers (50, 30) to (69, 49); column 49 is just left of
    // it.
    EXPECT_TRUE(mScreen.colourAt(50, 30, kIconLook));
    EXPECT_TRUE(mScreen.colourAt(69, 49, kIconLook));
    EXPECT_FALSE(mScreen.colourAt(49, 30, kIconLook));
    // Setting an alignment recomputes both coordinates with the (5, 5) offset: 40 + 5 and 20 + 5.
    button.setIconAlign(1);
    EXPECT_EQ(button.iconDrawX(), 45);
    EXPECT_EQ(button.iconDrawY(), 25);

    struct Case {
        int align;
        int valign;
        int x;
        int y;
    };
    // Each case adds the (5, 5) offset. Top-left gives 5, 5, while right and middle give 100 - 20
    // + 5 = 85 and (40 - 20) / 2 + 5 = 15. An align of 7 lands where 2 does, and a vertical align
    // of -1 where 1 does.
    const Case cases[] = {{0, 0, 5, 5}, {2, 1, 85, 15}, {7, 1, 85, 15}, {1, -1, 45, 15}};
    for (const Case& c : cases) {
        button.setIconAlign(c.align);
        button.setIconVAlign(c.valign);
        EXPECT_EQ(button.iconDrawX(), c.x) << c.align;
        EXPECT_EQ(button.iconDrawY(), c.y) << c.valign;
    }
    // Without an icon sprite the icon counts as 0 x 0.
    SpriteButton bare;
    bare.setSize(100, 40);
    bare.setIconAlign(2);
    bare.setIconVAlign(1);
    // With no sprite and no offset, right alignment lands on the right edge, 100, and middle on
    // half the height, 20.
    EXPECT_EQ(bare.iconDrawX(), 100);
    EXPECT_EQ(bare.iconDrawY(), 20);
}
