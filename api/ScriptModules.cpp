/*
 * Keeps every script registration in one table of rows, each tagged with the start-up Step it
 * belongs to. open(L, step) walks the whole table in order and handles only that step's rows: a
 * row of global functions goes through GuardedFunctions::registerGlobals, any other row's open
 * function is called. Within a step the table order is the registration order, so in kFrame the
 * kBeforeClasses functions come first, then the sprite event sink, then the classes, then
 * kAfterClasses. callbacks() hands out the names of the script globals the program calls back.
 */
#include "api/ScriptModules.h"

#include "api/BoundClasses.h"
#include "api/FrameFunctions.h"
#include "api/MediaFunctions.h"
#include "api/PlatformFunctions.h"
#include "api/SchedulerEventSink.h"
#include "api/SchedulerFunctions.h"
#include "audio/Music.h"
#include "audio/Sound.h"
#include "game/FindDiffContainer.h"
#include "game/FindDiffPic.h"
#include "lua/binding/GuardedFunctions.h"
#include "sprites/SpriteManager.h"
#include "widgets/Container.h"
#include "widgets/ImageFont.h"
#include "widgets/Label.h"
#include "widgets/RadioButton.h"
#include "widgets/ScoreLabel.h"
#include "widgets/SpriteButton.h"
#include "widgets/SpriteContain.h"
#include "widgets/SpriteHolder.h"
#include "widgets/SpriteIcon.h"
#include "widgets/SpriteProcess.h"
#include "widgets/SpriteSlider.h"
#include "widgets/TextBox.h"
#include "widgets/TextField.h"
#include "widgets/TrueType_Font.h"
#include "widgets/Window.h"

namespace {

using Step = ScriptModules::Step;

// One row: a set of global functions, or what open registers (a class, a library).
struct Module {
    // The step compared against in open; a row runs only in the open call for this step.
    Step mStep;
    // Exactly one of the two is set: functions() leaves mOpen null and opened() leaves this null.
    // open tests this field first, so a row with it null must have mOpen.
    const luaL_Reg* mFunctions;
    void (*mOpen)(lua_State* L);
};

// Gives a class's registerClass the void(lua_State*) shape an opened row needs.
template <class Class>
void openClass(lua_State* L) {
    ScriptBinding<Class>::registerClass(L);
}

// Sprite holders signal the events scripts bind to them through the scheduler.
void openSpriteEvents(lua_State*) {
    // Its row comes before every widget class row of kFrame, so the sink is in place by the time
    // those classes are registered.
    SpriteHolder::setEventSink(&SchedulerEventSink::instance());
}

Module functions(Step step, const luaL_Reg* list) {
    return Module{step, list, nullptr};
}

Module opened(Step step, void (*open)(lua_State*)) {
    return Module{step, nullptr, open};
}

// A new class: declare it in BoundClasses.h, write its adapter beside this file and add its
// row in its place here.
const Module kModules[] = {
    opened(Step::kGame, openClass<FindDiffPic>),
    opened(Step::kGame, openClass<FindDiffContainer>),

    functions(Step::kMedia, MediaFunctions::kFunctions),
    opened(Step::kMedia, openClass<Music>),
    opened(Step::kMedia, openClass<Sound>),
    functions(Step::kMedia, SchedulerFunctions::kFunctions),

    functions(Step::kPlatform, PlatformFunctions::kFunctions),
    opened(Step::kPlatform, openClass<TrueType_Font>),
    opened(Step::kPlatform, PlatformFunctions::openBit),
    opened(Step::kPlatform, PlatformFunctions::openXml),

    functions(Step::kFrame, FrameFunctions::kBeforeClasses),
    opened(Step::kFrame, openSpriteEvents),
    opened(Step::kFrame, openClass<SpriteManager>),
    opened(Step::kFrame, openClass<Container>),
    opened(Step::kFrame, openClass<SpriteIcon>),
    opened(Step::kFrame, openClass<SpriteButton>),
    opened(Step::kFrame, openClass<TextBox>),
    opened(Step::kFrame, openClass<ImageFont>),
    opened(Step::kFrame, openClass<Window>),
    opened(Step::kFrame, openClass<RadioButton>),
    opened(Step::kFrame, openClass<SpriteContain>),
    opened(Step::kFrame, openClass<SpriteProcess>),
    opened(Step::kFrame, openClass<Label>),
    opened(Step::kFrame, openClass<ScoreLabel>),
    opened(Step::kFrame, openClass<TextField>),
    opened(Step::kFrame, openClass<SpriteSlider>),
    functions(Step::kFrame, FrameFunctions::kAfterClasses),
};

// Kept with the places that call them: GameFrame (exitGame), LuaState (_print, _error),
// ListenerBridge (the widget callbacks), FindDiffAdapter (Find_Diff_On_Hit).
const char* const kCallbacks[] = {
    "exitGame",       "_print",        "_error",           "OnAction",
    "OnKeyAction",    "OnMousePress",  "OnMouseRelease",   "OnMouseMove",
    "OnMouseDragged", "OnFocusAction", "Find_Diff_On_Hit", nullptr,
};

}  // namespace

// The list ends with nullptr; a caller walks it until that entry.
const char* const* ScriptModules::callbacks() {
    return kCallbacks;
}

void ScriptModules::open(lua_State* L, Step step) {
    // A linear scan over all rows on every call: with four steps each row is visited four times
    // but acted on once.
    for (const Module& module : kModules) {
        if (module.mStep != step) {
            continue;
        }
        // Function rows register their globals protected by GuardedFunctions; the other rows call
        // their own open with the same state.
        if (module.mFunctions != nullptr) {
            GuardedFunctions::registerGlobals(L, module.mFunctions);
        } else {
            module.mOpen(L);
        }
    }
}
