#pragma once

#include <guichan/event.hpp>
#include <guichan/exception.hpp>
#include <guichan/widgets/container.hpp>

#include <cstddef>
#include <list>
#include <vector>

#include "widgets/ScriptWidget.h"

// A GUI library container class (gcn::Container, gcn::Window) as scripts use it: a
// ScriptWidget whose child list keeps these rules on top of the library's:
//  - logic runs the container's own motion update, then the logic of every child in list
//    order; children may remove or destroy themselves, their siblings or the container from
//    inside it (a child removed before its turn is skipped);
//  - adding at a position cancels the child's glide;
//  - a widget is a child at most once: adding a child again moves it to the top;
//  - adding the container to itself, or to one of its own descendants, is refused with the
//    library's exception.
// The container does not own its children; the library detaches them when it dies and removes
// a child that dies from the list.
template <class Base>
class ScriptContainer : public ScriptWidget<Base> {
  public:
    using ScriptWidget<Base>::ScriptWidget;

    void logic() override;

    void add(gcn::Widget* widget) override {
        if (adoptAgain(widget)) {
            return;
        }
        ++mChildrenVersion;
        Base::add(widget);
    }
    void add(gcn::Widget* widget, int x, int y) override {
        if (adoptAgain(widget)) {
            ScriptWidgetBase::cancelMotion(widget);
            widget->setPosition(x, y);
            return;
        }
        ScriptWidgetBase::cancelMotion(widget);
        ++mChildrenVersion;
        Base::add(widget, x, y);
    }
    void remove(gcn::Widget* widget) override {
        ++mChildrenVersion;
        Base::remove(widget);
    }
    void clear() override {
        ++mChildrenVersion;
        Base::clear();
    }
    void death(const gcn::Event& event) override {
        ++mChildrenVersion;
        Base::death(event);
    }

    std::size_t childCount() const { return this->mWidgets.size(); }
    bool hasChild(const gcn::Widget* widget) const {
        for (const gcn::Widget* child : this->mWidgets) {
            if (child == widget) {
                return true;
            }
        }
        return false;
    }
    // Children in drawing order (first drawn first).
    const std::list<gcn::Widget*>& children() const { return this->mWidgets; }

  private:
    // Checks that widget may be added; true when it is a child already, which has then been
    // moved to the top.
    bool adoptAgain(gcn::Widget* widget) {
        if (widget == nullptr) {
            throw gcn::Exception("A container cannot add a null widget.", "Container::add",
                                 __FILE__, __LINE__);
        }
        for (gcn::Widget* above = this; above != nullptr; above = above->getParent()) {
            if (above == widget) {
                throw gcn::Exception(
                    "A container cannot be added to itself or to one of its own children.",
                    "Container::add", __FILE__, __LINE__);
            }
        }
        if (!hasChild(widget)) {
            return false;
        }
        Base::moveToTop(widget);
        return true;
    }

    // Changes with every addition or removal, so that logic notices them.
    unsigned mChildrenVersion = 0;
    // The children of the running logic pass; kept so that frames do not allocate.
    std::vector<gcn::Widget*> mPass;
    bool mInPass = false;
};

template <class Base>
void ScriptContainer<Base>::logic() {
    ScriptWidgetBase::LifeGuard guard(*this);
    if (!this->updateMotion() || !guard.alive()) {
        return;
    }
    if (mInPass) {
        return;  // not reached by the GUI; a nested pass would disturb the running one
    }
    mInPass = true;
    mPass.assign(this->mWidgets.begin(), this->mWidgets.end());
    const unsigned version = mChildrenVersion;
    for (std::size_t i = 0; i < mPass.size(); ++i) {
        gcn::Widget* child = mPass[i];
        if (mChildrenVersion != version && !hasChild(child)) {
            continue;
        }
        child->logic();
        if (!guard.alive()) {
            return;
        }
    }
    mInPass = false;
}
