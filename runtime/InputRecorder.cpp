#include "runtime/InputRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputRecorder::~InputRecorder() {
    if (mFile != nullptr) {
        endFrame();
        std::fclose(mFile);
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
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(fd, 0) != 0) {
        close(fd);
        error = path + ": the record file is not a regular file";
        return false;
    }
    mFile = fdopen(fd, "w");
    if (mFile == nullptr) {
        close(fd);
        error = path + ": cannot write the record file";
        return false;
    }
    std::fputs("# quelmarind input record: replay with --input\n", mFile);
    std::fflush(mFile);
    return true;
}

std::string InputRecorder::describe(const SDL_Event& event) {
    char line[64];
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const char* kind = event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up";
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
    if (mFile == nullptr) {
        return;
    }
    if (mHasPending && event.type == SDL_MOUSEBUTTONUP && frame == mPendingFrame &&
        event.button.button == mPending.button && event.button.x == mPending.x &&
        event.button.y == mPending.y) {
        mHasPending = false;
        char line[32];
        std::snprintf(line, sizeof line, "tap %u %u", mPending.x, mPending.y);
        writeLine(frame, line);
        return;
    }
    std::string text = describe(event);
    if (text.empty()) {
        return;
    }
    writePending();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        // "tap" presses the left button only.
        mHasPending = true;
        mPendingFrame = frame;
        mPending = event.button;
        return;
    }
    writeLine(frame, text);
}

void InputRecorder::endFrame() {
    if (mFile == nullptr) {
        return;
    }
    writePending();
    std::fflush(mFile);
}

void InputRecorder::writePending() {
    if (!mHasPending) {
        return;
    }
    mHasPending = false;
    SDL_Event event{};
    event.button = mPending;
    writeLine(mPendingFrame, describe(event));
}

void InputRecorder::writeLine(long frame, const std::string& text) {
    std::fprintf(mFile, "%ld %s\n", frame, text.c_str());
}
