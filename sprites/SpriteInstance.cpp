/*
 * Drives one sprite instance. playAction and showFrame pick an action of the current definition
 * and set the mode; logic steps the frame through update; draw hands the frame and this instance's
 * Rotation to the action. Instances come only from create, which registers them with the manager,
 * and the destructor unregisters them. detachManager clears every pointer into the manager's
 * definitions. setZoomSize builds a private resized copy and replays the current mode on it,
 * because the old action pointers belonged to the copy it replaced.
 */
#include "sprites/SpriteInstance.h"

#include <cstring>
#include <memory>

#include "platform/EngineClock.h"
#include "platform/Truncate.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteManager.h"

namespace {

// Keeps the first 127 characters; source may be the buffer itself.
void copyName(char (&buffer)[SpriteInstance::kNameSize], const char* name) {
    // The length is capped at 127 so the terminator fits. memmove is used because setZoomSize
    // passes mActionName back through playAction, which copies it onto itself.
    const std::size_t length = strnlen(name, SpriteInstance::kNameSize - 1);
    std::memmove(buffer, name, length);
    buffer[length] = '\0';
}

}  // namespace

SpriteInstance* SpriteInstance::create(SpriteManager* manager, const char* name) {
    if (manager == nullptr || name == nullptr) {
        return nullptr;
    }
    SpriteDef* def = manager->findSprite(name);
    if (def == nullptr) {
        manager->warnNoSprite(name);
        return nullptr;
    }
    // The instance is handed to the caller only after it is registered with the manager.
    auto instance = std::unique_ptr<SpriteInstance>(new SpriteInstance(manager, def));
    manager->attachInstance(instance.get());
    return instance.release();
}

SpriteInstance::SpriteInstance(SpriteManager* manager, SpriteDef* def)
    : mSharedDef(def), mManager(manager) {}

SpriteInstance::~SpriteInstance() {
    dropOwnDef();
    if (mManager != nullptr) {
        mManager->detachInstance(this);
    }
}

void SpriteInstance::dropOwnDef() {
    if (mOwnDef == nullptr) {
        return;
    }
    // The actions in use belong to the definition that goes away.
    mAction = nullptr;
    mFrameAction = nullptr;
    delete mOwnDef;
    mOwnDef = nullptr;
}

void SpriteInstance::detachManager() {
    dropOwnDef();
    mManager = nullptr;
    mSharedDef = nullptr;
    mAction = nullptr;
    mFrameAction = nullptr;
    mMode = kNone;
}

bool SpriteInstance::playAction(const char* name, int32_t loops, bool keepLast) {
    SpriteDef* def = currentDef();
    if (def == nullptr || name == nullptr) {
        return false;
    }
    SpriteAction* action = def->findAction(name);
    if (action == nullptr) {
        return false;
    }
    // A one-frame action becomes mode kFrame at frame 0, leaving the action state as it was.
    if (action->frameCount() == 1) {
        showFrame(name, 0);
        return true;
    }
    mLoopsDone = 0;
    mAction = action;
    mMode = kAction;
    mLoops = loops;
    mKeepLast = keepLast;
    copyName(mActionName, name);
    mFps = action->fps();
    mLastStepTime = 0;
    // For example, 12 fps gives 1000 / 12, truncated to 83 ms per frame.
    mFrameInterval = truncateToInt32(1000.0f / mFps);
    mCurrentFrame = 0;
    mCycleStart = EngineClock::now();
    return true;
}

bool SpriteInstance::showFrame(const char* name, int32_t index) {
    // Mode and index are set before the checks. A null name or missing definition falls back to
    // kNone, but an unknown action name leaves kFrame with the previous mFrameAction.
    mMode = kFrame;
    mFrameIndex = index;
    SpriteDef* def = currentDef();
    if (name == nullptr || def == nullptr) {
        mMode = kNone;
        return false;
    }
    SpriteAction* action = def->findAction(name);
    if (action == nullptr) {
        return false;
    }
    mFrameAction = action;
    copyName(mFrameName, name);
    return true;
}

void SpriteInstance::logic() {
    if (mMode == kAction) {
        update();
    }
}

