#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "formats/DataFileReader.h"

// Input replayed from a file, one event per line:
//   <frame> down|up <x> <y> [button] | move <x> <y> | tap <x> <y> |
//   key|keydown|keyup <keysym> [unicode [modifiers]] | quit
// ("key" is a press and a release; "keydown" and "keyup" one of them, as a recorded session has
// them; modifiers are SDL's KMOD_ bits.)
// The events of frame f enter SDL's queue at the top of frame f, in file order.
class InputReplay {
  public:
    // The largest input file read (the cap of every data file, DataFileReader).
    static constexpr std::size_t kMaxFileSize = DataFileReader::kMaxSize;

    // Reads and checks the whole file, which must be a regular file of at most kMaxFileSize
    // bytes; false with "FILE: reason" or "FILE:LINE: reason" in error.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Pushes the events of this frame into SDL's queue.
    void inject(long frame);

    struct Entry {
        long frame;
        SDL_Event event;
    };
    const std::vector<Entry>& entries() const { return mEntries; }

  private:
    std::vector<Entry> mEntries;
    std::size_t mNext = 0;
};
