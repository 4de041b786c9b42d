#pragma once

#include <guichan/widgets/textfield.hpp>

#include "widgets/ScriptWidget.h"

// The script class "TextField": the GUI library's one-line edit field as it is.
class TextField : public ScriptWidget<gcn::TextField> {
  public:
    TextField();
};
