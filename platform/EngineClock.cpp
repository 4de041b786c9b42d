/*
 * Holds the virtual clock in two file-local values; useVirtual resets the reading to kVirtualStart
 * whether turned on or off, and advancing does nothing on the real clock.
 */
#include "platform/EngineClock.h"

namespace {
bool gVirtualClock = false;
Uint32 gVirtualNow = EngineClock::kVirtualStart;
}  // namespace

Uint32 EngineClock::now() {
    return gVirtualClock ? gVirtualNow : SDL_GetTicks();
}

void EngineClock::useVirtual(bool on) {
    gVirtualClock = on;
    gVirtualNow = kVirtualStart;
}

bool EngineClock::isVirtual() {
    return gVirtualClock;
}

void EngineClock::advanceFrame() {
    advanceVirtual(kVirtualFrameMs);
}

void EngineClock::advanceVirtual(Uint32 ms) {
    if (gVirtualClock) {
        gVirtualNow += ms;
    }
}
