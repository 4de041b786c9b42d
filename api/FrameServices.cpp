/*
 * Registers each frame as the global gFrameServices for as long as it exists.
 */
#include "api/FrameServices.h"

FrameServices* gFrameServices = nullptr;

FrameServices::FrameServices() {
    gFrameServices = this;
}

FrameServices::~FrameServices() {
    if (gFrameServices == this) {
        gFrameServices = nullptr;
    }
}
