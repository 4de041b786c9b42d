#include "api/SpriteHolderRows.h"

#include <string_view>

extern "C" {
#include <lauxlib.h>
}

#include "api/BoundClasses.h"
#include "lua/binding/ScriptArgs.h"
#include "lua/binding/ScriptError.h"
#include "lua/host/ScriptScheduler.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteHolder.h"

int SpriteHolderRows::SetZoom(SpriteHolder& holder, lua_State* L) {
    const int32_t width = ScriptArgs::checkInt(L, 1);
    const int32_t height = ScriptArgs::checkInt(L, 2);
    holder.setZoom(width, height);
    return 0;
}

int SpriteHolderRows::SetAlpha(SpriteHolder& holder, lua_State* L) {
    holder.setAlpha(ScriptArgs::checkInt(L, 1));
    return 0;
}

// With an action event bound, the calling coroutine waits for the event: the scheduler
// resumes it in the frame after the play ends or is replaced (the holder signals the event
// then), or in the next frame when nothing started playing.
int SpriteHolderRows::ShowAction(SpriteHolder& holder, lua_State* L) {
    const char* name = ScriptArgs::checkString(L, 1);
    const int32_t loops = ScriptArgs::truncate(ScriptArgs::optNumber(L, 2, -1));
    const bool playing = holder.showAction(name, loops);
    if (holder.actionEventName()[0] == '\0') {
        return 0;
    }
    if (lua_pushthread(L) == 1 || gScheduler == nullptr) {
        // The main thread cannot yield: the interpreter raises its own error.
        lua_pop(L, 1);
        return lua_yield(L, 0);
    }
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);  // keeps the coroutine alive while it waits
    if (!gScheduler->addWaiter(L, ref, holder.actionEvent(), !playing)) {
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
        throw ScriptError("not enough memory");
    }
    return lua_yield(L, 0);
}

// Deletes the scheduler event of that name (true when it existed) and unbinds the holder;
// false without a name or a scheduler, and then the binding stays.
int SpriteHolderRows::DelActionEvent(SpriteHolder& holder, lua_State* L) {
    std::size_t length = 0;
    const char* name = lua_isstring(L, 1) ? lua_tolstring(L, 1, &length) : nullptr;
    bool deleted = false;
    if (name != nullptr && gScheduler != nullptr) {
        deleted = gScheduler->deleteEvent(std::string_view(name, length));
        holder.unbindActionEvent();
    }
    lua_pushboolean(L, deleted);
    return 1;
}

// Binds the holder to a new scheduler event of that name owned by the calling coroutine; false
// when there is no scheduler or the scheduler refuses the event (an existing name, a name too
// long to keep).
int SpriteHolderRows::CreateActionEvent(SpriteHolder& holder, lua_State* L) {
    std::size_t length = 0;
    const char* name = lua_isstring(L, 1) ? lua_tolstring(L, 1, &length) : nullptr;
    const bool created = name != nullptr && gScheduler != nullptr &&
                         gScheduler->createEvent(std::string_view(name, length), L);
    if (created) {
        holder.bindActionEvent(name, length);
    }
    lua_pushboolean(L, created);
    return 1;
}

int SpriteHolderRows::SetSprite(SpriteHolder& holder, lua_State* L) {
    if (lua_gettop(L) != 2) {
        return 0;
    }
    SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
    const char* name = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    if (manager == nullptr || name == nullptr) {
        return 0;
    }
    holder.setSpriteFromSheet(manager, name);
    return 0;
}

int SpriteHolderRows::CleanSprite(SpriteHolder& holder, lua_State*) {
    holder.cleanSprite();
    return 0;
}

int SpriteHolderRows::SetAngle(SpriteHolder& holder, lua_State* L) {
    holder.setAngle(static_cast<float>(ScriptArgs::checkNumber(L, 1)));
    return 0;
}

int SpriteHolderRows::GetAngle(SpriteHolder& holder, lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(holder.angle()));
    return 1;
}
