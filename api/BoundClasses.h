#pragma once

// The bound classes' adapters: one QMD_SCRIPT_CLASS declaration per class, defined in an
// adapter file beside this one (one per class or per family of classes, for example
// TextWidgetAdapter.cpp for Label, ScoreLabel, TextField and TextBox). ScriptModules.cpp
// registers them.
#include "lua/binding/ScriptBinding.h"

class Container;
class FindDiffContainer;
class FindDiffPic;
class ImageFont;
class Label;
class Music;
class RadioButton;
class ScoreLabel;
class Sound;
class SpriteButton;
class SpriteContain;
class SpriteIcon;
class SpriteManager;
class SpriteProcess;
class SpriteSlider;
class TextBox;
class TextField;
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
QMD_SCRIPT_CLASS(SpriteIcon);
QMD_SCRIPT_CLASS(SpriteButton);
QMD_SCRIPT_CLASS(RadioButton);
QMD_SCRIPT_CLASS(SpriteProcess);
QMD_SCRIPT_CLASS(SpriteSlider);
QMD_SCRIPT_CLASS(Label);
QMD_SCRIPT_CLASS(ScoreLabel);
QMD_SCRIPT_CLASS(TextField);
QMD_SCRIPT_CLASS(TextBox);
QMD_SCRIPT_CLASS(FindDiffPic);
QMD_SCRIPT_CLASS(FindDiffContainer);
