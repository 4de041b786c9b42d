#pragma once

#include <guichan/widget.hpp>

#include "widgets/ScriptWidgetBase.h"
#include "widgets/WidgetListGuard.h"

// A GUI library widget class (gcn::Button, gcn::Label, ...) as scripts use it: the library
// class with the engine's motion and common operations (ScriptWidgetBase). Differences from
// the library class:
//  - logic runs the motion update first;
//  - setPosition, called on the engine class, cancels a glide (the library's setPosition is
//    not virtual: code holding a plain gcn::Widget* does not get this);
//  - a focus request outside a GUI throws the engine's message;
//  - destroying it takes constant time in the library's list of living widgets
//    (WidgetListGuard).
// Containers use ScriptContainer, which adds the child-list rules.
template <class Base>
class ScriptWidget : private WidgetListGuard, public Base, public ScriptWidgetBase {
  public:
    using Base::Base;
    ~ScriptWidget() override { hide(this, mListed); }

    gcn::Widget& widget() override { return *this; }

    void logic() override {
        if (updateMotion()) {
            Base::logic();
        }
    }

    void setPosition(int x, int y) { ScriptWidgetBase::setPosition(x, y); }

    void requestFocus() override {
        requireFocusHandler("gcn::Widget::requestFocus");
        Base::requestFocus();
    }
    void requestModalFocus() override {
        requireFocusHandler("gcn::Widget::requestModalFocus");
        Base::requestModalFocus();
    }
    void requestModalMouseInputFocus() override {
        requireFocusHandler("gcn::Widget::requestModalMouseInputFocus");
        Base::requestModalMouseInputFocus();
    }

    // Both the library's forms and the engine's.
    using Base::addActionListener;
    using Base::addFocusListener;
    using Base::addKeyListener;
    using Base::addMouseListener;
    using Base::removeFocusListener;
    using Base::removeKeyListener;
    using Base::setBackgroundColor;
    using Base::setBaseColor;
    using Base::setForegroundColor;
    using ScriptWidgetBase::addActionListener;
    using ScriptWidgetBase::addFocusListener;
    using ScriptWidgetBase::addKeyListener;
    using ScriptWidgetBase::addMouseListener;
    using ScriptWidgetBase::removeFocusListener;
    using ScriptWidgetBase::removeKeyListener;
    using ScriptWidgetBase::setBackgroundColor;
    using ScriptWidgetBase::setBaseColor;
    using ScriptWidgetBase::setForegroundColor;

  private:
    // Made after the library's widget, which has just listed itself.
    Node mListed = lastListed();
};
