#pragma once

#include <SDL.h>

#include <string>

#include "TempDir.h"

// A temporary directory that is the application directory (gAppDir) while it lives; the one
// before comes back after. Throws std::runtime_error when it cannot be made or used.
class TempAppDir {
  public:
    explicit TempAppDir(TempDir::Where where = TempDir::Where::kSystem);
    ~TempAppDir();
    TempAppDir(const TempAppDir&) = delete;
    TempAppDir& operator=(const TempAppDir&) = delete;

    const std::string& dir() const { return mDir.path(); }
    std::string path(const std::string& relative) const { return mDir.path(relative); }
    // Writes the file, making its directories.
    void write(const std::string& relative, const std::string& data) const;
    // Writes the surface as a PNG file.
    void writePicture(const std::string& relative, SDL_Surface* picture) const;

  private:
    TempDir mDir;
    std::string mSavedAppDir;
};
