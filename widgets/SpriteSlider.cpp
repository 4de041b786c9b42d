/*
 * Converts between the value and the thumb's position using the thumb sprite's width, and draws
 * the bar vertically centred with the thumb over it. After mouse releases and key presses it
 * passes the truncated value to the installed hook. Sprite sizes are read on every call, so a
 * missing sprite counts as 0 x 0.
 */
#include "widgets/SpriteSlider.h"

#include <guichan/mouseevent.hpp>

#include <algorithm>
#include <cstring>

#include "platform/Truncate.h"
#include "sprites/SpriteInstance.h"

// Null until the script-facing layer installs one; until then callBack returns at once.
SpriteSlider::CallbackHook SpriteSlider::sCallbackHook = nullptr;

SpriteSlider::SpriteSlider() : ScriptWidget<gcn::Slider>(0.0, 1.0) {}

SpriteSlider::SpriteSlider(SpriteManager* manager, const char* bar, const char* thumb)
    : SpriteSlider() {
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    spriteSize(mThumb, thumbWidth, thumbHeight);  // no thumb yet: 0
    setMarkerLength(thumbWidth);
    mBar.setSpriteFromSheet(manager, bar);
    mThumb.setSpriteFromSheet(manager, thumb);
    mBar.playAction("pic", -1);
    mThumb.playAction("unpress", -1);
    mCallbackName[0] = '\0';
    setFocusable(true);
    addFocusListener(static_cast<gcn::FocusListener*>(this));
    setFrameSize(0);
}

void SpriteSlider::spriteSize(const SpriteHolder& holder, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (holder.sprite() != nullptr) {
        holder.sprite()->getSize(width, height);
    }
}

void SpriteSlider::setCallback(const char* name, std::size_t length) {
    if (name == nullptr) {
        return;
    }
    // Cut to leave room for the terminator: a 300-byte name keeps its first 255 bytes.
    length = std::min(length, kCallbackNameSize - 1);
    std::memcpy(mCallbackName, name, length);
    mCallbackName[length] = '\0';
}

void SpriteSlider::callBack() {
    if (mCallbackName[0] == '\0' || sCallbackHook == nullptr) {
        return;
    }
    // The script may let the slider go while its function runs.
    char name[kCallbackNameSize];
    std::memcpy(name, mCallbackName, kCallbackNameSize);
    sCallbackHook(name, truncateToInt32(getValue()));
}

int SpriteSlider::valueToMarkerPosition(double value) const {
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    spriteSize(mThumb, thumbWidth, thumbHeight);
    // The room the thumb can travel, in 64 bits: width 100, thumb 20 and marker length 0 give 80.
    const int64_t track = static_cast<int64_t>(getWidth()) - thumbWidth - getMarkerLength();
    const double span = getScaleEnd() - getScaleStart();
    // A scale without length has every value at its start.
    const int64_t r = span == 0.0 ? 0 : truncateToInt32((value - getScaleStart()) * track / span);
    int64_t position = 0;
    // A value before the scale gives 0 and one past it gives the track's end, both without half
    // the thumb. Inside, half the thumb is added: value 0.5 on scale 0 to 1, track 80, thumb 20
    // gives 40 + 10 = 50.
    if (r < 0) {
        position = 0;
    } else if (r > track) {
        position = track;
    } else {
        position = r + thumbWidth / 2;
    }
    // Kept within half the int range, so adding another such value cannot overflow int.
    return static_cast<int>(std::clamp<int64_t>(position, INT32_MIN / 2, INT32_MAX / 2));
}

double SpriteSlider::markerPositionToValue(int position) const {
    const double track = static_cast<double>(getWidth()) - getMarkerLength();
    if (track <= 0.0) {
        return getScaleStart();
    }
    // With width 100, marker length 0 and position 25, q is 0.25, and scale 0 to 8 gives 2.
    const double q = position / track;
    return (1.0 - q) * getScaleStart() + q * getScaleEnd();
}

int SpriteSlider::thumbX() const {
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    spriteSize(mThumb, thumbWidth, thumbHeight);
    // With marker length 0, (0 - 2) / 2 is -1: position 50 and thumb width 20 put the left edge at
    // -1 + 50 - 10 = 39.
    return (getMarkerLength() - 2) / 2 + getMarkerPosition() - thumbWidth / 2;
}

void SpriteSlider::draw(gcn::Graphics* graphics) {
    int32_t barWidth = 0;
    int32_t barHeight = 0;
    spriteSize(mBar, barWidth, barHeight);
    // The bar's animation advances once for each draw.
    mBar.spriteLogic();
    mBar.drawAt(graphics, 0, (getHeight() - barHeight) / 2);
    drawMarker(graphics);
}

void SpriteSlider::drawMarker(gcn::Graphics* graphics) {
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    spriteSize(mThumb, thumbWidth, thumbHeight);
    mThumb.spriteLogic();
    mThumb.drawAt(graphics, thumbX(), (getHeight() - thumbHeight) / 2);
}

void SpriteSlider::mouseReleased(gcn::MouseEvent& event) {
    // The library handles the release first, then the hook receives the value as it stands after
    // that.
    gcn::Slider::mouseReleased(event);
    callBack();
}

void SpriteSlider::keyPressed(gcn::KeyEvent& event) {
    // callBack runs only when the guard reports the slider still alive after the library's
    // handling.
    LifeGuard guard(*this);
    gcn::Slider::keyPressed(event);  // its action event may reach a script
    if (guard.alive()) {
        callBack();
    }
}

void SpriteSlider::focusGained(const gcn::Event&) {
    // Any focus gain switches the thumb to "focus"; focusLost returns it to "unpress", the action
    // the constructor starts.
    mThumb.playAction("focus", -1);
}

void SpriteSlider::focusLost(const gcn::Event&) {
    mThumb.playAction("unpress", -1);
}
