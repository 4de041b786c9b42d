#pragma once

#include <cstddef>
#include <string>

// Reads the data files a game keeps for its player (saves and other files read through the
// xml library, difference files, sprite sheets, input replays) without trusting what sits at
// the path. The file is opened without waiting (O_NONBLOCK), so a FIFO never holds the program
// in open() (and a signal's normal handling is never stuck there), then checked on the opened
// descriptor: only a regular file is read, and only when it holds at most kMaxSize bytes. A
// FIFO, a device such as /dev/zero (also behind a symbolic link), a directory or a socket is
// refused at once, as is a larger file (also a sparse one) or one that grows past the cap
// while it is read.
class DataFileReader {
  public:
    static constexpr std::size_t kMaxSize = 16 * 1024 * 1024;

    enum class Status { kOk, kCannotOpen, kNotRegular, kTooLarge, kCannotRead, kNoMemory };

    // Reads the whole file at path into out (its contents are replaced; cleared on failure).
    // Never throws.
    Status read(const char* path, std::string& out);
    // Opens and checks the file at path without reading it: kOk for a regular file of at most
    // kMaxSize bytes.
    Status check(const char* path);

    Status status() const { return mStatus; }
    // Whether the last read or check found a file that exists but was refused or could not be
    // read: the failures worth a message (a file that cannot be opened usually just is not
    // there yet).
    bool refused() const;
    // Why the last read or check failed: "not a regular file", "larger than 16 MiB", "not
    // enough memory", or the system's text for a file that cannot be opened or read ("No such
    // file or directory"); "" after a success. The text stays valid until the next call.
    const char* why() const;

    // Writes "quelmarind: cannot load PATH: WHY" (one line) to standard error.
    static void report(const char* path, const char* why);

  private:
    // Opens path and checks it; the descriptor, or -1 with mStatus set.
    int openChecked(const char* path);
    Status fail(Status status, int error);

    Status mStatus = Status::kOk;
    int mError = 0;
};
