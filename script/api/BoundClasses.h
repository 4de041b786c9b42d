#pragma once

// The bound classes' adapters: one QMD_SCRIPT_CLASS declaration per class, defined in the
// class's adapter file (<Class>Adapter.cpp beside this file). ScriptClasses registers them.
#include "script/binding/ScriptBinding.h"

class SpriteManager;

QMD_SCRIPT_CLASS(SpriteManager);
