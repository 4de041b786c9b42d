/*
 * Turns the events handed to record into replay lines and writes them to the record file once per
 * frame. record collects a frame's lines in mLines and holds back a left-button press until the
 * next input event shows whether it becomes a tap. endFrame flushes that held press, writes the
 * whole buffer, and only then adds its size to mWritten. Nothing is recorded until open succeeds.
 * After a failed write, fail closes the file and sets mFd to -1, so every later call returns at
 * once.
 */
#include "runtime/InputRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

InputRecorder::~InputRecorder() {
    if (mFd >= 0) {
        endFrame();
        close(mFd);
    }
}

bool InputRecorder::open(const std::string& path, std::string& error) {
    // Opened without waiting for a reader, and only a regular file is accepted: a directory,
    // device or pipe is refused before anything runs.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = path + ": cannot write the record file (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat info;
    // The || chain stops at the first failure, so ftruncate empties an existing file only after
    // fstat has shown that it is a regular one.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        error = path + ": the record file is not a regular file";
        return false;
    }
    mFd = fd;
    // The comment line waits in the buffer and reaches the file with the first frame's lines; the
    // replay parser drops everything after '#'.
    mLines = "# quelmarind input record: replay with --input\n";
    return true;
}

std::string InputRecorder::describe(const SDL_Event& event) {
    char line[64];
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const char* kind = event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up";
            // Only a non-left button writes its number, because the replay parser takes a missing
            // button as SDL_BUTTON_LEFT: a right press at (5, 7) is written as "down 5 7 3".
            if (event.button.button == SDL_BUTTON_LEFT) {
                std::snprintf(line, sizeof line, "%s %u %u", kind, event.button.x, event.button.y);
            } else {
                std::snprintf(line, sizeof line, "%s %u %u %u", kind, event.button.x,
                              event.button.y, event.button.button);
            }
            return line;
        }
        case SDL_MOUSEMOTION:
            std::snprintf(line, sizeof line, "move %u %u", event.motion.x, event.motion.y);
            return line;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            std::snprintf(line, sizeof line, "%s %d %u",
                          event.type == SDL_KEYDOWN ? "keydown" : "keyup",
                          static_cast<int>(event.key.keysym.sym), event.key.keysym.unicode);
            if (event.key.keysym.mod != KMOD_NONE) {
                // The modifier keys held (the GUI reads shift, control, alt and num lock).
                const std::size_t used = std::strlen(line);
                std::snprintf(line + used, sizeof line - used, " %u",
                              static_cast<unsigned>(event.key.keysym.mod));
            }
            return line;
        case SDL_QUIT:
            return "quit";
        default:
            return std::string();
    }
}

void InputRecorder::record(long frame, const SDL_Event& event) {
    if (mFd < 0) {
        return;
    }
    // A release of the held press's button, at the same point and in the same frame, merges with
    // it. A left press and release at (10, 20) in frame 5 give "5 tap 10 20". A release at (11,
    // 20) gives "5 down 10 20" and then "5 up 11 20".
    if (mHasPending && event.type == SDL_MOUSEBUTTONUP && frame == mPendingFrame &&
        event.button.button == mPending.button && event.button.x == mPending.x &&
        event.button.y == mPending.y) {
        mHasPending = false;
        char line[32];
        std::snprintf(line, sizeof line, "tap %u %u", mPending.x, mPending.y);
        addLine(frame, line);
        return;
    }
    std::string text = describe(event);
    // Events that describe to nothing return before the held press is flushed, so they do not keep
    // a press and its release from becoming a tap.
    if (text.empty()) {
        return;
    }
    addPending();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        // "tap" presses the left button only.
        mHasPending = true;
        mPendingFrame = frame;
        mPending = event.button;
        return;
    }
    addLine(frame, text);
}

bool InputRecorder::endFrame() {
    if (mFd < 0) {
        return true;
    }
    addPending();
    std::size_t done = 0;
    // write may take only part of the buffer, so the loop resumes from done; EINTR retries, and a
    // zero return counts as EIO so that the loop cannot spin.
    while (done < mLines.size()) {
        const ssize_t wrote = writeSome(mFd, mLines.data() + done, mLines.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            fail(wrote < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // mWritten grows only after the whole buffer is out, so it marks the end of the last complete
    // frame, which is where fail cuts the file back to.
    mWritten += static_cast<off_t>(done);
    mLines.clear();
    return true;
}

ssize_t InputRecorder::writeSome(int fd, const char* data, std::size_t size) {
    return write(fd, data, size);
}

void InputRecorder::fail(int error) {
    mError = std::string("cannot write the record file: ") + std::strerror(error);
    // Only whole lines may stay, or a replay would read the cut line as another event
    // ("3134 move 55 26" as "3134 move 55 2"): what the frame's write left is cut off.
    if (ftruncate(mFd, mWritten) != 0) {
        mError += " (and the file cannot be cut back to its last whole line)";
    }
    close(mFd);
    mFd = -1;
    mLines.clear();
    mHasPending = false;
}

void InputRecorder::addPending() {
    if (!mHasPending) {
        return;
    }
    mHasPending = false;
    SDL_Event event{};
    // SDL_Event is a union whose type byte is shared with button.type, so copying the stored press
    // back in gives describe SDL_MOUSEBUTTONDOWN again.
    event.button = mPending;
    addLine(mPendingFrame, describe(event));
}

void InputRecorder::addLine(long frame, const std::string& text) {
    mLines += std::to_string(frame);
    mLines += ' ';
    mLines += text;
    mLines += '\n';
}
