#pragma once

extern "C" {
#include <lua.h>
}

#include <cstddef>
#include <cstdint>

namespace gcn {
class Graphics;
}
class SpriteInstance;
class SpriteManager;

// The sprite of a widget: a secondary base of every widget class that shows a sprite. It
// owns one SpriteInstance (or none) and the name of a script event bound to the widget, and
// offers nine script methods that the widget classes list in their method tables (with
// QMD_BASE_METHOD(Class, SpriteHolder, name)):
//
//   SetZoom(width, height)      SetAlpha(alpha)           ShowAction(name [, loops])
//   DelActionEvent(name)        CreateActionEvent(name)   SetSprite(manager, name)
//   CleanSprite()               SetAngle(degrees)         GetAngle()
//
// A widget's draw lets the sprite advance (spriteLogic) and then calls drawAt.
class SpriteHolder {
  public:
    static constexpr std::size_t kEventNameSize = 256;

    SpriteHolder();
    SpriteHolder(const SpriteHolder&) = delete;
    SpriteHolder& operator=(const SpriteHolder&) = delete;

    // Sets the bound script event, if any, to signalled. Nothing in the engine calls it.
    virtual void signalActionEvent();
    // Script methods; each does nothing without a sprite.
    virtual int SetAlpha(lua_State* L);
    virtual int SetZoom(lua_State* L);
    virtual int SetAngle(lua_State* L);
    virtual int GetAngle(lua_State* L);
    virtual int SetSprite(lua_State* L);
    virtual int CleanSprite(lua_State* L);
    virtual ~SpriteHolder();

    // Plays the action (keeping its last frame at the end of a counted play); when an event
    // is bound, the calling coroutine is then suspended.
    int ShowAction(lua_State* L);
    // Creates a script event bound to the calling coroutine and binds it to this holder.
    int CreateActionEvent(lua_State* L);
    // Deletes the script event of that name and unbinds the holder's event.
    int DelActionEvent(lua_State* L);

    // Replaces the sprite by a new instance of the manager's sprite name (none when the
    // manager does not define it).
    void setSpriteFromSheet(SpriteManager* manager, const char* name);
    // Destroys the sprite.
    void cleanSprite();
    // The sprite's playAction with keepLast; nothing without a sprite.
    void playAction(const char* name, int32_t loops);
    // The sprite's size at width x height; -1 in either returns to the sheet's declared size.
    void setZoom(int32_t width, int32_t height);
    // Advances the sprite's playback; widgets call it once per drawing, before drawAt.
    void spriteLogic();
    // Draws the sprite at (x, y) relative to the widget being drawn onto the graphics'
    // target surface. Nothing without a sprite, a definition or a loaded picture, or when
    // graphics is not a ScreenGraphics.
    void drawAt(gcn::Graphics* graphics, int x, int y);

    // Binds the holder to a new scheduler event of that name owned by owner; false when there
    // is no scheduler or the event cannot be created.
    bool createActionEvent(const char* name, std::size_t length, lua_State* owner);
    // Deletes the scheduler event of that name (true when it existed) and unbinds the holder;
    // false without a scheduler, and then the binding stays.
    bool deleteActionEvent(const char* name, std::size_t length);

    SpriteInstance* sprite() const { return mSprite; }
    const char* actionEventName() const { return mActionEventName; }

  protected:
    SpriteInstance* mSprite = nullptr;
    char mActionEventName[kEventNameSize] = "";

  private:
    std::size_t mActionEventLength = 0;
};
