/*
 * Forwards a named signal to the global scheduler as an event set to true, dropping it when no
 * scheduler exists.
 */
#include "script/api/SchedulerEventSink.h"

#include "script/host/ScriptScheduler.h"

void SchedulerEventSink::signal(std::string_view name) {
    if (gScheduler != nullptr) {
        gScheduler->setEvent(name, true);
    }
}

SchedulerEventSink& SchedulerEventSink::instance() {
    // A function-local static, so every caller shares one sink built on first use.
    static SchedulerEventSink sink;
    return sink;
}
