#pragma once

// The bound classes' adapters: one QMD_SCRIPT_CLASS declaration per class, defined in the
// class's adapter file (<Class>Adapter.cpp beside this file). ScriptClasses registers them.
#include "script/binding/ScriptBinding.h"

class Container;
class FindDiffContainer;
class FindDiffPic;
class ImageFont;
class Music;
class Sound;
class SpriteContain;
class SpriteManager;
class TrueType_Font;
class Window;

QMD_SCRIPT_CLASS(SpriteManager);
QMD_SCRIPT_CLASS(Container);
QMD_SCRIPT_CLASS(SpriteContain);
QMD_SCRIPT_CLASS(Window);
QMD_SCRIPT_CLASS(ImageFont);
QMD_SCRIPT_CLASS(TrueType_Font);
QMD_SCRIPT_CLASS(Music);
QMD_SCRIPT_CLASS(Sound);
QMD_SCRIPT_CLASS(FindDiffPic);
QMD_SCRIPT_CLASS(FindDiffContainer);
