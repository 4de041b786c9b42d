// Script classes "SpriteProcess" and "SpriteSlider".
#include <new>

#include "api/BoundClasses.h"
#include "api/ContainerRows.h"
#include "api/ListenerBridge.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "lua/binding/ScriptArgs.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteProcess.h"
#include "widgets/SpriteSlider.h"

namespace {

// A string argument (numbers converted), or null for any other value.
const char* stringOrNull(lua_State* L, int index, std::size_t* length = nullptr) {
    // lua_tolstring writes the length only through a non-null pointer, so callers that do not need
    // it leave the default.
    return lua_isstring(L, index) ? lua_tolstring(L, index, length) : nullptr;
}

const MethodEntry<SpriteProcess> kSpriteProcessRows[] = {
    QMD_ROW(SpriteProcess, "setOpaque",
            [](SpriteProcess* process, lua_State* L) {
                process->setOpaque(ContainerRows::opaqueArgument(L));
                return 0;
            }),
    // setSprite(manager, name): exactly two arguments; the size stays.
    QMD_ROW(SpriteProcess, "setSprite",
            [](SpriteProcess* process, lua_State* L) {
                // Any other argument count is ignored without error, and so is a missing manager
                // or a non-string name.
                if (lua_gettop(L) != 2) {
                    return 0;
                }
                SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
                const char* name = stringOrNull(L, 2);
                if (manager != nullptr && name != nullptr) {
                    process->setSpriteFromSheet(manager, name);
                }
                return 0;
            }),
    QMD_ROW(SpriteProcess, "setValue",
            [](SpriteProcess* process, lua_State* L) {
                process->setValue(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_ROW(SpriteProcess, "setType",
            [](SpriteProcess* process, lua_State* L) {
                // A non-string argument passes null to setType; numbers arrive converted to text.
                process->setType(stringOrNull(L, 1));
                return 0;
            }),
    QMD_ROW(SpriteProcess, "setMinMax",
            [](SpriteProcess* process, lua_State* L) {
                const int32_t min = ScriptArgs::checkInt(L, 1);
                const int32_t max = ScriptArgs::checkInt(L, 2);
                // Both bounds are read before the call, so a bad second argument raises before any
                // change is made.
                process->setMinMax(min, max);
                return 0;
            }),
    QMD_METHODS_END(SpriteProcess),
};

// The slider's callback: the named global of the main interpreter thread, called with the
// value like the listener bridge's callbacks (protected; a failure made inside a bound call is
// raised by that call, one in the frame loop takes the fatal path).
void callSliderFunction(const char* name, int32_t value) {
    // Without a listener bridge or its interpreter the slider's value change is dropped without
    // calling anything.
    lua_State* L = gListenerBridge != nullptr ? gListenerBridge->lua() : nullptr;
    if (L == nullptr) {
        return;
    }
    // One argument: the value as an integer, with no string pointer.
    ListenerBridge::Callback callback{name, 1, {}};
    callback.mArguments[0] = {ListenerBridge::Argument::Kind::kInteger, nullptr, value};
    ListenerBridge::callScript(L, callback);
}

const MethodEntry<SpriteSlider> kSpriteSliderRows[] = {
    QMD_ROW(SpriteSlider, "setScale",
            [](SpriteSlider* slider, lua_State* L) {
                const int32_t start = ScriptArgs::checkInt(L, 1);
                const int32_t end = ScriptArgs::checkInt(L, 2);
                // The two ints go to setScaleInt; setValue below uses setValueInt in the same way.
                slider->setScaleInt(start, end);
                return 0;
            }),
    QMD_ROW(SpriteSlider, "setValue",
            [](SpriteSlider* slider, lua_State* L) {
                slider->setValueInt(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_ROW(SpriteSlider, "setCallback",
            [](SpriteSlider* slider, lua_State* L) {
                std::size_t length = 0;
                // A non-string argument gives a null name with length 0; a number is taken as a
                // name after conversion.
                const char* name = stringOrNull(L, 1, &length);
                slider->setCallback(name, length);
                return 0;
            }),
    QMD_ROW(SpriteSlider, "getValue",
            [](SpriteSlider* slider, lua_State* L) {
                // The value is pushed as a Lua number, not as an integer.
                lua_pushnumber(L, slider->getValue());
                return 1;
            }),
    QMD_ROW(SpriteSlider, "setStepLength",
            [](SpriteSlider* slider, lua_State* L) {
                slider->setStepLength(ScriptArgs::toInt(L, 1));
                return 0;
            }),
    QMD_METHODS_END(SpriteSlider),
};

}  // namespace

const char ScriptClass<SpriteProcess>::kScriptName[] = "SpriteProcess";

// SpriteProcess() or SpriteProcess(manager, sprite name).
SpriteProcess* ScriptClass<SpriteProcess>::construct(lua_State* L) {
    // With two arguments the manager and name go to the constructor as found, even when null;
    // SpriteSlider below checks them instead.
    if (lua_gettop(L) == 2) {
        SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
        const char* name = stringOrNull(L, 2);
        return new (std::nothrow) SpriteProcess(manager, name);
    }
    return new (std::nothrow) SpriteProcess();
}

const MethodEntry<SpriteProcess>* const ScriptClass<SpriteProcess>::kMethods[] = {
    kWidgetRows<SpriteProcess>, kSpriteHolderRows<SpriteProcess>, kSpriteProcessRows, nullptr};

const char ScriptClass<SpriteSlider>::kScriptName[] = "SpriteSlider";

// SpriteSlider() or SpriteSlider(manager, bar name, thumb name); the three must all be given
// and valid, else the slider has no sprites.
SpriteSlider* ScriptClass<SpriteSlider>::construct(lua_State* L) {
    // The hook is set through the class, not on this object, and set again on each construction,
    // so it is in place before the first slider can call it.
    SpriteSlider::setCallbackHook(callSliderFunction);
    if (lua_gettop(L) == 3) {
        SpriteManager* manager = ScriptBinding<SpriteManager>::toObject(L, 1);
        const char* bar = stringOrNull(L, 2);
        const char* thumb = stringOrNull(L, 3);
        // A missing manager or a non-string bar or thumb name falls through to the slider without
        // sprites.
        if (manager != nullptr && bar != nullptr && thumb != nullptr) {
            return new (std::nothrow) SpriteSlider(manager, bar, thumb);
        }
    }
    return new (std::nothrow) SpriteSlider();
}

// SpriteSlider gets no sprite-holder rows, unlike SpriteProcess.
const MethodEntry<SpriteSlider>* const ScriptClass<SpriteSlider>::kMethods[] = {
    kWidgetRows<SpriteSlider>, kSpriteSliderRows, nullptr};
