#pragma once

#include <guichan.hpp>

#include <functional>

#include "widgets/ScriptWidget.h"

// A leaf widget for the widget tests: fills its rectangle with its base colour, counts its
// logic calls and may run a hook at the end of its logic (the hook may destroy the widget).
class ProbeWidget : public ScriptWidget<gcn::Widget> {
  public:
    ProbeWidget(int x, int y, int width, int height, gcn::Color color);

    void draw(gcn::Graphics* graphics) override;
    void logic() override;

    int mLogicCount = 0;
    std::function<void()> mOnLogic;
};
