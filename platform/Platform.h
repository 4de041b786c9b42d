#pragma once

#include <cstdint>
#include <string>

// Stands in for the handheld's system services: the program's directory, the program
// window, the browser, screen metrics, the file copy and the memory check.
class Platform {
  public:
    // Directory of the running executable (no trailing slash); empty if unknown.
    static std::string programDirectory();

    // The window SDL created for the video mode.
    static void minimiseWindow();
    static void restoreWindow();  // restore, raise and focus (X11 only)
    static void setWindowCaption(const char* utf8);
    // True when a top-level window with this exact title exists (X11 only).
    static bool findWindow(const char* title);
    // Finds a top-level window with this exact title and asks the window manager to activate
    // it and bring it to the front; false when there is no such window (always off X11).
    static bool activateWindow(const char* title);

    // The desktop size: on X11 the screen's, elsewhere what SDL reported before the first
    // video mode was set.
    static void screenSize(int& width, int& height);

    // Starts the desktop's browser launcher (xdg-open) on text as its one argument, never
    // through a shell, and does not wait for it; the launcher is not left as a zombie and
    // no signal handling of the process is changed. False when it could not be started, for
    // an empty text, or for a text that xdg-open would read as an option.
    static bool openBrowser(const char* text);

    // Copies source to destination byte for byte. The copy is written to a temporary file
    // beside the destination and renamed over it, so a failed copy (missing or unreadable
    // source, a source that is not a regular file (opened without waiting, so a FIFO never
    // blocks), read or write error, unwritable destination, a destination that is a directory
    // or another non-regular file) returns false and leaves the destination untouched.
    static bool copyFile(const char* source, const char* destination);
    // Writes all size bytes to the descriptor, going on after interrupted or partial writes;
    // false on an error (errno set).
    static bool writeAll(int fd, const char* data, std::size_t size);

    static constexpr uint32_t kMemoryLimitKb = 2097152;
    // Whether kilobytes of memory can be obtained right now: allocates it in 1 MiB blocks
    // plus the rest, writes every page, and gives it all back. Requests of kMemoryLimitKb
    // or more are refused. 0 asks the allocator for a zero-byte block.
    static bool checkMemory(uint32_t kilobytes);
};
