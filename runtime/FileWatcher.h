#pragma once

#include <sys/types.h>

#include <map>
#include <string>

// Notices when any file below a game directory changes (created, removed, rewritten, renamed),
// for the author's edit-and-see loop (--watch). The save directory conf/ is left out: the game
// writes there itself. Looks by scanning the tree, at most every kInterval milliseconds of the
// engine clock; a game directory holds few files.
class FileWatcher {
  public:
    static constexpr unsigned kInterval = 100;

    // Watches directory (the game's); the first look remembers what is there now.
    explicit FileWatcher(std::string directory);

    // Whether something changed since the last call that said so (or since construction).
    // now is the engine clock; between looks the answer is false.
    bool changed(unsigned now);

  private:
    struct Stamp {
        off_t size;
        long long modified;  // nanoseconds
        ino_t inode;
        bool operator!=(const Stamp& other) const {
            return size != other.size || modified != other.modified || inode != other.inode;
        }
    };
    using Snapshot = std::map<std::string, Stamp>;

    void scan(const std::string& directory, int depth, Snapshot& into) const;

    std::string mDirectory;
    Snapshot mLast;
    unsigned mLastLook = 0;
    bool mLooked = false;
};
