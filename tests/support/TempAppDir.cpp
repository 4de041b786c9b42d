/*
 * Makes a temporary directory the application directory through setAppDir and restores the
 * previous gAppDir on destruction, with helpers that write files and PNG pictures below it.
 */
#include "TempAppDir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/AppPaths.h"
#include "sprites/PngWriter.h"

// If setAppDir fails and the constructor throws, the members already built are still destroyed, so
// the directory is removed.
TempAppDir::TempAppDir(TempDir::Where where) : mDir(where), mSavedAppDir(gAppDir) {
    if (!setAppDir(mDir.path().c_str())) {
        throw std::runtime_error("cannot use " + mDir.path() + " as the application directory");
    }
}

TempAppDir::~TempAppDir() {
    // Runs before mDir is destroyed, so the application directory is switched back before its
    // files go.
    setAppDir(mSavedAppDir.c_str());
}

void TempAppDir::write(const std::string& relative, const std::string& data) const {
    const std::filesystem::path file = path(relative);
    // "img/a/b.png" first creates img/a.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
}

void TempAppDir::writePicture(const std::string& relative, SDL_Surface* picture) const {
    write(relative, PngWriter::encode(picture));
}
