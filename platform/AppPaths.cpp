/*
 * Builds file paths below the application directory and decides where the game's conf/ directory
 * lies. setAppDir stores gAppDir and clears any earlier save choice, so chooseSaveDir must run
 * after it to fill gSaveDir; until then makeDataPath leaves conf/ names in gAppDir. Every builder
 * writes into a kPathSize buffer through fits, which empties the buffer when the text was cut
 * short. shownPath strips the gAppDir prefix for messages.
 */
#include "platform/AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

char gAppDir[kPathSize] = "";
char gSaveDir[kPathSize] = "";
bool gSaveDirIsPrivate = false;

namespace {
// snprintf returns the length it wanted to write, so 255 still fits with the terminator while 256
// was cut; a negative value is an output error, and both failures clear the partial text.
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
    gSaveDir[0] = '\0';
    gSaveDirIsPrivate = false;
    return true;
}

bool makeScriptPath(char (&out)[kPathSize], const char* name) {
    return fits(out, std::snprintf(out, kPathSize, "%s%c%s%c%s", gAppDir, '/', "sc", '/', name));
}

bool makeDataPath(char (&out)[kPathSize], const char* name) {
    // Only a whole "conf" component moves: with gSaveDir "/h/d", "conf/s1" becomes "/h/d/s1",
    // while "config" fails the name[4] test and stays in gAppDir.
    if (gSaveDir[0] != '\0' && std::strncmp(name, "conf", 4) == 0 &&
        (name[4] == '\0' || name[4] == '/')) {
        return fits(out, std::snprintf(out, kPathSize, "%s%s", gSaveDir, name + 4));
    }
    return fits(out, std::snprintf(out, kPathSize, "%s%c%s", gAppDir, '/', name));
}

std::string gameName(const char* dir) {
    std::string path = dir;
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    // Without a slash rfind gives npos, which plus one wraps to 0 and keeps the whole string;
    // "/opt/My Game/" yields "My Game", then "My_Game".
    std::string name = path.substr(path.rfind('/') + 1);
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) {
            c = '_';
        }
    }
    if (!name.empty() && name[0] == '.') {
        name[0] = '_';
    }
    return name.empty() ? "game" : name;
}

bool directoryWritable(const char* dir) {
    struct stat info;
    if (stat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || access(dir, W_OK) != 0) {
        return false;
    }
    // access() passes for root regardless of the mode bits, so root counts a directory as writable
    // only if one of its write bits is set.
    return geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool chooseSaveDir(bool appDirWritable, const char* dataHome, const char* home) {
    gSaveDir[0] = '\0';
    gSaveDirIsPrivate = false;
    if (appDirWritable) {
        return fits(gSaveDir, std::snprintf(gSaveDir, kPathSize, "%s%s", gAppDir, "/conf"));
    }
    // Named after the directory itself, also when gAppDir is "." or ends in "..".
    char resolved[PATH_MAX];
    // If realpath fails, the unresolved gAppDir is named instead.
    const std::string name = gameName(realpath(gAppDir, resolved) != nullptr ? resolved : gAppDir);
    int written = -1;
    if (dataHome != nullptr && dataHome[0] == '/') {
        written = std::snprintf(gSaveDir, kPathSize, "%s/quelmarind/%s", dataHome, name.c_str());
    } else if (home != nullptr && home[0] == '/') {
        written =
            std::snprintf(gSaveDir, kPathSize, "%s/.local/share/quelmarind/%s", home, name.c_str());
    }
    if (written < 0) {
        gSaveDir[0] = '\0';
        return false;
    }
    // The directory is private only when the whole path fit.
    gSaveDirIsPrivate = fits(gSaveDir, written);
    return gSaveDirIsPrivate;
}

bool chooseSaveDir() {
    return chooseSaveDir(directoryWritable(gAppDir), std::getenv("XDG_DATA_HOME"),
                         std::getenv("HOME"));
}

const char* shownPath(const char* path) {
    std::size_t len = std::strlen(gAppDir);
    while (len != 0 && gAppDir[len - 1] == '/') {
        --len;
    }
    // The separator test keeps "/a/bc" from counting as below "/a/b"; gAppDir "/g/" trims to "/g",
    // so "/g/sc/x" shows as "sc/x".
    if (len == 0 || std::strncmp(path, gAppDir, len) != 0 || path[len] != '/') {
        return path;
    }
    const char* rest = path + len;
    while (*rest == '/') {
        ++rest;
    }
    // A path that is gAppDir plus slashes leaves nothing, so it is shown whole.
    return *rest != '\0' ? rest : path;
}
