#include "widgets/WidgetListGuard.h"

namespace {

// Names the library's protected list from a class derived from its widget.
class ListedWidgets : public gcn::Widget {
  public:
    static std::list<gcn::Widget*>& list() { return mWidgets; }
};

}  // namespace

std::list<gcn::Widget*>& WidgetListGuard::listed() {
    return ListedWidgets::list();
}

WidgetListGuard::Node WidgetListGuard::lastListed() {
    std::list<gcn::Widget*>& list = listed();
    return list.empty() ? list.end() : std::prev(list.end());
}

void WidgetListGuard::hide(gcn::Widget* widget, Node node) {
    std::list<gcn::Widget*>& list = listed();
    if (sHiding) {
        // Destroyed while another widget's destructor runs (from a death listener, say): it
        // is among the hidden widgets unless it was made meanwhile, when the library finds it.
        sHidden.remove(widget);
        return;
    }
    if (node == list.end() || *node != widget) {
        return;  // not where it was noted: the library's own search finds it
    }
    list.erase(node);
    sHidden.splice(sHidden.end(), list);
    sHiding = true;
    mHiding = true;
}

WidgetListGuard::~WidgetListGuard() {
    if (mHiding) {
        std::list<gcn::Widget*>& list = listed();
        list.splice(list.begin(), sHidden);
        sHiding = false;
    }
}
