/*
 * Fills the widget with its base colour and, on each logic pass, counts the call, runs the
 * inherited script logic, then runs the hook only if the widget survived that logic.
 */
#include "ProbeWidget.h"

ProbeWidget::ProbeWidget(int x, int y, int width, int height, gcn::Color color) {
    setDimension(gcn::Rectangle(x, y, width, height));
    gcn::Widget::setBaseColor(color);
}

void ProbeWidget::draw(gcn::Graphics* graphics) {
    graphics->setColor(getBaseColor());
    graphics->fillRectangle(gcn::Rectangle(0, 0, getWidth(), getHeight()));
}

void ProbeWidget::logic() {
    ++mLogicCount;
    LifeGuard guard(*this);
    ScriptWidget<gcn::Widget>::logic();
    if (guard.alive() && mOnLogic) {
        const std::function<void()> hook = mOnLogic;  // it may destroy this widget
        hook();
    }
}
