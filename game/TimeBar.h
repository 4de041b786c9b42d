#pragma once

#include <cstdint>

namespace gcn {
class Widget;
}

// The display a FindDiffContainer's time process drives: a progress widget that shows a value
// within a range. The container owns this small handle, never the widget behind it; it
// watches the widget's death so that a display deleted while linked is simply unlinked.
class TimeBar {
  public:
    virtual ~TimeBar() = default;

    // The widget behind the handle (watched for its death), or null when there is none.
    virtual gcn::Widget* widget() = 0;
    virtual void setMinMax(int32_t min, int32_t max) = 0;
    virtual void setValue(int32_t value) = 0;
};

// The handle for any progress widget class with setMinMax(min, max) and setValue(value).
template <class Process>
class TimeBarOf final : public TimeBar {
  public:
    explicit TimeBarOf(Process& process) : mProcess(process) {}

    gcn::Widget* widget() override { return &mProcess; }
    void setMinMax(int32_t min, int32_t max) override { mProcess.setMinMax(min, max); }
    void setValue(int32_t value) override { mProcess.setValue(value); }

  private:
    Process& mProcess;
};
