// Script classes "FindDiffPic" and "FindDiffContainer", the game's widgets.
#include <memory>
#include <new>

#include "game/FindDiffContainer.h"
#include "game/FindDiffPic.h"
#include "api/BoundClasses.h"
#include "api/ContainerRows.h"
#include "api/ListenerBridge.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "lua/binding/BoundObject.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteProcess.h"

namespace {

// A tap's outcome for the script: Find_Diff_On_Hit(found) on the frame's main thread, called
// like the listener callbacks, and only when the script defines it.
void callFindDiffOnHit(bool found) {
    // A hit is dropped without a call until the bridge exists and has a Lua state.
    if (gListenerBridge == nullptr) {
        return;
    }
    lua_State* L = gListenerBridge->lua();
    if (L == nullptr) {
        return;
    }
    lua_pushliteral(L, "Find_Diff_On_Hit");
    // A raw lookup, so a global supplied only through a metatable on the globals table counts as
    // undefined and is skipped.
    lua_rawget(L, LUA_GLOBALSINDEX);
    const bool defined = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!defined) {
        return;
    }
    ListenerBridge::Callback callback{"Find_Diff_On_Hit", 1, {}};
    // found becomes 1 or 0 in mValue, and runCallback pushes it as a Lua boolean.
    callback.mArguments[0] = {ListenerBridge::Argument::Kind::kBoolean, nullptr, found ? 1 : 0};
    ListenerBridge::callScript(L, callback);
}

// A string argument, or null for anything else (nil, none, a table...).
const char* optionalString(lua_State* L, int index) {
    // A number also passes lua_isstring and is turned into its string form in place on the stack.
    return lua_isstring(L, index) ? lua_tostring(L, index) : nullptr;
}

// The display argument of set_time_process_object: a handle for a bound progress widget, or
// null (nil, or a value that is no progress widget: unlinked rather than misread).
std::unique_ptr<TimeBar> timeBarArgument(lua_State* L, int index) {
    // Any value that toObject does not resolve to a SpriteProcess ends in the nullptr return
    // below.
    if (auto* process = ScriptBinding<SpriteProcess>::toObject(L, index)) {
        return std::make_unique<TimeBarOf<SpriteProcess>>(*process);
    }
    return nullptr;
}

