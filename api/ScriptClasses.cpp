#include "api/ScriptClasses.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "game/FindDiffContainer.h"
#include "game/FindDiffPic.h"
#include "api/BoundClasses.h"
#include "api/SchedulerEventSink.h"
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

// Slots still empty name the class that goes there; fill them in this order (each class
// declared in BoundClasses.h, its adapter file beside this one).

// By the game's frame, before the frame's own start-up.
void ScriptClasses::registerGameClasses(lua_State* L) {
    ScriptBinding<FindDiffPic>::registerClass(L);
    ScriptBinding<FindDiffContainer>::registerClass(L);
}

// By registerMediaFunctions, after the SDL and mixer wrappers.
void ScriptClasses::registerMediaClasses(lua_State* L) {
    ScriptBinding<Music>::registerClass(L);
    ScriptBinding<Sound>::registerClass(L);
}

// By registerPlatformFunctions, after the platform functions.
void ScriptClasses::registerPlatformClasses(lua_State* L) {
    ScriptBinding<TrueType_Font>::registerClass(L);
}

// By registerFrameFunctions, between SetEnableFPS and init_gui.
void ScriptClasses::registerFrameClasses(lua_State* L) {
    SpriteHolder::setEventSink(&SchedulerEventSink::instance());
    ScriptBinding<SpriteManager>::registerClass(L);
    ScriptBinding<Container>::registerClass(L);
    ScriptBinding<SpriteIcon>::registerClass(L);
    ScriptBinding<SpriteButton>::registerClass(L);
    ScriptBinding<TextBox>::registerClass(L);
    ScriptBinding<ImageFont>::registerClass(L);
    ScriptBinding<Window>::registerClass(L);
    ScriptBinding<RadioButton>::registerClass(L);
    ScriptBinding<SpriteContain>::registerClass(L);
    ScriptBinding<SpriteProcess>::registerClass(L);
    ScriptBinding<Label>::registerClass(L);
    ScriptBinding<ScoreLabel>::registerClass(L);
    ScriptBinding<TextField>::registerClass(L);
    ScriptBinding<SpriteSlider>::registerClass(L);
}
