#include "widgets/SpriteHolder.h"

#include <cstring>
#include <string_view>

#include "script/host/ScriptScheduler.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpriteManager.h"
#include "sprites/SpritePicture.h"
#include "widgets/ScreenGraphics.h"

SpriteHolder::SpriteHolder() = default;

SpriteHolder::~SpriteHolder() {
    cleanSprite();
}

void SpriteHolder::signalActionEvent() {
    if (mActionEventName[0] != '\0' && gScheduler != nullptr) {
        gScheduler->setEvent(std::string_view(mActionEventName, mActionEventLength), true);
    }
}

void SpriteHolder::setSpriteFromSheet(SpriteManager* manager, const char* name) {
    cleanSprite();
    mSprite = SpriteInstance::create(manager, name);
}

void SpriteHolder::cleanSprite() {
    delete mSprite;
    mSprite = nullptr;
}

void SpriteHolder::playAction(const char* name, int32_t loops) {
    if (mSprite != nullptr) {
        mSprite->playAction(name, loops, true);
    }
}

void SpriteHolder::setZoom(int32_t width, int32_t height) {
    if (mSprite == nullptr) {
        return;
    }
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
    if (mSprite != nullptr) {
        mSprite->logic();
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
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (screen == nullptr) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    screen->GetTopOffset(offsetX, offsetY);
    mSprite->setPosition(x + offsetX, y + offsetY);
    mSprite->draw(screen->getTarget());
}

bool SpriteHolder::createActionEvent(const char* name, std::size_t length, lua_State* owner) {
    if (name == nullptr || gScheduler == nullptr ||
        !gScheduler->createEvent(std::string_view(name, length), owner)) {
        return false;
    }
    // The scheduler refuses names that would not fit.
    std::memcpy(mActionEventName, name, length);
    mActionEventName[length] = '\0';
    mActionEventLength = length;
    return true;
}

bool SpriteHolder::deleteActionEvent(const char* name, std::size_t length) {
    if (name == nullptr || gScheduler == nullptr) {
        return false;
    }
    const bool deleted = gScheduler->deleteEvent(std::string_view(name, length));
    mActionEventName[0] = '\0';
    mActionEventLength = 0;
    return deleted;
}
