#include "widgets/ScriptWidgetBase.h"

#include <guichan/actionlistener.hpp>
#include <guichan/exception.hpp>
#include <guichan/focushandler.hpp>
#include <guichan/focuslistener.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/keylistener.hpp>
#include <guichan/mouselistener.hpp>
#include <guichan/widget.hpp>

#include <climits>
#include <cmath>
#include <cstdint>
#include <list>

#include "platform/EngineClock.h"

namespace {

// start + (target - start) * s, truncated toward zero; the overshoot of a glide long overdue
// stays in the int range.
int interpolate(int start, int target, double s) {
    const double distance = static_cast<double>(static_cast<int64_t>(target) - start);
    const double value = distance * s + static_cast<double>(start);
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

ScriptWidgetBase::~ScriptWidgetBase() {
    for (LifeGuard* guard = mGuard; guard != nullptr; guard = guard->mOuter) {
        guard->mWidget = nullptr;
    }
}

ScriptWidgetBase* ScriptWidgetBase::of(gcn::Widget* widget) {
    return dynamic_cast<ScriptWidgetBase*>(widget);
}

void ScriptWidgetBase::cancelMotion(gcn::Widget* widget) {
    if (ScriptWidgetBase* engine = of(widget)) {
        engine->mMoving = false;
    }
}

void ScriptWidgetBase::moveFrom(int x, int y, int duration, bool hide) {
    startMotion(x, y, duration, hide, false);
}

void ScriptWidgetBase::moveTo(int x, int y, int duration, bool hide) {
    startMotion(x, y, duration, hide, true);
}

void ScriptWidgetBase::moveStop() {
    mMoving = false;
}

void ScriptWidgetBase::moveFinished() {
    if (!mHideWhenDone) {
        return;
    }
    gcn::Widget& self = widget();
    if (self.isFocused()) {
        // The focus goes first, as the library's setVisible does it, but here a focus-lost
        // listener may destroy the widget: the library would go on using it.
        LifeGuard guard(*this);
        self._getFocusHandler()->focusNone();
        if (!guard.alive()) {
            return;
        }
    }
    self.setVisible(false);
}

void ScriptWidgetBase::startMotion(int x, int y, int duration, bool hide, bool towards) {
    mMoveStartTime = EngineClock::now();
    mHideWhenDone = hide;
    // A negative length would be read as a glide of some 49 days.
    mMoveDuration = duration > 0 ? static_cast<Uint32>(duration) : 0;
    ++mMotionSerial;
    if (mMoving) {
        // The running glide ends at its target first; moveFinished already sees the new
        // hide flag.
        LifeGuard guard(*this);
        mMoving = false;
        widget().setDimension(mMoveTarget);
        if (!guard.alive()) {
            return;
        }
        moveFinished();
        if (!guard.alive()) {
            return;
        }
    }
    const gcn::Rectangle& current = widget().getDimension();
    const gcn::Rectangle point(x, y, current.width, current.height);
    mMoveStart = towards ? current : point;
    mMoveTarget = towards ? point : current;
    mMoving = true;
}

bool ScriptWidgetBase::stepMotion() {
    LifeGuard guard(*this);
    const Uint32 serial = mMotionSerial;
    const Uint32 elapsed = EngineClock::now() - mMoveStartTime;
    // The easing in the precisions the glide has always used: s = (1 - (1 - t)^2)^2. A glide
    // of length 0 shows its target at once.
    double s = 1.0;
    if (mMoveDuration != 0) {
        const float t = static_cast<float>(elapsed) / static_cast<float>(mMoveDuration);
        const float u = 1.0f - t;
        const double v = std::pow(static_cast<double>(u), 2.0);
        const float w = 1.0f - static_cast<float>(v);
        s = std::pow(static_cast<double>(w), 2.0);
    }
    widget().setDimension(gcn::Rectangle(interpolate(mMoveStart.x, mMoveTarget.x, s),
                                         interpolate(mMoveStart.y, mMoveTarget.y, s),
                                         mMoveStart.width, mMoveStart.height));
    if (!guard.alive()) {
        return false;
    }
    // A callback may have stopped this glide or started another.
    if (!mMoving || mMotionSerial != serial || elapsed <= mMoveDuration) {
        return true;
    }
    widget().setDimension(mMoveTarget);
    if (!guard.alive()) {
        return false;
    }
    if (mMotionSerial != serial) {
        return true;
    }
    mMoving = false;
    moveFinished();
    return guard.alive();
}

void ScriptWidgetBase::setPosition(int x, int y) {
    mMoving = false;
    widget().setPosition(x, y);
}

void ScriptWidgetBase::sendKeyEvent(int key) {
    gcn::Widget& self = widget();
    if (!self.isEnabled() || !self.isVisible()) {
        return;
    }
    gcn::KeyEvent pressed(&self, false, false, false, false, gcn::KeyEvent::PRESSED, false,
                          gcn::Key(key));
    gcn::KeyEvent released(&self, false, false, false, false, gcn::KeyEvent::RELEASED, false,
                           gcn::Key(key));
    // Listeners may change the list, or destroy the widget, while they are called.
    const std::list<gcn::KeyListener*> listeners = self._getKeyListeners();
    LifeGuard guard(*this);
    for (gcn::KeyListener* listener : listeners) {
        listener->keyPressed(pressed);
        if (!guard.alive()) {
            return;
        }
        listener->keyReleased(released);
        if (!guard.alive()) {
            return;
        }
    }
}

void ScriptWidgetBase::setBaseColor(int r, int g, int b, int alpha) {
    widget().setBaseColor(gcn::Color(r, g, b, alpha));
}

void ScriptWidgetBase::setBackgroundColor(int r, int g, int b, int alpha) {
    widget().setBackgroundColor(gcn::Color(r, g, b, alpha));
}

void ScriptWidgetBase::setForegroundColor(int r, int g, int b, int alpha) {
    widget().setForegroundColor(gcn::Color(r, g, b, alpha));
}

// The library's lists already append on add and remove every occurrence on remove. A null
// listener would be called when the event comes: it is not added.

void ScriptWidgetBase::addActionListener(void* listener) {
    if (listener != nullptr) {
        widget().addActionListener(static_cast<gcn::ActionListener*>(listener));
    }
}

void ScriptWidgetBase::addKeyListener(void* listener) {
    if (listener != nullptr) {
        widget().addKeyListener(static_cast<gcn::KeyListener*>(listener));
    }
}

void ScriptWidgetBase::removeKeyListener(void* listener) {
    widget().removeKeyListener(static_cast<gcn::KeyListener*>(listener));
}

void ScriptWidgetBase::addMouseListener(void* listener) {
    if (listener != nullptr) {
        widget().addMouseListener(static_cast<gcn::MouseListener*>(listener));
    }
}

void ScriptWidgetBase::addFocusListener(void* listener) {
    if (listener != nullptr) {
        widget().addFocusListener(static_cast<gcn::FocusListener*>(listener));
    }
}

void ScriptWidgetBase::removeFocusListener(void* listener) {
    widget().removeFocusListener(static_cast<gcn::FocusListener*>(listener));
}

void ScriptWidgetBase::requireFocusHandler(const char* operation) {
    if (widget()._getFocusHandler() == nullptr) {
        throw gcn::Exception("No focushandler set (did you add the widget to the gui?).", operation,
                             __FILE__, __LINE__);
    }
}
