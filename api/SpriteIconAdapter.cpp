// Script class "SpriteIcon".
#include <new>

#include "api/BoundClasses.h"
#include "api/ButtonRows.h"
#include "api/ContainerRows.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "sprites/SpriteManager.h"
#include "widgets/SpriteIcon.h"

namespace {

// Rows that follow the widget and sprite-holder rows; setOpaque reads its flag through
// ContainerRows::opaqueArgument, the same reading SpriteProcess uses.
const MethodEntry<SpriteIcon> kSpriteIconRows[] = {
    QMD_ROW(SpriteIcon, "setOpaque",
            [](SpriteIcon* icon, lua_State* L) {
                icon->setOpaque(ContainerRows::opaqueArgument(L));
                return 0;
            }),
    QMD_ROW(SpriteIcon, "setSprite",
            [](SpriteIcon* icon, lua_State* L) {
                SpriteManager* manager = nullptr;
                const char* name = nullptr;
                // The sprite changes only when spriteArguments reports both arguments read;
                // otherwise the call does nothing and returns no values.
                if (ButtonRows::spriteArguments(L, manager, name)) {
                    icon->setSprite(manager, name);
                }
                return 0;
            }),
    QMD_METHODS_END(SpriteIcon),
};

}  // namespace

const char ScriptClass<SpriteIcon>::kScriptName[] = "SpriteIcon";

// SpriteIcon() or SpriteIcon(manager, name); only the second listens to the stylus.
SpriteIcon* ScriptClass<SpriteIcon>::construct(lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    // Unlike SpriteButton there is no separate nil test on argument 2: the result of
    // spriteArguments alone chooses the form.
    if (ButtonRows::spriteArguments(L, manager, name)) {
        return new (std::nothrow) SpriteIcon(manager, name);
    }
    // nothrow new: null on a failed allocation.
    return new (std::nothrow) SpriteIcon();
}

const MethodEntry<SpriteIcon>* const ScriptClass<SpriteIcon>::kMethods[] = {
    kWidgetRows<SpriteIcon>, kSpriteHolderRows<SpriteIcon>, kSpriteIconRows, nullptr};
