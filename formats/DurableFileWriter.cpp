/*
 * Carries out the temporary-file, fsync, rename and directory-fsync sequence. writeFile does the
 * work, and write adds the null check and turns std::bad_alloc into a report. createTemporary
 * names the temporary file and creates it exclusively. makeDirectory and syncDirectory handle a
 * save directory that does not exist yet. report prints the one-line message and returns false, so
 * callers can return its result directly. failing consults the test hook before each guarded step.
 */
#include "formats/DurableFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/Platform.h"

namespace {

bool failing(DurableFileWriter::Step step) {
    // A failure forced by the hook sets errno to EIO, so the callers' error paths treat it like a
    // real system-call failure.
    if (DurableFileWriter::sFailStep != nullptr && DurableFileWriter::sFailStep(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

// The directory part of path without trailing slashes ("." for a bare name, "/" for the root).
std::string directoryOf(const std::string& path) {
    // For example, "a//b" gives "a", "/x" gives "/" and "x" gives ".".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/') {
        --end;
    }
    return end == 0 ? "/" : path.substr(0, end);
}

std::string withoutTrailingSlashes(std::string path) {
    // A lone "/" is kept. The result is compared with directoryOf's form of the target's
    // directory.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool syncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = !failing(DurableFileWriter::Step::kDirectorySync) && fsync(fd) == 0;
    // errno is saved across close, so the caller sees the fsync or hook error rather than close's.
    const int error = errno;
    close(fd);
    errno = error;
    return synced;
}

// Creates the temporary file beside path; its descriptor, or -1 (errno set).
int createTemporary(const std::string& path, std::string& temp) {
    // The process id and a per-process counter keep the names apart; for example,
    // "/saves/game.xml" first tries "/saves/.game.xml.tmp-PID-0". O_EXCL makes a clash fail with
    // EEXIST, which moves on to the next counter value, for up to 100 attempts.
    static unsigned int counter = 0;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix + "." + name + ".tmp-" + std::to_string(getpid()) + "-" +
               std::to_string(counter++);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Any error other than EEXIST is returned at once, such as ENOENT for a missing directory,
        // which writeFile acts on.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool report(const char* path, const char* what, int error) {
    std::fprintf(stderr, "quelmarind: cannot save %s: %s%s\n", path, std::strerror(error), what);
    return false;
}

// Makes directory, and with parents its missing parents first, each flushed into its parent.
bool makeDirectory(const std::string& directory, mode_t mode, bool parents) {
    if (parents) {
        const std::string parent = directoryOf(directory);
        struct stat info;
        // The parent is only made when stat finds it absent. The recursion ends at "." or "/",
        // whose directoryOf is itself.
        if (parent != directory && stat(parent.c_str(), &info) != 0 &&
            !makeDirectory(parent, mode, true)) {
            return false;
        }
    }
    if (mkdir(directory.c_str(), mode) != 0 && errno != EEXIST) {
        return false;
    }
    // The new entry is flushed into its parent; the result of that flush does not affect the
    // return value.
    syncDirectory(directoryOf(directory));
    return true;
}

bool writeFile(const char* path, std::string_view data, const char* creatableDirectory,
               bool privateDirectory) {
    const std::string target = path;
    const std::string directory = directoryOf(target);
    std::string temp;
    int fd = createTemporary(target, temp);
    // The directory is only created when the first attempt fails with ENOENT and the target's
    // directory equals creatableDirectory with its trailing slashes removed.
    if (fd < 0 && errno == ENOENT && creatableDirectory != nullptr &&
        directory == withoutTrailingSlashes(creatableDirectory)) {
        // The save directory of a game that has none yet: made here, with its entry flushed.
        if (!makeDirectory(directory, privateDirectory ? 0700 : 0755, privateDirectory)) {
            return report(path, " (creating its directory)", errno);
        }
        fd = createTemporary(target, temp);
    }
    if (fd < 0) {
        return report(path, "", errno);
    }
    // The new file keeps the permissions of the one it replaces.
    struct stat info;
    // lstat does not follow a symbolic link at path, so only a regular file there passes its
    // permission bits on.
    if (lstat(path, &info) == 0 && S_ISREG(info.st_mode)) {
        fchmod(fd, info.st_mode & 07777);
    }
    // Written, flushed and closed, then renamed into place; on any failure the temporary
    // file goes and the old file stays.
    const char* step = "";
    bool done = !failing(DurableFileWriter::Step::kWrite) &&
                Platform::writeAll(fd, data.data(), data.size());
    if (done) {
        step = " (flushing it to the disk)";
        done = !failing(DurableFileWriter::Step::kFileSync) && fsync(fd) == 0;
    }
    // errno is captured right after the write or fsync. A close failure replaces it only when
    // every step before close succeeded.
    int error = errno;
    if (close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done) {
        step = " (renaming it into place)";
        done = !failing(DurableFileWriter::Step::kRename) && rename(temp.c_str(), path) == 0;
        error = errno;
    }
    if (!done) {
        // Any failure before the rename completes removes the temporary file, and the old file
        // stays.
        unlink(temp.c_str());
        return report(path, step, error);
    }
    // The new file is already in place here, but a failed directory flush is still reported and
    // returns false.
    if (!syncDirectory(directory)) {
        return report(path, " (flushing its directory to the disk)", errno);
    }
    return true;
}

}  // namespace

bool DurableFileWriter::write(const char* path, std::string_view data,
                              const char* creatableDirectory, bool privateDirectory) {
    if (path == nullptr) {
        return false;
    }
    try {
        return writeFile(path, data, creatableDirectory, privateDirectory);
    } catch (const std::bad_alloc&) {
        return report(path, "", ENOMEM);
    }
}
