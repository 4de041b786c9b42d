#pragma once

#include <guichan/widgets/container.hpp>

#include "widgets/ScriptContainer.h"

// The script class "Container": the GUI library's container, transparent until made opaque
// (then it fills its rectangle with its base colour before drawing its children).
class Container : public ScriptContainer<gcn::Container> {
  public:
    Container();
};
