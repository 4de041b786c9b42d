#pragma once

#include <guichan/event.hpp>
#include <guichan/exception.hpp>
#include <guichan/graphics.hpp>
#include <guichan/widgets/container.hpp>

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "widgets/ContainerDrawing.h"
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
// a child that dies from the list. The child-list operations keep the library's effects and
// messages and take constant time: every child's place in the list is indexed. Drawing the
// children is the library's, except that a child's visibility is known from its own flag
// while its parent is drawn, instead of walking up to the root for every widget.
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
        indexLastChild(widget);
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
        indexLastChild(widget);
    }
    void remove(gcn::Widget* widget) override {
        auto slot = mSlots.find(widget);
        if (slot == mSlots.end()) {
            throw noSuchChild("remove");
        }
        ++mChildrenVersion;
        this->mWidgets.erase(slot->second);
        mSlots.erase(slot);
        widget->_setFocusHandler(nullptr);
        widget->_setParent(nullptr);
        widget->removeDeathListener(this);
    }
    void clear() override {
        ++mChildrenVersion;
        Base::clear();
        mSlots.clear();
    }
    void death(const gcn::Event& event) override {
        auto slot = mSlots.find(event.getSource());
        if (slot == mSlots.end()) {
            throw noSuchChild("death");
        }
        ++mChildrenVersion;
        this->mWidgets.erase(slot->second);
        mSlots.erase(slot);
    }
    void moveToTop(gcn::Widget* widget) override {
        auto slot = mSlots.find(widget);
        if (slot == mSlots.end()) {
            throw noSuchChild("moveToTop");
        }
        this->mWidgets.splice(this->mWidgets.end(), this->mWidgets, slot->second);
    }
    void moveToBottom(gcn::Widget* widget) override {
        auto slot = mSlots.find(widget);
        if (slot == mSlots.end()) {
            throw noSuchChild("moveToBottom");
        }
        this->mWidgets.splice(this->mWidgets.begin(), this->mWidgets, slot->second);
    }

    bool hasChildren() const override { return !this->mWidgets.empty(); }
    std::size_t childCount() const { return this->mWidgets.size(); }
    bool hasChild(const gcn::Widget* widget) const {
        return mSlots.count(const_cast<gcn::Widget*>(widget)) != 0;
    }
    // Children in drawing order (first drawn first).
    const std::list<gcn::Widget*>& children() const { return this->mWidgets; }

  protected:
    void drawChildren(gcn::Graphics* graphics) override;

  private:
    // Checks that widget may be added; true when it is a child already, which has then been
    // moved to the top.
    bool adoptAgain(gcn::Widget* widget) {
        if (widget == nullptr) {
            throw gcn::Exception("A container cannot add a null widget.", "Container::add",
                                 __FILE__, __LINE__);
        }
        // Only a widget with children can be above this one.
        const ScriptWidgetBase* engine = ScriptWidgetBase::of(widget);
        if (widget == this || engine == nullptr || engine->hasChildren()) {
            for (gcn::Widget* above = this; above != nullptr; above = above->getParent()) {
                if (above == widget) {
                    throw gcn::Exception(
                        "A container cannot be added to itself or to one of its own children.",
                        "Container::add", __FILE__, __LINE__);
                }
            }
        }
        if (!hasChild(widget)) {
            return false;
        }
        moveToTop(widget);
        return true;
    }

    // Indexes the child the library has just appended.
    void indexLastChild(gcn::Widget* widget) { mSlots[widget] = std::prev(this->mWidgets.end()); }

    static gcn::Exception noSuchChild(const char* operation) {
        return gcn::Exception("There is no such widget in this container.", operation, __FILE__,
                              __LINE__);
    }

    // Where each child stands in the library's list.
    std::unordered_map<gcn::Widget*, std::list<gcn::Widget*>::iterator> mSlots;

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

template <class Base>
void ScriptContainer<Base>::drawChildren(gcn::Graphics* graphics) {
    // The library's drawing: each shown child's frame, then the child clipped to its
    // rectangle, in list order, inside the children area.
    const bool shown = ContainerDrawing::shown(*this);
    ContainerDrawing::Scope scope(shown ? this : nullptr);
    graphics->pushClipArea(this->getChildrenArea());
    for (gcn::Widget* child : this->mWidgets) {
        if (!shown || !ContainerDrawing::ownVisible(*child)) {
            continue;
        }
        const int frame = child->getFrameSize();
        if (frame > 0) {
            gcn::Rectangle area = child->getDimension();
            area.x -= frame;
            area.y -= frame;
            area.width += 2 * frame;
            area.height += 2 * frame;
            graphics->pushClipArea(area);
            child->drawFrame(graphics);
            graphics->popClipArea();
        }
        graphics->pushClipArea(child->getDimension());
        child->draw(graphics);
        graphics->popClipArea();
    }
    graphics->popClipArea();
}
