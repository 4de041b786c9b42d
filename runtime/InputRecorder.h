#pragma once

#include <SDL.h>

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes the input events the event pump receives in the input replay format (see
// InputReplay), one line each, so that a played session replays with --input:
//   <frame> down|up <x> <y> [button]   <frame> move <x> <y>   <frame> tap <x> <y>
//   <frame> keydown|keyup <keysym> <unicode> [modifiers]   <frame> quit
// A press directly followed by the release of the same button at the same point in the same
// frame is written as "tap". Key presses and releases are written as they come (a key may be
// held over several frames, and key repeat gives presses without releases). Each frame's
// lines (the first frame's after a comment line) reach the file together when the frame ends,
// so a session that is killed still leaves a file that replays up to its last finished frame.
// The file only ever ends with a whole line: when a write fails (a full disk), what it wrote
// of its frame is cut off again and the recorder stops.
class InputRecorder {
  public:
    InputRecorder() = default;
    virtual ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or empties) the file; false with "FILE: reason" in error.
    bool open(const std::string& path, std::string& error);
    // Notes one event of the frame; events that are not input are ignored.
    void record(long frame, const SDL_Event& event);
    // Writes the frame's lines. False when that fails: error() then says why ("cannot write
    // the record file: <reason>"), the file ends with the last frame written whole, and the
    // recorder is closed (it records and writes nothing more).
    bool endFrame();
    bool isOpen() const { return mFd >= 0; }
    const std::string& error() const { return mError; }

    // The replay line of one event without its frame number ("move 3 4"); empty for events
    // that are not input. A key press is written as "keydown", a release as "keyup".
    static std::string describe(const SDL_Event& event);

  protected:
    // Writes up to size bytes to the file as write(2) does (tests make it fail part-way).
    // The destructor's last write uses write(2) itself.
    virtual ssize_t writeSome(int fd, const char* data, std::size_t size);

  private:
    void addLine(long frame, const std::string& text);
    void addPending();
    void fail(int error);

    int mFd = -1;
    std::string mLines;  // lines not yet written
    off_t mWritten = 0;  // bytes of whole lines in the file
    std::string mError;
    bool mHasPending = false;  // a button press that may still become a tap
    long mPendingFrame = 0;
    SDL_MouseButtonEvent mPending{};
};
