#pragma once

#include <cstdint>

#include "widgets/SpriteWidget.h"

class SpriteManager;

// The script class "SpriteProcess": a progress display showing the part of its sprite that
// the value's place between the minimum and the maximum gives, filling from the left or (the
// default) from the bottom. Nothing shows until the range and the value are set; the sprite's
// animation runs all the same. The game's time bar drives one through setMinMax and setValue.
// Its drawing never reads the opaque flag: a process paints no background.
class SpriteProcess : public SpriteWidget {
  public:
    static constexpr int32_t kUnset = -1;

    SpriteProcess();
    // With the manager's sprite of that name (none when the manager does not define it).
    SpriteProcess(SpriteManager* manager, const char* name);

    void draw(gcn::Graphics* graphics) override;

    void setMinMax(int32_t min, int32_t max) {
        mMin = min;
        mMax = max;
    }
    void setValue(int32_t value) { mValue = value; }
    // Vertical when the type's first character is 'v', else horizontal; null changes nothing.
    void setType(const char* type);
    // The part shown, 0 to 1: (value - min) / (max - min) in single precision, clamped. A
    // range whose minimum equals its maximum shows all from that value on and nothing below.
    float fraction() const;

    int32_t min() const { return mMin; }
    int32_t max() const { return mMax; }
    int32_t value() const { return mValue; }
    bool isVertical() const { return mVertical; }

  private:
    int32_t mMax = kUnset;
    int32_t mMin = kUnset;
    int32_t mValue = kUnset;
    bool mVertical = true;
};
