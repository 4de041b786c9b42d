#pragma once

#include <string>

// A fresh directory of its own in the system's temporary directory for one test, removed with
// everything in it when the object goes. Throws std::runtime_error when it cannot be made.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    // A path below the directory.
    std::string path(const std::string& relative) const { return mPath + "/" + relative; }

  private:
    std::string mPath;
};
