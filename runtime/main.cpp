// Program entry: parses the command line, prepares SDL the way the handheld's start-up glue
// does, then builds the game's frame, initialises it, runs the paced loop and shuts down.
#include <SDL.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/EngineClock.h"
#include "platform/AppPaths.h"
#include "platform/Platform.h"
#include "runtime/CommandLine.h"
#include "runtime/ErrorScreen.h"
#include "runtime/FileWatcher.h"
#include "runtime/FindDiffFrame.h"
#include "runtime/InputRecorder.h"
#include "runtime/InputReplay.h"
#include "runtime/NewGame.h"
#include "runtime/ScriptCheck.h"
#include "runtime/ScriptLint.h"
#include "api/MediaFunctions.h"
#include "lua/host/LuaState.h"
#include "lua/host/ScriptInterrupt.h"
#include "sprites/PngWriter.h"

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "quelmarind: %s\n%s", message.c_str(), CommandLine::usage());
    return 2;
}

// --probe-display: whether SDL's video driver, as the environment chooses it, starts.
int probeDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "quelmarind: the display cannot be opened: %s\n", SDL_GetError());
        return 1;
    }
    char driver[64] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    std::printf("quelmarind: the display opens (video driver %s)\n", driver);
    return 0;
}

// Whether start-up left something to run: the game script started without an error and set a
// video mode and a GUI. Says on standard error why not: SDL's reason when the video mode could
// not be set, else after the game script's own error report a line that names the start-up.
bool startedUp(const GameFrame& frame) {
    const char* videoFailure = MediaFunctions::videoFailure();
    const bool ready = frame.screen() != nullptr && frame.gui() != nullptr;
    const char* why = nullptr;
    if (!ready && videoFailure[0] != '\0') {
        std::fprintf(stderr, "quelmarind: %s\n", videoFailure);
        return false;  // no screen to show anything on
    }
    if (frame.startFailed()) {
        why = "failed during start-up (the error above)";
    } else if (frame.strictFailure()) {
        why = "reported a script error during start-up (--strict)";
    } else if (!ready) {
        why = frame.gui() != nullptr             ? "called init_gui before setting a video mode"
              : SDL_GetVideoSurface() != nullptr ? "did not call init_gui"
                                                 : "did not set a video mode";
    } else {
        return true;
    }
    std::fprintf(stderr, "quelmarind: %s/sc/game.sc %s; nothing to run\n", gAppDir, why);
    // On the screen: the script's own error when it failed, else the line above.
    const std::string summary = std::string("sc/game.sc ") + why + "; nothing to run";
    ErrorScreen::show(frame.startFailed() || frame.strictFailure()
                          ? (std::string(LuaState::lastReport()) + "\n\n" + summary).c_str()
                          : summary.c_str());
    return false;
}

// --watch after a failed start-up: the error screen stays while the clock runs (frame by
// frame, as the game's loop would) until a file changes (true), or until the frame limit, a quit
// event, a key or a signal (false).
bool waitForEdit(FileWatcher& watcher, long& framesLeft) {
    SDL_Event event;
    while (!ScriptInterrupt::stopRequested()) {
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN) {
                return false;
            }
        }
        EngineClock::advanceFrame();
        if (!EngineClock::isVirtual()) {
            SDL_Delay(1000 / GameFrame::kFramesPerSecond);
        }
        if (watcher.changed(EngineClock::now())) {
            return true;
        }
        if (framesLeft > 0 && --framesLeft == 0) {
            return false;
        }
    }
    return false;
}

