// Script classes "Container", "SpriteContain" and "Window".
#include <new>

#include "api/BoundClasses.h"
#include "api/ContainerRows.h"
#include "api/SpriteHolderRows.h"
#include "api/WidgetRows.h"
#include "sprites/SpriteManager.h"
#include "widgets/Container.h"
#include "widgets/SpriteContain.h"
#include "widgets/Window.h"

namespace {

// The two-argument constructor form: (manager, sprite name).
bool spriteArguments(lua_State* L, SpriteManager*& manager, const char*& name) {
    // Any count but two makes the caller take the no-argument constructor; with two, manager and
    // name are passed on even when they came out null.
    if (lua_gettop(L) != 2) {
        return false;
    }
    manager = ScriptBinding<SpriteManager>::toObject(L, 1);
    name = lua_isstring(L, 2) ? lua_tostring(L, 2) : nullptr;
    return true;
}

// setOpaque is written inline because it calls each class's own setter, with the flag decoded by
// ContainerRows::opaqueArgument.
const MethodEntry<Container> kContainerRows[] = {
    QMD_CONTAINER_ROW(Container, remove),
    QMD_CONTAINER_ROW(Container, add),
    QMD_CONTAINER_ROW(Container, focusNext),
    QMD_CONTAINER_ROW(Container, focusPrevious),
    QMD_ROW(Container, "setOpaque",
            [](Container* container, lua_State* L) {
                container->setOpaque(ContainerRows::opaqueArgument(L));
                return 0;
            }),
    QMD_CONTAINER_ROW(Container, moveToTop),
    QMD_CONTAINER_ROW(Container, moveToBottom),
    QMD_METHODS_END(Container),
};

// First table in SpriteContain's list, so add appears ahead of the widget and sprite-holder rows
// as well as again in kSpriteContainRows.
const MethodEntry<SpriteContain> kSpriteContainFirstRows[] = {
    QMD_CONTAINER_ROW(SpriteContain, add),
    QMD_METHODS_END(SpriteContain),
};

const MethodEntry<SpriteContain> kSpriteContainRows[] = {
    QMD_CONTAINER_ROW(SpriteContain, remove),
    QMD_CONTAINER_ROW(SpriteContain, add),
    QMD_CONTAINER_ROW(SpriteContain, focusNext),
    QMD_CONTAINER_ROW(SpriteContain, focusPrevious),
    QMD_ROW(SpriteContain, "setOpaque",
            [](SpriteContain* container, lua_State* L) {
                container->setOpaque(ContainerRows::opaqueArgument(L));
                return 0;
            }),
    QMD_CONTAINER_ROW(SpriteContain, moveToTop),
    QMD_CONTAINER_ROW(SpriteContain, moveToBottom),
    QMD_METHODS_END(SpriteContain),
};

// Beyond the widget and sprite-holder rows, Window binds only add; the other child-list rows are
// not offered to its scripts.
const MethodEntry<Window> kWindowRows[] = {
    QMD_CONTAINER_ROW(Window, add),
    QMD_METHODS_END(Window),
};

}  // namespace

const char ScriptClass<Container>::kScriptName[] = "Container";

// Container ignores its script arguments and always uses the default constructor.
Container* ScriptClass<Container>::construct(lua_State*) {
    return new (std::nothrow) Container();
}

const MethodEntry<Container>* const ScriptClass<Container>::kMethods[] = {kWidgetRows<Container>,
                                                                          kContainerRows, nullptr};

const char ScriptClass<SpriteContain>::kScriptName[] = "SpriteContain";

// SpriteContain(manager, name) takes exactly two arguments; SpriteContain(manager) or a call with
// three arguments falls through to SpriteContain().
SpriteContain* ScriptClass<SpriteContain>::construct(lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    if (spriteArguments(L, manager, name)) {
        return new (std::nothrow) SpriteContain(manager, name);
    }
    return new (std::nothrow) SpriteContain();
}

// Tables are listed in this order, and FindDiffContainer's list repeats it row for row before
// adding the game rows.
const MethodEntry<SpriteContain>* const ScriptClass<SpriteContain>::kMethods[] = {
    kSpriteContainFirstRows, kWidgetRows<SpriteContain>, kSpriteHolderRows<SpriteContain>,
    kSpriteContainRows, nullptr};

const char ScriptClass<Window>::kScriptName[] = "Window";

// Same two-argument rule as SpriteContain: anything but exactly two arguments builds a default
// Window.
Window* ScriptClass<Window>::construct(lua_State* L) {
    SpriteManager* manager = nullptr;
    const char* name = nullptr;
    if (spriteArguments(L, manager, name)) {
        return new (std::nothrow) Window(manager, name);
    }
    return new (std::nothrow) Window();
}

const MethodEntry<Window>* const ScriptClass<Window>::kMethods[] = {
    kWidgetRows<Window>, kSpriteHolderRows<Window>, kWindowRows, nullptr};
