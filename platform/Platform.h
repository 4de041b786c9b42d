#pragma once

#include <cstdint>
#include <string>

// Stands in for the handheld's system services: the program's directory, the program
// window, the browser, screen metrics and the memory check.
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

    // Desktop size as SDL reports it before a video mode is set.
    static void screenSize(int& width, int& height);

    // Starts the desktop's browser on text (one argument, no shell); does not wait.
    // False when no browser launcher could be started.
    static bool openBrowser(const char* text);

    static constexpr uint32_t kMemoryLimitKb = 2097152;
    // Really obtains kilobytes of memory (touching every page) and gives it back.
    static bool checkMemory(uint32_t kilobytes);
};
