/*
 * Keeps a snapshot of every file under the game directory, keyed by path, holding size,
 * modification time in nanoseconds and inode. The constructor takes the first snapshot. Each call
 * to changed, once the interval has passed, scans again, compares the two ordered maps entry by
 * entry and keeps the new one.
 */
#include "runtime/FileWatcher.h"

#include <dirent.h>
#include <sys/stat.h>

#include <utility>

namespace {

constexpr int kMaxDepth = 16;  // symbolic links to directories above cannot make it endless

}  // namespace

FileWatcher::FileWatcher(std::string directory) : mDirectory(std::move(directory)) {
    scan(mDirectory, 0, mLast);
}

bool FileWatcher::changed(unsigned now) {
    // Unsigned subtraction stays correct across clock wrap-around, and the first call always scans
    // because mLooked starts false.
    if (mLooked && now - mLastLook < kInterval) {
        return false;
    }
    mLooked = true;
    mLastLook = now;
    Snapshot current;
    scan(mDirectory, 0, current);
    bool different = current.size() != mLast.size();
    for (auto a = current.begin(), b = mLast.begin(); !different && a != current.end(); ++a, ++b) {
        different = a->first != b->first || a->second != b->second;
    }
    mLast = std::move(current);
    return different;
}

void FileWatcher::scan(const std::string& directory, int depth, Snapshot& into) const {
    DIR* dir = opendir(directory.c_str());
    // A directory that cannot be opened adds no entries, so its files count as removed at the next
    // comparison.
    if (dir == nullptr || depth > kMaxDepth) {
        if (dir != nullptr) {
            closedir(dir);
        }
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // conf is skipped only directly under the game directory; a conf further down is watched.
        if (name == "." || name == ".." || (depth == 0 && name == "conf")) {
            continue;
        }
        const std::string path = directory + "/" + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            scan(path, depth + 1, into);
        } else {
            into[path] = Stamp{
                info.st_size,
                static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec,
                info.st_ino};
        }
    }
    closedir(dir);
}
