#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "sprites/SpriteAction.h"

class SpriteDef;
class SpriteManager;

// A sprite as one widget shows it: plays one action of a sprite definition (endlessly or a
// counted number of times) or shows one still frame, with its own position, angle and
// opacity, and perhaps a privately zoomed copy of the definition.
//
// The definition belongs to a SpriteManager. If the manager goes away first, the instance is
// told so and is left without a definition: it then shows nothing.
class SpriteInstance {
  public:
    static constexpr std::size_t kNameSize = 128;

    enum Mode : int32_t { kNone = 0, kAction = 1, kFrame = 2 };

    // A new instance of the manager's sprite name, or null (with a warning) when the manager
    // does not define it. The caller owns the instance.
    static SpriteInstance* create(SpriteManager* manager, const char* name);

    SpriteInstance(const SpriteInstance&) = delete;
    SpriteInstance& operator=(const SpriteInstance&) = delete;

    virtual void prepare() {}
    // Advances the frame of a playing action.
    virtual void logic();
    // Draws the current frame at the position onto target.
    virtual void draw(SDL_Surface* target);
    // The frame step of mode kAction.
    virtual void update();
    virtual void finish() {}
    virtual ~SpriteInstance();

    // Plays the action from frame 0, loops repetitions after the first (-1: forever); a
    // counted play ends on its last frame when keepLast, else shows nothing. A one-frame
    // action is shown as a still frame. False (nothing changes) when there is no such action.
    bool playAction(const char* name, int32_t loops, bool keepLast);
    // Shows frame index of the action as a still frame.
    bool showFrame(const char* name, int32_t index);

    void setPosition(int x, int y) {
        mX = x;
        mY = y;
    }
    void setAngle(float degrees) { mAngle = degrees; }
    float angle() const { return mAngle; }
    void setAlpha(int32_t alpha) { mAlpha = alpha; }
    int32_t alpha() const { return mAlpha; }

    // Replaces the private definition by a new copy of the shared one resized to
    // width x height, and re-enters the current mode on it.
    void setZoomSize(int32_t width, int32_t height);
    // The private definition's current size, else the shared one's declared size; (0, 0)
    // without a definition.
    void getSize(int32_t& width, int32_t& height) const;
    // The shared definition's declared size, or (0, 0).
    void getBaseSize(int32_t& width, int32_t& height) const;

    // The private definition when there is one, else the shared one (null once the manager is
    // gone).
    SpriteDef* currentDef() const { return mOwnDef != nullptr ? mOwnDef : mSharedDef; }
    SpriteDef* sharedDef() const { return mSharedDef; }
    SpriteDef* ownDef() const { return mOwnDef; }

    int32_t mode() const { return mMode; }
    SpriteAction* action() const { return mAction; }
    int32_t loops() const { return mLoops; }
    bool keepLast() const { return mKeepLast; }
    float fps() const { return mFps; }
    const char* actionName() const { return mActionName; }
    int32_t frameInterval() const { return mFrameInterval; }
    int32_t currentFrame() const { return mCurrentFrame; }
    Uint32 cycleStart() const { return mCycleStart; }
    int32_t frameIndex() const { return mFrameIndex; }
    const char* frameName() const { return mFrameName; }
    SpriteAction* frameAction() const { return mFrameAction; }
    // The rotated image this instance keeps.
    const SpriteAction::Rotation& rotation() const { return mRotation; }
    int32_t loopsDone() const { return mLoopsDone; }
    int x() const { return mX; }
    int y() const { return mY; }

    // Called by the manager when it is destroyed: drops every reference into it.
    void detachManager();

  private:
    SpriteInstance(SpriteManager* manager, SpriteDef* def);

    // The frame index of elapsed milliseconds into a repetition of cycle milliseconds.
    static int32_t frameAt(int64_t elapsed, int64_t cycle, int32_t frames);
    void dropOwnDef();

    int32_t mAlpha = 255;
    int32_t mMode = kNone;
    SpriteAction* mAction = nullptr;
    int32_t mLoops = -1;
    bool mKeepLast = false;
    float mFps = 0.0f;
    char mActionName[kNameSize] = "";
    int32_t mFrameInterval = 0;
    Uint32 mLastStepTime = 0;
    int32_t mCurrentFrame = 0;
    Uint32 mCycleStart = 0;
    int32_t mFrameIndex = 0;
    char mFrameName[kNameSize] = "";
    SpriteAction* mFrameAction = nullptr;
    int mX = 0;
    int mY = 0;
    float mAngle = 0.0f;
    // This instance's rotated image (see SpriteAction).
    SpriteAction::Rotation mRotation;
    SpriteDef* mSharedDef = nullptr;
    SpriteDef* mOwnDef = nullptr;
    int32_t mLoopsDone = 0;
    SpriteManager* mManager = nullptr;
};
