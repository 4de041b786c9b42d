/*
 * Writes each distinct warning text to standard error only once, tracked in a set that lasts for
 * the whole process. After kMaxTexts distinct texts, one closing notice is written and every later
 * warning is dropped until reset. openError returns the system's reason a path cannot be read,
 * including when it is a directory.
 */
#include "platform/Warnings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

namespace {

std::set<std::string>& warned() {
    static std::set<std::string> texts;
    return texts;
}

bool gSilenced = false;

}  // namespace

bool Warnings::once(const std::string& text) {
    std::set<std::string>& texts = warned();
    if (gSilenced || texts.count(text) != 0) {
        return false;
    }
    // The text that hits the limit is neither stored nor written; from then on gSilenced stops
    // every call before the lookup.
    if (texts.size() >= kMaxTexts) {
        gSilenced = true;
        std::fprintf(stderr,
                     "quelmarind: warning: too many warnings; further ones are not shown\n");
        return false;
    }
    try {
        texts.insert(text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::fprintf(stderr, "quelmarind: warning: %s\n", text.c_str());
    return true;
}

void Warnings::reset() {
    warned().clear();
    gSilenced = false;
}

const char* Warnings::openError(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return std::strerror(errno);
    }
    // A directory opens, but reads nothing.
    struct stat info;
    const bool directory = fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
    std::fclose(file);
    return directory ? std::strerror(EISDIR) : nullptr;
}
