#pragma once

#include <string>

// A fresh directory of its own for one test, benchmark or fuzz run, removed with everything in
// it when the object goes. Throws std::runtime_error when it cannot be made.
class TempDir {
  public:
    // Where it is made: in the system's temporary directory, or in memory (/dev/shm) where
    // the system has that, for files written again for every input of a fuzz target.
    enum class Where { kSystem, kMemory };

    explicit TempDir(Where where = Where::kSystem);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return mPath; }
    // A path below the directory.
    std::string path(const std::string& relative) const { return mPath + "/" + relative; }

  private:
    std::string mPath;
};
