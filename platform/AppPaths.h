#pragma once

#include <cstddef>

// The application directory and the two path builders on top of it. Built paths go into
// 256-byte buffers; a path that does not fit is refused (the buffer is left empty and the
// builder returns false), so callers fail as they would for a missing file.
constexpr std::size_t kPathSize = 256;

extern char gAppDir[kPathSize];

// Sets gAppDir; false (and gAppDir unchanged) when the directory does not fit.
bool setAppDir(const char* dir);
// gAppDir "/sc/" name
bool makeScriptPath(char (&out)[kPathSize], const char* name);
// gAppDir "/" name
bool makeDataPath(char (&out)[kPathSize], const char* name);
// A path as messages show it: relative to gAppDir when it lies below it (path starts with
// gAppDir and a separator), else path itself. Points into path.
const char* shownPath(const char* path);
