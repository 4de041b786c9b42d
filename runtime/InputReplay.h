#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// Input replayed from a file, one event per line:
//   <frame> down|up <x> <y> [button] | move <x> <y> | tap <x> <y> | key <keysym> [unicode] | quit
// The events of frame f enter SDL's queue at the top of frame f, in file order.
class InputReplay {
  public:
    // Reads and checks the whole file; false with "FILE:LINE: reason" in error.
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
