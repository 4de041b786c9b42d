/*
 * Owns the sprite instance and tracks whether a play started by playAction is still running. Every
 * way a play ends (replacement, spriteLogic seeing the mode leave kAction, cleanSprite) passes
 * through actionStopped, which clears the flag and signals the bound name through the one sink all
 * holders share. The name sits in a fixed buffer with its length kept apart.
 */
#include "widgets/SpriteHolder.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/Warnings.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "widgets/ScreenGraphics.h"
#include "widgets/SpriteEventSink.h"

namespace {

// Shared by every holder; while it is null, signals are dropped.
SpriteEventSink* gSpriteEventSink = nullptr;

}  // namespace

SpriteHolder::SpriteHolder() = default;

SpriteHolder::~SpriteHolder() {
    cleanSprite();
}

void SpriteHolder::setEventSink(SpriteEventSink* sink) {
    gSpriteEventSink = sink;
}

void SpriteHolder::signalActionEvent() {
    // An empty name means no event is bound.
    if (mActionEventName[0] != '\0' && gSpriteEventSink != nullptr) {
        gSpriteEventSink->signal(std::string_view(mActionEventName, mActionEventLength));
    }
}

void SpriteHolder::setSpriteFromSheet(SpriteManager* manager, const char* name) {
    // Cleaning first lets a running play signal its event before the old sprite is deleted.
    cleanSprite();
    mSprite = SpriteInstance::create(manager, name);
}

void SpriteHolder::cleanSprite() {
    delete mSprite;
    mSprite = nullptr;
    // Signals only if a play was running, so cleaning twice signals at most once.
    actionStopped();
}

void SpriteHolder::actionStopped() {
    if (mActionPlaying) {
        mActionPlaying = false;
        signalActionEvent();
    }
}

bool SpriteHolder::playAction(const char* name, int32_t loops) {
    if (mSprite == nullptr || !mSprite->playAction(name, loops, true)) {
        return false;
    }
    // The new play replaces the one before, if that had not ended.
    actionStopped();
    // A play counts as running only if the sprite is in action mode; otherwise nothing is
    // signalled later.
    mActionPlaying = mSprite->mode() == SpriteInstance::kAction;
    return true;
}

bool SpriteHolder::showAction(const char* name, int32_t loops) {
    if (playAction(name, loops)) {
        return mActionPlaying;
    }
    const SpriteDef* def = mSprite != nullptr ? mSprite->sharedDef() : nullptr;
    if (def != nullptr && name != nullptr) {
        Warnings::once("sprite '" + def->name() + "' has no action '" + name + "' (" +
                       def->sheet() + ")");
    }
    return false;
}

void SpriteHolder::setZoom(int32_t width, int32_t height) {
    if (mSprite == nullptr) {
        return;
    }
    // A -1 in either dimension makes getBaseSize fill width and height before zooming.
    if (width == -1 || height == -1) {
        mSprite->getBaseSize(width, height);
    }
    mSprite->setZoomSize(width, height);
}

void SpriteHolder::setAlpha(int32_t alpha) {
    if (mSprite != nullptr) {
        mSprite->setAlpha(alpha);
    }
}

void SpriteHolder::setAngle(float degrees) {
    if (mSprite != nullptr) {
        mSprite->setAngle(degrees);
    }
}

float SpriteHolder::angle() const {
    return mSprite != nullptr ? mSprite->angle() : 0.0f;
}

void SpriteHolder::spriteLogic() {
    if (mSprite == nullptr) {
        return;
    }
    mSprite->logic();
    // Once the mode has left kAction, the play has ended and its event is signalled.
    if (mSprite->mode() != SpriteInstance::kAction) {
        actionStopped();
    }
}

void SpriteHolder::drawAt(gcn::Graphics* graphics, int x, int y) {
    if (mSprite == nullptr) {
        return;
    }
    const SpriteDef* def = mSprite->currentDef();
    if (def == nullptr || def->picture() == nullptr || def->picture()->surface() == nullptr) {
        return;
    }
    // Only a ScreenGraphics provides the top offset and the target surface used below.
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (screen == nullptr) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    screen->GetTopOffset(offsetX, offsetY);
    // The widget-relative (x, y) plus the drawn widget's top offset gives the sprite's position on
    // the target.
    mSprite->setPosition(x + offsetX, y + offsetY);
    mSprite->draw(screen->getTarget());
}

void SpriteHolder::bindActionEvent(const char* name, std::size_t length) {
    // The terminator needs room, so at most 255 bytes fit; a longer name is ignored and the
    // previous binding kept.
    if (length >= kEventNameSize) {
        return;
    }
    std::memcpy(mActionEventName, name, length);
    mActionEventName[length] = '\0';
    mActionEventLength = length;
}

void SpriteHolder::unbindActionEvent() {
    // Clearing the first byte is enough, since signalActionEvent checks only that byte.
    mActionEventName[0] = '\0';
    mActionEventLength = 0;
}
