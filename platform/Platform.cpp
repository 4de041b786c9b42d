#include "platform/Platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern char** environ;

// The build turns on large-file support (_FILE_OFFSET_BITS=64): on a 32-bit target stat fails
// on big files and on 64-bit inode numbers without it.
static_assert(sizeof(off_t) == 8 && sizeof(ino_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

bool x11Info(SDL_SysWMinfo& info) {
    if (SDL_GetVideoSurface() == nullptr) {
        return false;
    }
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

// The atoms of the window manager's UTF-8 window names.
struct NameAtoms {
    Atom netWmName;
    Atom utf8String;
};

// Whether the window's title, read as UTF-8, is exactly title: the window manager's UTF-8 name
// when it has one, otherwise WM_NAME converted from whatever encoding it is in.
bool hasTitle(Display* display, Window window, const NameAtoms& atoms, const char* title) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, atoms.netWmName, 0, 1024, False, atoms.utf8String,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && type == atoms.utf8String && format == 8) {
        bool same = std::strlen(title) == count && std::memcmp(data, title, count) == 0;
        XFree(data);
        return same;
    }
    if (data != nullptr) {
        XFree(data);
    }
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || property.value == nullptr) {
        return false;
    }
    char** list = nullptr;
    int items = 0;
    bool same = false;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &items) >= Success &&
        list != nullptr && items > 0) {
        same = std::strcmp(list[0], title) == 0;
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    XFree(property.value);
    return same;
}

// Searches the window and its descendants down to depth for one with the title.
Window findNamed(Display* display, Window window, const NameAtoms& atoms, const char* title,
                 int depth) {
    if (hasTitle(display, window, atoms, title)) {
        return window;
    }
    if (depth == 0) {
        return 0;
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        found = findNamed(display, children[i], atoms, title, depth - 1);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Windows of other programs may vanish while we look at them; their errors are not fatal.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Looks a top-level window up by title (they sit below the root, possibly inside a window
// manager's frame) and, when asked, activates it. Runs with X errors ignored.
bool withNamedWindow(const char* title, bool activate) {
    SDL_SysWMinfo info;
    if (title == nullptr || !x11Info(info)) {
        return false;
    }
    info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignoreXError);
    Window root = DefaultRootWindow(display);
    NameAtoms atoms = {XInternAtom(display, "_NET_WM_NAME", False),
                       XInternAtom(display, "UTF8_STRING", False)};
    Window window = findNamed(display, root, atoms, title, 2);
    if (window != 0 && activate) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // a request from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XMapRaised(display, window);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    info.info.x11.unlock_func();
    return window != 0;
}

// The desktop size SDL reported while no video mode was set.
int gDesktopWidth = -1;
int gDesktopHeight = -1;

// Full path of an executable found along PATH; empty when there is none.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        std::string dir = list.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

void reportErrno(int fd) {
    int error = errno;
    ssize_t written = write(fd, &error, sizeof error);
    (void)written;
}

// Copies everything from in to out in pieces of 4096 bytes; false on any read or write error.
bool copyData(int in, int out) {
    char buffer[4096];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (!Platform::writeAll(out, buffer, static_cast<std::size_t>(n))) {
            return false;
        }
    }
}

// Writes one byte in every page of the block so that the memory is really obtained.
void touchPages(void* block, std::size_t size) {
    long page = sysconf(_SC_PAGESIZE);
    std::size_t step = page > 0 ? static_cast<std::size_t>(page) : 4096;
    volatile char* bytes = static_cast<volatile char*>(block);
    for (std::size_t i = 0; i < size; i += step) {
        bytes[i] = 1;
    }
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
    return withNamedWindow(title, false);
}

bool Platform::activateWindow(const char* title) {
    return withNamedWindow(title, true);
}

void Platform::screenSize(int& width, int& height) {
    SDL_SysWMinfo wm;
    if (x11Info(wm)) {
        wm.info.x11.lock_func();
        Display* display = wm.info.x11.display;
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
        wm.info.x11.unlock_func();
        return;
    }
    // Once a mode is set SDL reports the mode's size; the desktop's was noted before.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (SDL_GetVideoSurface() == nullptr && info != nullptr) {
        gDesktopWidth = info->current_w;
        gDesktopHeight = info->current_h;
    }
    if (gDesktopWidth >= 0 && SDL_GetVideoSurface() != nullptr) {
        width = gDesktopWidth;
        height = gDesktopHeight;
        return;
    }
    width = info ? info->current_w : 0;
    height = info ? info->current_h : 0;
}

