#pragma once

#include <guichan/widget.hpp>

// What the drawing of containers shares across container classes: the container whose
// children are being drawn, known to be shown, so that a child container knows itself shown
// without walking up to the root.
class ContainerDrawing {
  public:
    // Whether container is shown (itself and every ancestor visible): at the cost of one
    // flag when its parent is the container being drawn, else by the library's walk.
    static bool shown(const gcn::Widget& container) {
        const gcn::Widget* parent = container.getParent();
        return parent != nullptr && parent == sShownParent ? VisibleFlag::of(container)
                                                           : container.isVisible();
    }

    // The widget's own visible flag (the library's isVisible also asks every ancestor).
    static bool ownVisible(const gcn::Widget& widget) { return VisibleFlag::of(widget); }

    // Marks a shown container as the one whose children are drawn, while it lives.
    class Scope {
      public:
        explicit Scope(const gcn::Widget* container) : mOuter(sShownParent) {
            sShownParent = container;
        }
        ~Scope() { sShownParent = mOuter; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const gcn::Widget* mOuter;
    };

  private:
    // Reads the library's protected flag of any widget (through a member pointer named from
    // a derived class, which the language allows).
    class VisibleFlag : public gcn::Widget {
      public:
        static bool of(const gcn::Widget& widget) { return widget.*(&VisibleFlag::mVisible); }
    };

    static inline const gcn::Widget* sShownParent = nullptr;
};
