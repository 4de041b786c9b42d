#include "script/api/ScriptClasses.h"

#include "audio/Music.h"
#include "audio/Sound.h"
#include "game/FindDiffContainer.h"
#include "game/FindDiffPic.h"
#include "script/api/BoundClasses.h"
#include "sprites/SpriteManager.h"
#include "widgets/Container.h"
#include "widgets/ImageFont.h"
#include "widgets/SpriteContain.h"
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
    ScriptBinding<SpriteManager>::registerClass(L);
    ScriptBinding<Container>::registerClass(L);
    // SpriteIcon
    // SpriteButton
    // TextBox
    ScriptBinding<ImageFont>::registerClass(L);
    ScriptBinding<Window>::registerClass(L);
    // RadioButton
    ScriptBinding<SpriteContain>::registerClass(L);
    // SpriteProcess
    // Label
    // ScoreLabel
    // TextField
    // SpriteSlider
}