bool Platform::openBrowser(const char* text) {
    // xdg-open has no "--" separator, so a text that it would read as an option is refused.
    if (text == nullptr || text[0] == '\0' || text[0] == '-') {
        return false;
    }
    std::string program = findOnPath("xdg-open");
    if (program.empty()) {
        return false;
    }
    char name[] = "xdg-open";
    char* argv[] = {name, const_cast<char*>(text), nullptr};
    // The launcher is started from a short-lived intermediate child, so it is adopted by the
    // system and never becomes our zombie. The pipe reports a failed exec; it closes on
    // success. Between fork and exec only async-signal-safe calls are made.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t launcher = fork();
        if (launcher != 0) {
            if (launcher < 0) {
                reportErrno(report[1]);
            }
            _exit(0);
        }
        setsid();
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Nothing of the game's (files, sockets, the audio device) goes to the browser.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(program.c_str(), argv, environ);
        reportErrno(report[1]);
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t n;
    do {
        n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return n == 0;
}

bool Platform::writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Platform::copyFile(const char* source, const char* destination) {
    // Copying onto a symbolic link writes the file it points to, as writing through it would.
    std::string target = destination;
    struct stat info;
    if (lstat(destination, &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(destination, nullptr);
        if (resolved != nullptr) {
            target = resolved;
            std::free(resolved);
        }
    }
    bool exists = stat(target.c_str(), &info) == 0;
    if (exists && (!S_ISREG(info.st_mode) || access(target.c_str(), W_OK) != 0)) {
        return false;
    }
    // Only a regular file is copied: the source is opened without waiting (a FIFO would
    // hold the program in open()) and a FIFO or a device (/dev/zero never ends) is refused.
    int in = open(source, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat sourceInfo;
    if (fstat(in, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        close(in);
        return false;
    }
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    static unsigned int counter = 0;
    std::string temp;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = dir + ".qmd-copy-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0 && errno != EEXIST) {
            break;
        }
    }
    if (out < 0) {
        close(in);
        return false;
    }
    if (exists) {
        // The replaced file keeps its owner (where allowed) and permissions.
        if (fchown(out, info.st_uid, info.st_gid) != 0) {
            // Not ours to give away: the copy stays ours.
        }
        fchmod(out, info.st_mode & 07777);
    }
    bool copied = copyData(in, out) && fsync(out) == 0;
    copied = close(out) == 0 && copied;
    close(in);
    if (copied) {
        copied = rename(temp.c_str(), target.c_str()) == 0;
    }
    if (!copied) {
        unlink(temp.c_str());
    }
    return copied;
}

bool Platform::checkMemory(uint32_t kilobytes) {
    if (kilobytes >= kMemoryLimitKb) {
        return false;
    }
    constexpr std::size_t kBlockSize = 1048576;
    std::size_t bytes = static_cast<std::size_t>(kilobytes) * 1024;
    std::size_t count = bytes / kBlockSize;
    void** blocks = static_cast<void**>(std::calloc(count + 1, sizeof(void*)));
    if (blocks == nullptr) {
        return false;
    }
    bool enough = true;
    for (std::size_t i = 0; i < count && enough; ++i) {
        blocks[i] = std::malloc(kBlockSize);
        enough = blocks[i] != nullptr;
        if (enough) {
            touchPages(blocks[i], kBlockSize);
        }
    }
    if (enough) {
        std::size_t rest = bytes - count * kBlockSize;
        blocks[count] = std::malloc(rest);
        enough = blocks[count] != nullptr;
        if (enough) {
            touchPages(blocks[count], rest);
        }
    }
    for (std::size_t i = 0; i <= count; ++i) {
        std::free(blocks[i]);
    }
    std::free(blocks);
    return enough;
}
