#pragma once

#include <cstddef>
#include <string>

// Warnings about mistakes of a game that the engine works around without stopping it: a sprite
// or action name that no sheet defines, a picture or font file that does not load. Each is one
// line on standard error, "quelmarind: warning: TEXT", written the first time that text is
// warned: a mistake a game repeats in every frame is reported once.
class Warnings {
  public:
    // Distinct texts kept; beyond them one last line says that further warnings are not shown.
    static constexpr std::size_t kMaxTexts = 1000;

    // Writes the warning unless the same text was warned before; true when it was written.
    static bool once(const std::string& text);
    // Forgets every text warned so far, so that each is written again.
    static void reset();

    // Why the file at path cannot be opened for reading (the system's text, such as "No such
    // file or directory" or "Is a directory"), or null when it opens.
    static const char* openError(const char* path);
};