// For example, 250 ms into a 1000 ms cycle of 4 frames gives 0.25 * 4 = frame 1.
int32_t SpriteInstance::frameAt(int64_t elapsed, int64_t cycle, int32_t frames) {
    return truncateToInt32(static_cast<float>(elapsed) / static_cast<float>(cycle) *
                           static_cast<float>(frames));
}

void SpriteInstance::update() {
    if (mMode != kAction || mAction == nullptr) {
        return;
    }
    const Uint32 now = EngineClock::now();
    const int32_t frames = mAction->frameCount();
    // Endless play advances one frame per update once more than one interval has passed since the
    // last step, and wraps to frame 0.
    if (mLoops == -1) {
        if (static_cast<int32_t>(now - mLastStepTime) > mFrameInterval) {
            ++mCurrentFrame;
            if (mCurrentFrame >= frames) {
                mCurrentFrame = 0;
            }
            mLastStepTime = now;
        }
        return;
    }
    const int64_t cycle = static_cast<int64_t>(mFrameInterval) * frames;
    // The unsigned difference cast to int32 stays correct across a wraparound of the clock.
    const int64_t elapsed = static_cast<int32_t>(now - mCycleStart);
    if (cycle > 0 && elapsed < cycle) {
        mCurrentFrame = frameAt(elapsed, cycle, frames);
        return;
    }
    // With loops 2, mLoopsDone goes to 1 and then 2 at the ends of the first two cycles, and the
    // end of the third cycle stops the play.
    if (mLoopsDone >= mLoops) {
        // The last repetition has ended.
        if (mKeepLast) {
            showFrame(mActionName, frames - 1);
        } else {
            mAction = nullptr;
            mMode = kNone;
        }
        // -1 records that the counted play has run out.
        mLoopsDone = -1;
        return;
    }
    ++mLoopsDone;
    if (cycle <= 0) {
        // No frames or no positive interval: every update counts one repetition.
        mCurrentFrame = 0;
        return;
    }
    // Time past the end carries into the next repetition: 1100 ms into a 1000 ms cycle of 4 frames
    // resumes at frame 0, and the start moves on by 1000.
    mCurrentFrame = frameAt(elapsed % cycle, cycle, frames);
    mCycleStart += static_cast<Uint32>(cycle);
}

void SpriteInstance::draw(SDL_Surface* target) {
    if (target == nullptr) {
        return;
    }
    if (mMode == kAction && mAction != nullptr) {
        // Passing this instance's Rotation keeps its rotated image apart from other instances of
        // the same action.
        mAction->drawActionFrame(target, mCurrentFrame, mX, mY, mAngle, mAlpha, &mRotation);
    } else if (mMode == kFrame && mFrameAction != nullptr) {
        mFrameAction->drawActionFrame(target, mFrameIndex, mX, mY, mAngle, mAlpha, &mRotation);
    }
}

void SpriteInstance::setZoomSize(int32_t width, int32_t height) {
    // This clears the action pointers into the old private copy, so the mode is replayed on the
    // new copy below.
    dropOwnDef();
    if (mSharedDef == nullptr) {
        return;
    }
    auto def = std::make_unique<SpriteDef>();
    def->copyFrom(*mSharedDef);
    def->resize(width, height);
    mOwnDef = def.release();
    if (mMode == kAction) {
        // playAction restarts from frame 0 and takes the action's rate. The instance's previous
        // mFps is then put back, while mFrameInterval keeps the action's value.
        const float fps = mFps;
        playAction(mActionName, mLoops, mKeepLast);
        mFps = fps;
    } else if (mMode == kFrame) {
        showFrame(mFrameName, mFrameIndex);
    }
}

void SpriteInstance::getSize(int32_t& width, int32_t& height) const {
    if (mOwnDef != nullptr) {
        width = mOwnDef->curWidth();
        height = mOwnDef->curHeight();
    } else if (mSharedDef != nullptr) {
        width = mSharedDef->width();
        height = mSharedDef->height();
    } else {
        width = 0;
        height = 0;
    }
}

void SpriteInstance::getBaseSize(int32_t& width, int32_t& height) const {
    if (mSharedDef != nullptr) {
        width = mSharedDef->width();
        height = mSharedDef->height();
    } else {
        width = 0;
        height = 0;
    }
}
