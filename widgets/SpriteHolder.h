#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gcn {
class Graphics;
}
class SpriteEventSink;
class SpriteInstance;
class SpriteManager;

// The sprite of a widget: a secondary base of every widget class that shows a sprite. It
// owns one SpriteInstance (or none) and the name of a script event bound to the widget. The
// nine script methods (SetZoom, SetAlpha, ShowAction, DelActionEvent, CreateActionEvent,
// SetSprite, CleanSprite, SetAngle, GetAngle) are rows of the script-facing layer that every
// sprite widget's table lists; they call the operations below.
//
// A widget's draw lets the sprite advance (spriteLogic) and then calls drawAt.
//
// The bound event is signalled when an action that the holder plays stops playing: a counted
// play whose repetitions have run out (noticed by the spriteLogic that ends it), a play that
// another action replaces, and a play whose sprite goes away (SetSprite, CleanSprite, the
// holder's destruction, the sprite's manager's destruction).
class SpriteHolder {
  public:
    static constexpr std::size_t kEventNameSize = 256;

    SpriteHolder();
    SpriteHolder(const SpriteHolder&) = delete;
    SpriteHolder& operator=(const SpriteHolder&) = delete;

    // Signals the bound script event, if any, through the event sink.
    virtual void signalActionEvent();
    // The sprite's opacity (not clamped), size, and rotation; each does nothing without a
    // sprite. The angle reads 0 without one.
    virtual void setAlpha(int32_t alpha);
    virtual void setZoom(int32_t width, int32_t height);
    virtual void setAngle(float degrees);
    virtual float angle() const;
    // Replaces the sprite by a new instance of the manager's sprite name (none, with a
    // warning, when the manager does not define it).
    virtual void setSpriteFromSheet(SpriteManager* manager, const char* name);
    // Destroys the sprite.
    virtual void cleanSprite();
    virtual ~SpriteHolder();

    // The sprite's playAction with keepLast: false (nothing changes) without a sprite or
    // without an action of that name.
    bool playAction(const char* name, int32_t loops);
    // ShowAction's play: playAction, with a warning when the sprite has no action of that
    // name. True when a play started that ends later (or is replaced) and signals the bound
    // event then; false for an unknown action, a one-frame action (a still frame) or no sprite.
    bool showAction(const char* name, int32_t loops);
    // Whether an action played through playAction is still playing.
    bool actionPlaying() const { return mActionPlaying; }
    // Advances the sprite's playback, and signals the bound event when the play ends; widgets
    // call it once per drawing, before drawAt.
    void spriteLogic();
    // Draws the sprite at (x, y) relative to the widget being drawn onto the graphics'
    // target surface. Nothing without a sprite, a definition or a loaded picture, or when
    // graphics is not a ScreenGraphics.
    void drawAt(gcn::Graphics* graphics, int x, int y);

    // Binds the holder to the event of that name (length bytes, below kEventNameSize; the
    // script-facing layer creates the event itself), or unbinds it.
    void bindActionEvent(const char* name, std::size_t length);
    void unbindActionEvent();

    // Where every holder signals its bound event.
    static void setEventSink(SpriteEventSink* sink);

    SpriteInstance* sprite() const { return mSprite; }
    const char* actionEventName() const { return mActionEventName; }
    std::string_view actionEvent() const {
        return std::string_view(mActionEventName, mActionEventLength);
    }

  protected:
    SpriteInstance* mSprite = nullptr;
    char mActionEventName[kEventNameSize] = "";

  private:
    // The play that was playing has stopped: signals the bound event.
    void actionStopped();

    std::size_t mActionEventLength = 0;
    bool mActionPlaying = false;
};
