#include "widgets/SpriteHolder.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstring>
#include <string_view>

#include "script/ScriptArgs.h"
#include "script/ScriptBinding.h"
#include "script/ScriptScheduler.h"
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

// Script methods: arguments are read and checked first; nothing below raises while a C++
// object is alive.

int SpriteHolder::SetAlpha(lua_State* L) {
    const int32_t alpha = ScriptArgs::checkInt(L, 1);
    if (mSprite != nullptr) {
        mSprite->setAlpha(alpha);
    }
    return 0;
}

int SpriteHolder::SetZoom(lua_State* L) {
    const int32_t width = ScriptArgs::checkInt(L, 1);
    const int32_t height = ScriptArgs::checkInt(L, 2);
    setZoom(width, height);
    return 0;
}

int SpriteHolder::SetAngle(lua_State* L) {
    const lua_Number degrees = luaL_checknumber(L, 1);
    if (mSprite != nullptr) {
        mSprite->setAngle(static_cast<float>(degrees));
    }
    return 0;
}

int SpriteHolder::GetAngle(lua_State* L) {
    lua_pushnumber(L, mSprite != nullptr ? static_cast<lua_Number>(mSprite->angle()) : 0.0);
    return 1;
}

int SpriteHolder::SetSprite(lua_State* L) {
    if (lua_gettop(L) != 2) {
        return 0;
    }
    SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
    const char* name = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    if (manager == nullptr || name == nullptr) {
        return 0;
    }
    setSpriteFromSheet(manager, name);
    return 0;
}

int SpriteHolder::CleanSprite(lua_State*) {
    cleanSprite();
    return 0;
}

int SpriteHolder::ShowAction(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    const int32_t loops = ScriptArgs::truncate(luaL_optnumber(L, 2, -1));
    playAction(name, loops);
    if (mActionEventName[0] != '\0') {
        // The main thread cannot yield: the interpreter raises its own error.
        return lua_yield(L, 0);
    }
    return 0;
}

int SpriteHolder::CreateActionEvent(lua_State* L) {
    std::size_t length = 0;
    const char* name = lua_isstring(L, 1) ? lua_tolstring(L, 1, &length) : nullptr;
    lua_pushboolean(L, createActionEvent(name, length, L));
    return 1;
}

int SpriteHolder::DelActionEvent(lua_State* L) {
    std::size_t length = 0;
    const char* name = lua_isstring(L, 1) ? lua_tolstring(L, 1, &length) : nullptr;
    lua_pushboolean(L, deleteActionEvent(name, length));
    return 1;
}
