#pragma once

#include <guichan/widget.hpp>

#include <list>

// The GUI library lists every living widget (for gcn::Widget::widgetExists) and its widget
// destructor searches the whole list for the dying widget, which makes destroying many widgets
// quadratic. ScriptWidget derives from this class first, so that its destructor runs after the
// library's: the engine takes the dying widget out of the list at the place it noted when the
// widget was made, and hides the rest of the list from the library's search while the
// library's destructor runs (nothing in it asks whether a widget exists); this destructor puts
// the list back, in its order.
class WidgetListGuard {
  protected:
    using Node = std::list<gcn::Widget*>::iterator;

    WidgetListGuard() = default;
    ~WidgetListGuard();
    WidgetListGuard(const WidgetListGuard&) = delete;
    WidgetListGuard& operator=(const WidgetListGuard&) = delete;

    // The place of the widget the library listed last (the one whose construction is ending).
    static Node lastListed();
    // Called before the library's destructor of widget, listed at node: takes it out of the
    // list and hides the others until this guard's destructor.
    void hide(gcn::Widget* widget, Node node);

  private:
    // The library's list of living widgets.
    static std::list<gcn::Widget*>& listed();

    bool mHiding = false;
    static inline std::list<gcn::Widget*> sHidden;
    static inline bool sHiding = false;
};
