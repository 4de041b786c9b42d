/*
 * Publishes the scheduler through gScheduler while it lives; tick and registerFunctions do nothing
 * here.
 */
#include "script/ScriptScheduler.h"

ScriptScheduler* gScheduler = nullptr;

ScriptScheduler::ScriptScheduler() {
    gScheduler = this;
}

ScriptScheduler::~ScriptScheduler() {
    // Clearing only when the global still points here keeps a scheduler constructed later
    // registered.
    if (gScheduler == this) {
        gScheduler = nullptr;
    }
}

void ScriptScheduler::tick() {}

void ScriptScheduler::registerFunctions(lua_State*) {}
