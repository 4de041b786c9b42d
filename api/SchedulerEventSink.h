#pragma once

#include <string_view>

#include "widgets/SpriteEventSink.h"

// The sprite holders' events are the scheduler's named events: a holder's signal sets the
// event of its name, which wakes the coroutine waiting on it. Installed when the widget classes
// are registered.
class SchedulerEventSink : public SpriteEventSink {
  public:
    void signal(std::string_view name) override;
    // The one sink the program installs.
    static SchedulerEventSink& instance();
};
