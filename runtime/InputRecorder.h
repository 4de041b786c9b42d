#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>

// Writes the input events the event pump receives in the input replay format (see
// InputReplay), one line each, so that a played session replays with --input:
//   <frame> down|up <x> <y> [button]   <frame> move <x> <y>   <frame> tap <x> <y>
//   <frame> keydown|keyup <keysym> <unicode> [modifiers]   <frame> quit
// A press directly followed by the release of the same button at the same point in the same
// frame is written as "tap". Key presses and releases are written as they come (a key may be
// held over several frames, and key repeat gives presses without releases). Each frame's
// lines reach the file when the frame ends, so a session that is killed still leaves a file
// that replays up to its last finished frame.
class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file; false with "FILE: reason" in error.
    bool open(const std::string& path, std::string& error);
    // Notes one event of the frame; events that are not input are ignored.
    void record(long frame, const SDL_Event& event);
    // Writes what the frame left pending and flushes the file.
    void endFrame();
    bool isOpen() const { return mFile != nullptr; }

    // The replay line of one event without its frame number ("move 3 4"); empty for events
    // that are not input. A key press is written as "keydown", a release as "keyup".
    static std::string describe(const SDL_Event& event);

  private:
    void writeLine(long frame, const std::string& text);
    void writePending();

    std::FILE* mFile = nullptr;
    bool mHasPending = false;  // a button press that may still become a tap
    long mPendingFrame = 0;
    SDL_MouseButtonEvent mPending{};
};
