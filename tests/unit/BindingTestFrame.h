#pragma once

#include <string>
#include <vector>

#include "ScriptTestFrame.h"

// The frame of the binding and listener tests: the test-only classes registered, a 64x64
// screen and GUI, and a record of the key actions it forwards.
class BindingTestFrame : public ScriptTestFrame {
  public:
    BindingTestFrame();

    void onKeyAction(const char* id, int pressed, const char* text, int key) override;

    // Puts a left-button mouse event (motion, press or release) at (x, y) into SDL's queue.
    static void pushMouse(Uint8 type, int x, int y);

    // Every key action seen by onKeyAction, as "id pressed [text] key".
    std::vector<std::string> mKeyActions;
};
