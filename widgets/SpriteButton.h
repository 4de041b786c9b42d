#pragma once

#include <cstdint>
#include <string>

#include "widgets/CaptionCache.h"
#include "widgets/ScriptButton.h"
#include "widgets/SpriteHolder.h"

class SpriteManager;

// The script class "SpriteButton": a button whose look is its sprite, which plays "focus",
// "press" or "unpress" as the button's state changes (an action is started only when the
// state changes), with an optional caption drawn over it in one of three colours (normal,
// focused, pressed) and an optional icon sprite placed by layoutIcon.
class SpriteButton : public ScriptButton, public SpriteHolder {
  public:
    enum State { kNoState = -1, kFocusState = 1, kPressState = 2, kUnpressState = 3 };
    // The caption cache's slot for each look.
    enum CaptionSlot { kPressSlot = 0, kFocusSlot = 1, kNormalSlot = 2 };

    // The library's button: focusable, frame size 1, sized for an empty caption.
    SpriteButton();
    // With the manager's sprite of that name (when both are given): the button takes the
    // sprite's size (0 x 0 without a sprite) and has no frame.
    SpriteButton(SpriteManager* manager, const char* name);
    ~SpriteButton() override;

    // Plays the state's action when the state differs from the last one played. Nothing
    // without a sprite.
    virtual void updateButtonState();

    void draw(gcn::Graphics* graphics) override;
    // Requests focus, then updates the state.
    void requestFocus() override;

    void mouseEntered(gcn::MouseEvent& event) override;
    void mouseExited(gcn::MouseEvent& event) override;
    void mousePressed(gcn::MouseEvent& event) override;
    void mouseReleased(gcn::MouseEvent& event) override;
    void mouseDragged(gcn::MouseEvent& event) override;
    void keyPressed(gcn::KeyEvent& event) override;
    void keyReleased(gcn::KeyEvent& event) override;
    void focusLost(const gcn::Event& event) override;
    void focusGained(const gcn::Event& event) override;

    // Sets the sprite when both are given, then takes the sprite's size.
    void setSprite(SpriteManager* manager, const char* name);

    // The drawn caption; setting it renders its cached pictures anew.
    void setCaptionText(const std::string& text);
    const std::string& captionText() const { return mCaptionText; }
    // 0 left, 1 centre, 2 right.
    void setCaptionAlignment(int32_t alignment) { mCaptionAlignment = alignment; }
    int32_t captionAlignment() const { return mCaptionAlignment; }
    void setCaptionOffsetX(int32_t x) { mCaptionOffsetX = x; }
    void setCaptionOffsetY(int32_t y) { mCaptionOffsetY = y; }
    // The caption's colours; each component keeps its low 8 bits.
    void setCaptionColors(const int32_t normal[3], const int32_t focus[3], const int32_t press[3]);
    const gcn::Color& normalColor() const { return mNormalColor; }
    const gcn::Color& focusColor() const { return mFocusColor; }
    const gcn::Color& pressColor() const { return mPressColor; }

    // The icon: its sprite (when both are given), its action (looping), its position relative
    // to the alignment, and the alignments (0 left / top, 1 centre / middle, 2 right / bottom),
    // which lay the icon out.
    void setIconSprite(SpriteManager* manager, const char* name);
    void showIconAction(const char* name);
    void setIconPosition(int32_t x, int32_t y);
    void setIconAlign(int32_t align);
    void setIconVAlign(int32_t align);
    // Computes where the icon is drawn from the button's and the icon's current sizes.
    void layoutIcon();

    int32_t buttonState() const { return mButtonState; }
    int32_t iconDrawX() const { return mIconDrawX; }
    int32_t iconDrawY() const { return mIconDrawY; }
    SpriteHolder& iconHolder() { return mIconHolder; }
    CaptionCache& captionCache() { return mCaptionCache; }

  protected:
    // Draws the caption in the colour of the button's look through the caption cache (over the
    // background colour when that is not opaque white). Nothing for an empty caption.
    void drawCaption(gcn::Graphics* graphics);
    // Plays the action of a state: the sprite's action, looping.
    void playState(int32_t state, const char* action);

    CaptionCache mCaptionCache;
    SpriteHolder mIconHolder;
    int32_t mIconDrawX = 0;
    int32_t mIconDrawY = 0;
    int32_t mIconX = 0;
    int32_t mIconY = 0;
    int32_t mIconAlign = 0;
    int32_t mIconVAlign = 0;
    std::string mCaptionText;
    int32_t mCaptionAlignment = 1;
    gcn::Color mFocusColor{0, 0, 0};
    gcn::Color mNormalColor{0, 0, 0};
    gcn::Color mPressColor{0, 0, 0};
    int32_t mCaptionOffsetX = 0;
    int32_t mCaptionOffsetY = 0;
    int32_t mButtonState = kNoState;
};
