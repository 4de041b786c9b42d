#pragma once

#include <guichan/focuslistener.hpp>
#include <guichan/widgets/slider.hpp>

#include <cstddef>
#include <cstdint>

#include "widgets/ScriptWidget.h"
#include "widgets/SpriteHolder.h"

class SpriteManager;

// The script class "SpriteSlider": the GUI library's horizontal slider drawn with two sprites,
// a bar and a thumb. Besides the library's input it tells a named script function the value,
// truncated to an integer, when the stylus lets go of it and after every key press on it, and
// it plays the thumb's "focus" and "unpress" actions as it gains and loses the focus.
//
// The engine does not call scripts: the script-facing layer installs the callback hook, which
// makes the call by name.
class SpriteSlider : public ScriptWidget<gcn::Slider>, public gcn::FocusListener {
  public:
    static constexpr std::size_t kCallbackNameSize = 256;
    // Calls the script function name with the value; installed by the script-facing layer.
    using CallbackHook = void (*)(const char* name, int32_t value);

    // The library's slider: scale 0 to 1, marker length 10, frame size 1, no sprites.
    SpriteSlider();
    // With the bar and thumb sprites of the manager: marker length 0, frame size 0,
    // focusable, the bar playing "pic" and the thumb "unpress".
    SpriteSlider(SpriteManager* manager, const char* bar, const char* thumb);

    static void setCallbackHook(CallbackHook hook) { sCallbackHook = hook; }

    // The scale, each end truncated to an integer; the value stays as it is.
    void setScaleInt(int32_t start, int32_t end) { setScale(start, end); }
    // The value, clamped to the scale.
    void setValueInt(int32_t value) { setValue(value); }
    // The name of the script function to call (at most 255 bytes kept; null changes nothing).
    void setCallback(const char* name, std::size_t length);
    const char* callbackName() const { return mCallbackName; }

    // Calls the script function, when one is named, with the value truncated.
    void callBack();

    void draw(gcn::Graphics* graphics) override;
    void mouseReleased(gcn::MouseEvent& event) override;
    void keyPressed(gcn::KeyEvent& event) override;
    void focusGained(const gcn::Event& event) override;
    void focusLost(const gcn::Event& event) override;

    SpriteHolder& bar() { return mBar; }
    SpriteHolder& thumb() { return mThumb; }
    // The thumb's left edge for the current value, relative to the slider.
    int thumbX() const;

  protected:
    void drawMarker(gcn::Graphics* graphics) override;
    int valueToMarkerPosition(double value) const override;
    // The library's conversion, with the scale start for a slider no wider than its marker.
    double markerPositionToValue(int position) const override;

  private:
    static void spriteSize(const SpriteHolder& holder, int32_t& width, int32_t& height);

    static CallbackHook sCallbackHook;

    SpriteHolder mBar;
    SpriteHolder mThumb;
    char mCallbackName[kCallbackNameSize] = "";
};
