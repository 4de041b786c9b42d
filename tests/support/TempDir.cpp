/*
 * Creates a unique directory with mkdtemp, in /dev/shm or the system temporary directory, and
 * deletes it with its contents on destruction.
 */
#include "TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

TempDir::TempDir(Where where) {
    // /dev/shm is used only when kMemory is asked for and it is writable; otherwise the system
    // temporary directory is used.
    const std::string parent = where == Where::kMemory && access("/dev/shm", W_OK) == 0
                                   ? std::string("/dev/shm")
                                   : std::filesystem::temp_directory_path().string();
    std::string pattern = parent + "/qmd-test-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer in place, so the pattern becomes the path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a leftover directory is harmless; the run goes on
    std::filesystem::remove_all(mPath, ignored);
}
