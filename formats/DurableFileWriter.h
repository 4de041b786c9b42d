#pragma once

#include <cstddef>
#include <string_view>

// Replaces a file with new contents so that a crash or a power cut at any moment leaves
// either the old file or the whole new one at the path, never an empty or partial file:
//   1. the data goes to a temporary file in the same directory (".NAME.tmp-PID-N", created
//      exclusively, with the old file's permissions when there is one);
//   2. it is written in full, flushed to the disk (fsync) and closed;
//   3. it is renamed over the path (a symbolic link there is replaced, not followed);
//   4. the directory is flushed (fsync), so that the rename itself lasts.
// A failure in steps 1 to 3 removes the temporary file and leaves the old file as it was. A
// failure in step 4 leaves the new file in place, but it may not survive a power cut: it
// counts as a failure as well. Every failure writes one line to standard error,
// "quelmarind: cannot save PATH: REASON".
//
// The directory of the path is created when it is missing and is exactly creatableDirectory:
// the game's save directory, never another one. Only that last component is made (mode 0755),
// or, for a private one (a save directory in the player's data directory), every missing
// component of it, each with mode 0700.
class DurableFileWriter {
  public:
    // The steps a test may make fail (as the system call would, with EIO).
    enum class Step { kWrite, kFileSync, kRename, kDirectorySync };
    // For tests: when set, called before each step; a true result makes that step fail.
    static inline bool (*sFailStep)(Step step) = nullptr;

    // Writes data to path as above; true when the new file is in place and flushed.
    // creatableDirectory may be null (no directory is created).
    static bool write(const char* path, std::string_view data, const char* creatableDirectory,
                      bool privateDirectory = false);
};