// --screenshot: the screen at the end of the loop, PNG for a .png name, else BMP.
bool writeScreenshot(const std::string& file) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr) {
        std::fprintf(stderr, "quelmarind: cannot write the screenshot %s: the video was closed\n",
                     file.c_str());
        return false;
    }
    const bool png = file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".png") == 0;
    if (png ? !PngWriter::save(screen, file) : SDL_SaveBMP(screen, file.c_str()) != 0) {
        std::fprintf(stderr, "quelmarind: cannot write the screenshot %s: %s\n", file.c_str(),
                     SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    std::string error;
    if (!CommandLine::parse(argc, argv, options, error)) {
        return usageError(error);
    }
    if (options.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quelmarind %s\n", QMD_VERSION);
        return 0;
    }
    if (!options.newGameDir.empty()) {
        return NewGame::create(options.newGameDir, stdout, stderr);
    }
    if (!options.appDir.empty()) {
        struct stat info;
        if (stat(options.appDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return usageError("bad value for APP_DIR: '" + options.appDir + "' is not a directory");
        }
        while (options.appDir.size() > 1 && options.appDir.back() == '/') {
            options.appDir.pop_back();
        }
        if (!setAppDir(options.appDir.c_str())) {
            return usageError("bad value for APP_DIR: the path is longer than " +
                              std::to_string(kPathSize - 1) + " bytes");
        }
    }
    if (options.check) {
        // Only the scripts are looked at: no SDL, no display, no game run.
        const std::string dir =
            options.appDir.empty() ? Platform::programDirectory() : options.appDir;
        const int status = ScriptCheck::report(ScriptCheck::run(dir, options.dev), stdout, stderr);
        if (!options.lint) {
            return status;
        }
        const int lintStatus =
            ScriptLint::report(ScriptLint::run(dir, options.dev), stdout, stderr);
        return status != 0 ? status : lintStatus;
    }
    InputReplay replay;
    if (!options.inputFile.empty() && !replay.load(options.inputFile, error)) {
        return usageError(error);
    }
    // With --input as well, the replayed events are recorded as the pump receives them.
    InputRecorder recorder;
    if (!options.recordFile.empty() && !recorder.open(options.recordFile, error)) {
        return usageError(error);
    }
    if (options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    EngineClock::useVirtual(options.virtualClock);
    // Before SDL starts, which then leaves SIGINT and SIGTERM to these handlers.
    ScriptInterrupt::handleSignals();

    if (SDL_Init(SDL_INIT_NOPARACHUTE) < 0) {
        std::fprintf(stderr, "%s: %s\n", "WinMain() error", SDL_GetError());
        return 1;
    }
    std::atexit(SDL_Quit);
    if (options.probeDisplay) {
        return probeDisplay();
    }

    LuaState::acceptPlainSource(options.dev);
    // A run that ends on a script error shows it on the screen; only a real window with no
    // frame limit and no replay waits there for the player (under --watch the next edit
    // restarts the game instead).
    ErrorScreen::setWaits(!options.headless && options.frames == 0 && options.inputFile.empty() &&
                          !options.watch);
    LuaState::setErrorScreen(ErrorScreen::show);
    std::unique_ptr<FileWatcher> watcher;
    if (options.watch) {
        watcher = std::make_unique<FileWatcher>(gAppDir);
    }

    long framesLeft = options.frames;  // across restarts; 0: no limit
    for (;;) {
        auto frame = std::make_unique<FindDiffFrame>();
        if (frame->lua() == nullptr) {
            std::fprintf(stderr, "quelmarind: cannot create the script interpreter\n");
            return 1;
        }
        frame->setFrameLimit(framesLeft);
        frame->setMemoryReport(options.memoryReport);
        frame->setInputReplay(options.inputFile.empty() ? nullptr : &replay);
        frame->setInputRecorder(recorder.isOpen() ? &recorder : nullptr);
        frame->setStrict(options.strict);
        frame->setFileWatcher(watcher.get());
        frame->init();
        int status = 0;
        const bool started = startedUp(*frame);
        if (!started) {
            status = 1;
        } else {
            frame->run();
            status = frame->failed() ? 1 : 0;
            if (frame->strictFailure()) {
                ErrorScreen::show(LuaState::lastReport());
            }
        }
        if (framesLeft > 0) {
            framesLeft = std::max(framesLeft - frame->frameNumber(), 1L);
        }
        bool restart = frame->restartRequested();
        if (watcher != nullptr && !started) {
            // The error screen stays until the author's next edit (or the end of the run).
            restart = waitForEdit(*watcher, framesLeft);
        }
        if (restart) {
            frame.reset();  // the normal shut-down of this version; the window stays
            std::fprintf(stderr, "quelmarind: a file changed: the game starts again\n");
            continue;
        }
        // The last screen: the game's, or the error screen of a failed start-up that had one.
        if (!options.screenshotFile.empty() && (started || SDL_GetVideoSurface() != nullptr) &&
            !writeScreenshot(options.screenshotFile)) {
            status = 1;
        }
        frame.reset();  // the normal shut-down, exitGame included
        if (options.strict && LuaState::errorsReported() > 0) {
            status = 1;
        }
        return status;
    }
}
