// Script class "SpriteManager".
#include "api/BoundClasses.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"

namespace {

using Manager = SpriteManager;

// LoadXml(path [, loadImages]) -> boolean; the flag counts only when exactly two are given.
int loadXml(Manager* manager, lua_State* L) {
    const char* path = ScriptArgs::checkString(L, 1);
    // Images load by default; for example LoadXml("a.xml", false) skips them, while
    // LoadXml("a.xml", false, 1) has three arguments, so the flag is ignored and images load.
    const bool loadImages = lua_gettop(L) == 2 ? lua_toboolean(L, 2) != 0 : true;
    lua_pushboolean(L, manager->loadXml(path, loadImages));
    return 1;
}

// getSpriteSize(name) -> width, height; nothing for an unknown name.
int getSpriteSize(Manager* manager, lua_State* L) {
    const char* name = ScriptArgs::checkString(L, 1);
    int width = 0;
    int height = 0;
    // For an unknown name the call returns no values, so a script assigning w, h gets nil for
    // both; the zeros set above are never pushed.
    if (!manager->getSpriteSize(name, width, height)) {
        return 0;
    }
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    return 2;
}

const MethodEntry<Manager> kRows[] = {
    QMD_ROW(Manager, "LoadXml", loadXml),
    QMD_ROW(Manager, "FreeImageMemory",
            [](Manager* manager, lua_State*) {
                manager->freeImageMemory();
                return 0;
            }),
    QMD_ROW(Manager, "ReloadImageMemory",
            [](Manager* manager, lua_State*) {
                manager->reloadImageMemory();
                return 0;
            }),
    QMD_ROW(Manager, "getSpriteSize", getSpriteSize),
    QMD_ROW(Manager, "changeLang",
            [](Manager* manager, lua_State* L) {
                // lua_isstring is also true for numbers, which reach changeLang converted to text;
                // any other value passes nullptr.
                manager->changeLang(lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr);
                return 0;
            }),
    QMD_ROW(Manager, "FreeImage",
            [](Manager* manager, lua_State* L) {
                // Frees the named image only; FreeImageMemory above takes no argument.
                manager->freeImage(ScriptArgs::checkString(L, 1));
                return 0;
            }),
    QMD_METHODS_END(Manager),
};

}  // namespace

const char ScriptClass<SpriteManager>::kScriptName[] = "SpriteManager";

// Any constructor arguments are ignored; the manager starts empty and is filled with LoadXml.
SpriteManager* ScriptClass<SpriteManager>::construct(lua_State*) {
    return new (std::nothrow) SpriteManager();
}

// Only this file's rows: a SpriteManager is not a widget and gets no widget rows.
const MethodEntry<SpriteManager>* const ScriptClass<SpriteManager>::kMethods[] = {kRows, nullptr};
