#pragma once

#include <SDL.h>

// The one clock of the engine. Everything that needs the time (frame pacing, the frame-rate
// counter, the script scheduler, GetTickCount) reads it here. Normally it is SDL's
// millisecond counter; with the virtual clock it reads 1000 ms through start-up and moves
// by exactly one 40 ms frame at the top of every frame, so runs are reproducible.
class EngineClock {
  public:
    static constexpr Uint32 kVirtualStart = 1000;
    static constexpr Uint32 kVirtualFrameMs = 40;

    static Uint32 now();
    static void useVirtual(bool on);
    static bool isVirtual();
    // Called at the top of every frame; moves the virtual clock by one frame.
    static void advanceFrame();
    // Moves the virtual clock by ms (tests that need times between frames).
    static void advanceVirtual(Uint32 ms);
};
