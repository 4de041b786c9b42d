/*
 * Opens a path, checks the opened descriptor with fstat, and then either closes it (check) or
 * reads it in 64 KiB blocks into a string (read). openChecked does the opening and checking for
 * both, and it resets the status first, so each call reports only its own outcome. fail records a
 * Status together with an errno value. why() later turns that pair into text, using strerror only
 * for open and read errors. refused() separates a file that cannot be opened from the failures
 * worth a message.
 */
#include "formats/DataFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

// why() hard-codes "16 MiB", so this assertion stops kMaxSize from changing while that text stays
// the same.
static_assert(DataFileReader::kMaxSize == 16u * 1024 * 1024, "the refusal text names the cap");

DataFileReader::Status DataFileReader::fail(Status status, int error) {
    mStatus = status;
    mError = error;
    return status;
}

int DataFileReader::openChecked(const char* path) {
    // The reset is needed because fail only ever sets mStatus, and the checks below test it
    // against kOk.
    mStatus = Status::kOk;
    mError = 0;
    if (path == nullptr) {
        fail(Status::kCannotOpen, ENOENT);
        return -1;
    }
    int fd;
    do {
        // open is retried for as long as a signal interrupts it with EINTR.
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(Status::kCannotOpen, errno);
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        fail(Status::kCannotRead, errno);
    } else if (!S_ISREG(info.st_mode)) {
        fail(Status::kNotRegular, 0);
    } else if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > kMaxSize) {
        fail(Status::kTooLarge, 0);
    }
    if (mStatus != Status::kOk) {
        close(fd);
        return -1;
    }
    return fd;
}

DataFileReader::Status DataFileReader::check(const char* path) {
    const int fd = openChecked(path);
    if (fd >= 0) {
        close(fd);
    }
    return mStatus;
}

DataFileReader::Status DataFileReader::read(const char* path, std::string& out) {
    out.clear();
    const int fd = openChecked(path);
    if (fd < 0) {
        return mStatus;
    }
    try {
        // A file that grows past the cap while it is read is refused as well.
        char block[65536];
        // A read error other than EINTR sets the status, and this condition then ends the loop;
        // EINTR just retries.
        while (mStatus == Status::kOk) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0) {
                if (errno != EINTR) {
                    fail(Status::kCannotRead, errno);
                }
                continue;
            }
            if (got == 0) {
                break;
            }
            // The check comes before the append, so out never passes kMaxSize. For example, with
            // out at 16 MiB minus 100 bytes, a full 65536-byte block is refused.
            if (out.size() + static_cast<std::size_t>(got) > kMaxSize) {
                fail(Status::kTooLarge, 0);
                break;
            }
            out.append(block, static_cast<std::size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        fail(Status::kNoMemory, 0);
    }
    close(fd);
    if (mStatus != Status::kOk) {
        // Swapping with an empty string releases the buffer rather than only clearing it.
        std::string().swap(out);
    }
    return mStatus;
}

bool DataFileReader::refused() const {
    return mStatus != Status::kOk && mStatus != Status::kCannotOpen;
}

const char* DataFileReader::why() const {
    switch (mStatus) {
        case Status::kOk:
            return "";
        case Status::kNotRegular:
            return "not a regular file";
        case Status::kTooLarge:
            return "larger than 16 MiB";
        case Status::kNoMemory:
            return "not enough memory";
        case Status::kCannotOpen:
        case Status::kCannotRead:
            break;
    }
    // Only kCannotOpen and kCannotRead reach this line, with the errno value saved by fail.
    return std::strerror(mError);
}

void DataFileReader::report(const char* path, const char* why) {
    std::fprintf(stderr, "quelmarind: cannot load %s: %s\n", path, why);
}
