/*
 * Makes a uniquely named directory under the system temporary directory and removes its whole tree
 * on destruction.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qmd-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside the buffer itself, so the pattern string becomes the
    // path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    mPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a leftover directory is harmless; the test goes on
    std::filesystem::remove_all(mPath, ignored);
}