const MethodEntry<FindDiffPic> kFindDiffPicRows[] = {
    QMD_ROW(FindDiffPic, "setOtherPicControl",
            [](FindDiffPic* pic, lua_State* L) {
                // Whatever toBoundWidget returns is passed on with no null check.
                pic->setOtherPicControl(toBoundWidget(L, 1));
                return 0;
            }),
    QMD_ROW(FindDiffPic, "setPic",
            [](FindDiffPic* pic, lua_State* L) {
                // setPic's result returns as a boolean, and a non-string path arrives as null;
                // checkPic later reports why a failed call failed.
                lua_pushboolean(L, pic->setPic(optionalString(L, 1)));
                return 1;
            }),
    QMD_ROW(FindDiffPic, "setDiffNumber",
            [](FindDiffPic* pic, lua_State* L) {
                pic->setDiffNumber(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_ROW(FindDiffPic, "help",
            [](FindDiffPic* pic, lua_State*) {
                pic->help();
                return 0;
            }),
    QMD_ROW(FindDiffPic, "setGameImgPath",
            [](FindDiffPic* pic, lua_State* L) {
                pic->setGameImgPath(optionalString(L, 1));
                return 0;
            }),
    QMD_ROW(FindDiffPic, "setDebugMode",
            [](FindDiffPic* pic, lua_State* L) {
                // Any value is accepted: nil and false clear debug mode, and everything else sets
                // it.
                pic->setDebugMode(lua_toboolean(L, 1) != 0);
                return 0;
            }),
    // checkPic() -> differences in play, or nil and why the last setPic failed.
    QMD_ROW(FindDiffPic, "checkPic",
            [](FindDiffPic* pic, lua_State* L) {
                const char* problem = pic->picProblem();
                // While a problem string is set it takes priority, and the script gets the pair
                // nil, message instead of a count.
                if (problem != nullptr) {
                    lua_pushnil(L);
                    lua_pushstring(L, problem);
                    return 2;
                }
                lua_pushinteger(L, static_cast<lua_Integer>(pic->diffCount()));
                return 1;
            }),
    QMD_METHODS_END(FindDiffPic),
};

// FindDiffContainer: SpriteContain's table row for row (its first row "add", the widget and
// sprite-holder rows, its container rows), then the game's six.
const MethodEntry<FindDiffContainer> kFindDiffContainerFirstRows[] = {
    QMD_CONTAINER_ROW(FindDiffContainer, add),
    QMD_METHODS_END(FindDiffContainer),
};

const MethodEntry<FindDiffContainer> kFindDiffContainerRows[] = {
    QMD_CONTAINER_ROW(FindDiffContainer, remove),
    QMD_CONTAINER_ROW(FindDiffContainer, add),
    QMD_CONTAINER_ROW(FindDiffContainer, focusNext),
    QMD_CONTAINER_ROW(FindDiffContainer, focusPrevious),
    QMD_ROW(FindDiffContainer, "setOpaque",
            [](FindDiffContainer* container, lua_State* L) {
                container->setOpaque(ContainerRows::opaqueArgument(L));
                return 0;
            }),
    QMD_CONTAINER_ROW(FindDiffContainer, moveToTop),
    QMD_CONTAINER_ROW(FindDiffContainer, moveToBottom),
    QMD_METHODS_END(FindDiffContainer),
};

const MethodEntry<FindDiffContainer> kFindDiffGameRows[] = {
    QMD_ROW(FindDiffContainer, "shake",
            [](FindDiffContainer* container, lua_State*) {
                container->shake();
                return 0;
            }),
    QMD_ROW(FindDiffContainer, "set_time_process_object",
            [](FindDiffContainer* container, lua_State* L) {
                // Argument 2 is checked before the display is replaced, so a bad second argument
                // raises while the old display is still set.
                ScriptArgs::checkInt(L, 2);  // must be a number; no further effect
                container->setTimeProcessObject(timeBarArgument(L, 1));
                return 0;
            }),
    QMD_ROW(FindDiffContainer, "set_time_process",
            [](FindDiffContainer* container, lua_State* L) {
                // start is read before end, so when both are bad the first argument is the one
                // reported.
                const int32_t start = ScriptArgs::checkInt(L, 1);
                const int32_t end = ScriptArgs::checkInt(L, 2);
                container->setTimeProcess(start, end);
                return 0;
            }),
    QMD_ROW(FindDiffContainer, "set_time_process_active",
            [](FindDiffContainer* container, lua_State* L) {
                container->setTimeProcessActive(lua_toboolean(L, 1) != 0);
                return 0;
            }),
    QMD_ROW(FindDiffContainer, "init_random_index",
            [](FindDiffContainer* container, lua_State* L) {
                // Uses the plain toInt conversion rather than checkInt, so a non-number is not
                // rejected here.
                lua_pushboolean(L, container->initRandomIndex(ScriptArgs::toInt(L, 1)));
                return 1;
            }),
    QMD_ROW(FindDiffContainer, "pop_random_index",
            [](FindDiffContainer* container, lua_State* L) {
                int32_t index = 0;
                // index is pushed only when popRandomIndex returns true; otherwise the script gets
                // nil, which a loop can test to stop.
                if (container->popRandomIndex(index)) {
                    lua_pushinteger(L, index);
                } else {
                    lua_pushnil(L);
                }
                return 1;
            }),
    QMD_METHODS_END(FindDiffContainer),
};

}  // namespace

const char ScriptClass<FindDiffPic>::kScriptName[] = "FindDiffPic";

FindDiffPic* ScriptClass<FindDiffPic>::construct(lua_State*) {
    // sOnHit is static, so every FindDiffPic shares the hook; it is installed on each
    // construction, even one whose allocation then fails.
    FindDiffPic::sOnHit = &callFindDiffOnHit;
    return new (std::nothrow) FindDiffPic();
}

const MethodEntry<FindDiffPic>* const ScriptClass<FindDiffPic>::kMethods[] = {
    kWidgetRows<FindDiffPic>, kFindDiffPicRows, nullptr};

const char ScriptClass<FindDiffContainer>::kScriptName[] = "FindDiffContainer";

FindDiffContainer* ScriptClass<FindDiffContainer>::construct(lua_State* L) {
    // Unlike SpriteContain, the two-argument form is decided inline, and the name goes through
    // optionalString.
    if (lua_gettop(L) == 2) {
        SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
        return new (std::nothrow) FindDiffContainer(manager, optionalString(L, 2));
    }
    return new (std::nothrow) FindDiffContainer();
}

// Same order as SpriteContain's list, with the game rows appended last.
const MethodEntry<FindDiffContainer>* const ScriptClass<FindDiffContainer>::kMethods[] = {
    kFindDiffContainerFirstRows,
    kWidgetRows<FindDiffContainer>,
    kSpriteHolderRows<FindDiffContainer>,
    kFindDiffContainerRows,
    kFindDiffGameRows,
    nullptr};
