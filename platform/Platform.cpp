#include "platform/Platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

extern char** environ;

namespace {

bool x11Info(SDL_SysWMinfo& info) {
    if (SDL_GetVideoSurface() == nullptr) {
        return false;
    }
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

bool findNamed(Display* display, Window window, const char* title, int depth) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same) {
            return true;
        }
    }
    if (depth == 0) {
        return false;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return false;
    }
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        found = findNamed(display, children[i], title, depth - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

std::string Platform::programDirectory() {
    char path[PATH_MAX];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    if (len <= 0) {
        return std::string();
    }
    std::string dir(path, static_cast<std::size_t>(len));
    std::size_t slash = dir.rfind('/');
    return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

void Platform::minimiseWindow() {
    if (SDL_GetVideoSurface() != nullptr) {
        SDL_WM_IconifyWindow();
    }
}

void Platform::restoreWindow() {
    SDL_SysWMinfo info;
    if (!x11Info(info)) {
        return;
    }
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    XMapRaised(display, info.info.x11.wmwindow);
    XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
    XSync(display, False);
    info.info.x11.unlock_func();
}

void Platform::setWindowCaption(const char* utf8) {
    SDL_WM_SetCaption(utf8, utf8);
}

bool Platform::findWindow(const char* title) {
    SDL_SysWMinfo info;
    if (!x11Info(info)) {
        return false;
    }
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    // Top-level windows sit below the root, possibly inside a window manager's frame.
    bool found = findNamed(display, DefaultRootWindow(display), title, 2);
    info.info.x11.unlock_func();
    return found;
}

void Platform::screenSize(int& width, int& height) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    width = info ? info->current_w : 0;
    height = info ? info->current_h : 0;
}

bool Platform::openBrowser(const char* text) {
    // The text is the one argument of xdg-open and never reaches a shell. xdg-open has no
    // "--" separator, so a text that would read as one of its options is refused.
    if (text == nullptr || text[0] == '-') {
        return false;
    }
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(text), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return false;
    }
    // Not waited for; reap it whenever it ends so it leaves no zombie.
    signal(SIGCHLD, SIG_IGN);
    return true;
}

bool Platform::checkMemory(uint32_t kilobytes) {
    if (kilobytes >= kMemoryLimitKb) {
        return false;
    }
    std::size_t bytes = static_cast<std::size_t>(kilobytes) * 1024;
    if (bytes == 0) {
        return true;
    }
    char* block = new (std::nothrow) char[bytes];
    if (block == nullptr) {
        return false;
    }
    long page = sysconf(_SC_PAGESIZE);
    std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
    for (std::size_t i = 0; i < bytes; i += step) {
        block[i] = 1;
    }
    // Keep the writes from being optimised away before the block goes back.
    volatile char sink = block[bytes - 1];
    (void)sink;
    delete[] block;
    return true;
}
