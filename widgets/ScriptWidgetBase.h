#pragma once

#include <SDL.h>
#include <guichan/rectangle.hpp>

#include "platform/ScriptLink.h"

namespace gcn {
class Widget;
}

// What every widget that scripts can create adds to the GUI library's widget: timed motion
// (glide to a point or from a point, optionally hiding on arrival) and the operations behind
// the common script methods whose behaviour is the engine's own. The operations that the
// library already provides as they are (getX, setFrameSize, setId, isVisible, ...) are
// reached through widget().
//
// It is the non-template side of ScriptWidget<Base>, so code that handles widgets of any
// class (the script methods, a button asking whether its parent glides) works on this type.
// Every widget class scripts hold derives from it once, and through it from ScriptLink.
class ScriptWidgetBase : public ScriptLink {
  public:
    // A stack object that tells whether the widget was destroyed while it lived: callbacks
    // made from inside an operation (listeners, focus changes, motion events) may destroy
    // the widget that runs it.
    class LifeGuard {
      public:
        explicit LifeGuard(ScriptWidgetBase& widget) : mWidget(&widget), mOuter(widget.mGuard) {
            widget.mGuard = this;
        }
        ~LifeGuard() {
            if (mWidget != nullptr) {
                mWidget->mGuard = mOuter;
            }
        }
        LifeGuard(const LifeGuard&) = delete;
        LifeGuard& operator=(const LifeGuard&) = delete;

        bool alive() const { return mWidget != nullptr; }

      private:
        friend class ScriptWidgetBase;
        ScriptWidgetBase* mWidget;
        LifeGuard* mOuter;
    };

    ScriptWidgetBase() = default;
    virtual ~ScriptWidgetBase();

    // The widget itself.
    virtual gcn::Widget& widget() = 0;
    // Whether the widget holds children (containers).
    virtual bool hasChildren() const { return false; }

    // The engine side of a widget, or null for a plain library widget (or null).
    static ScriptWidgetBase* of(gcn::Widget* widget);

    // Motion. Both start a glide of duration milliseconds (negative counts as 0) that the
    // next updates carry out; a glide already running is first finished at its target.
    // moveFrom: from (x, y) to where the widget stands; moveTo: from where it stands to (x, y).
    // With hide the widget hides itself on arrival.
    virtual void moveFrom(int x, int y, int duration, bool hide);
    virtual void moveTo(int x, int y, int duration, bool hide);
    // Ends a running glide where the widget stands, without moveFinished.
    virtual void moveStop();
    // Runs when a glide ends by arriving or by being cut short: hides the widget if asked to.
    virtual void moveFinished();

    // One step of the running glide, if any (from logic, once per frame). False when a
    // callback made during the step destroyed the widget.
    bool updateMotion() { return !mMoving || stepMotion(); }
    bool isMoving() const { return mMoving; }
    // Cancels the glide of widget, if it has one, without moveFinished.
    static void cancelMotion(gcn::Widget* widget);

    const gcn::Rectangle& moveStart() const { return mMoveStart; }
    const gcn::Rectangle& moveTarget() const { return mMoveTarget; }
    Uint32 moveStartTime() const { return mMoveStartTime; }
    Uint32 moveDuration() const { return mMoveDuration; }
    bool hideWhenDone() const { return mHideWhenDone; }

    // Places the widget, cancelling its glide (without moveFinished).
    void setPosition(int x, int y);

    // Delivers a key press and release with this key value to the widget's own key
    // listeners (a copy of the list, pressed then released for each listener in turn), when
    // the widget is enabled and it and its ancestors are visible.
    void sendKeyEvent(int key);

    // Colours from their components; scripts give alpha only as a fourth argument.
    void setBaseColor(int r, int g, int b, int alpha = 255);
    void setBackgroundColor(int r, int g, int b, int alpha = 255);
    void setForegroundColor(int r, int g, int b, int alpha = 255);

    // Listener lists, with listener addresses as scripts hold them (the GameFrame's listener
    // addresses, unchecked, not owned). Adding appends (twice means delivered twice; null is
    // not added); removing removes every occurrence.
    void addActionListener(void* listener);
    void addKeyListener(void* listener);
    void removeKeyListener(void* listener);
    void addMouseListener(void* listener);
    void addFocusListener(void* listener);
    void removeFocusListener(void* listener);

  protected:
    // Throws the GUI library's exception for focus requests on a widget outside a GUI.
    void requireFocusHandler(const char* operation);

  private:
    void startMotion(int x, int y, int duration, bool hide, bool towards);
    bool stepMotion();

    gcn::Rectangle mMoveStart{0, 0, 0, 0};
    gcn::Rectangle mMoveTarget{0, 0, 0, 0};
    Uint32 mMoveStartTime = 0;
    Uint32 mMoveDuration = 0;
    bool mMoving = false;
    bool mHideWhenDone = false;
    // Counts the glides started, so that a step notices one started by a callback.
    Uint32 mMotionSerial = 0;
    LifeGuard* mGuard = nullptr;
};
