/*
 * Forwards each sprite holder's signal to gScheduler as a set event; with no scheduler the signal
 * is dropped.
 */
#include "api/SchedulerEventSink.h"

#include "lua/host/ScriptScheduler.h"

void SchedulerEventSink::signal(std::string_view name) {
    if (gScheduler != nullptr) {
        gScheduler->setEvent(name, true);
    }
}

SchedulerEventSink& SchedulerEventSink::instance() {
    static SchedulerEventSink sink;
    return sink;
}
