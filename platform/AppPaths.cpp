#include "platform/AppPaths.h"

#include <cstdio>
#include <cstring>

char gAppDir[kPathSize] = "";

namespace {
bool fits(char (&out)[kPathSize], int written) {
    if (written < 0 || static_cast<std::size_t>(written) >= kPathSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}
}  // namespace

bool setAppDir(const char* dir) {
    std::size_t len = std::strlen(dir);
    if (len >= kPathSize) {
        return false;
    }
    std::memcpy(gAppDir, dir, len + 1);
    return true;
}

bool makeScriptPath(char (&out)[kPathSize], const char* name) {
    return fits(out, std::snprintf(out, kPathSize, "%s%c%s%c%s", gAppDir, '/', "sc", '/', name));
}

bool makeDataPath(char (&out)[kPathSize], const char* name) {
    return fits(out, std::snprintf(out, kPathSize, "%s%c%s", gAppDir, '/', name));
}

const char* shownPath(const char* path) {
    std::size_t len = std::strlen(gAppDir);
    while (len != 0 && gAppDir[len - 1] == '/') {
        --len;
    }
    if (len == 0 || std::strncmp(path, gAppDir, len) != 0 || path[len] != '/') {
        return path;
    }
    const char* rest = path + len;
    while (*rest == '/') {
        ++rest;
    }
    return *rest != '\0' ? rest : path;
}
