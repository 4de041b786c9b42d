#pragma once

#include <string_view>

// Where sprite holders signal the named events that scripts bind to them (CreateActionEvent).
// The script-facing layer provides the one the program uses (the scheduler's named events)
// with SpriteHolder::setEventSink; without one, signals go nowhere.
class SpriteEventSink {
  public:
    virtual ~SpriteEventSink() = default;
    // Signals the event of that name; nothing when there is none.
    virtual void signal(std::string_view name) = 0;
};
