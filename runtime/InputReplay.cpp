/*
 * Reads a replay file into a list of SDL events tagged with frame numbers and feeds them to SDL's
 * queue frame by frame. load reads the file through DataFileReader and hands the text to parse.
 * parse checks every line, turns each into one or two events, and sorts them by frame. inject then
 * walks that sorted list with the cursor mNext and pushes every event whose frame has come. parse
 * stops at the first bad line and names it by its line number.
 */
#include "runtime/InputReplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "formats/DataFileReader.h"

namespace {

// Reads one word as a whole number in [low, high]. strtol with base 0 also takes hex and octal, so
// "0x10" and "020" both read as 16. Trailing text such as "12a", or overflow, makes it return
// false.
bool readLong(std::istringstream& in, long& out, long low, long high) {
    std::string word;
    if (!(in >> word)) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(word.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

SDL_Event mouseButton(Uint8 type, long x, long y, long button) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

SDL_Event keyEvent(Uint8 type, long sym, long unicode, long mod) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.unicode = static_cast<Uint16>(unicode);
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    return event;
}

}  // namespace

bool InputReplay::load(const std::string& path, std::string& error) {
    // Only a regular file of a sane size: a directory would read as an empty replay, a
    // device such as /dev/zero would never end, and a pipe could keep the program waiting.
    std::string text;
    DataFileReader reader;
    switch (reader.read(path.c_str(), text)) {
        case DataFileReader::Status::kOk:
            return parse(text, path, error);
        case DataFileReader::Status::kNotRegular:
            error = path + ": the input file is not a regular file";
            return false;
        case DataFileReader::Status::kTooLarge:
            error =
                path + ": the input file is larger than " + std::to_string(kMaxFileSize) + " bytes";
            return false;
        case DataFileReader::Status::kCannotOpen:
        case DataFileReader::Status::kCannotRead:
        case DataFileReader::Status::kNoMemory:
            break;
    }
    error = path + ": cannot read the input file";
    return false;
}

bool InputReplay::parse(const std::string& text, const std::string& name, std::string& error) {
    // The list and the cursor are reset, so a second parse replaces the list and replays from its
    // start.
    mEntries.clear();
    mNext = 0;
    std::istringstream lines(text);
    std::string line;
    long lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        // Everything from '#' on is dropped, so the recorder's header line, comment-only lines and
        // blank lines yield no first word and are skipped.
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // The frame word has already been taken from in, so it is re-read from a stream of its
        // own; frame 0 and negative frames are refused.
        std::istringstream frameWord(first);
        long frame;
        // Up to the largest value a long holds on every platform (it may have 32 bits).
        if (!readLong(frameWord, frame, 1, 2147483647L)) {
            return fail("bad frame number '" + first + "'");
        }
        std::string kind;
        if (!(in >> kind)) {
            return fail("missing event");
        }
        // These are the defaults for optional fields. A down or up without a button is the left
        // button, and tap reads no button, so it always uses the left one. A key line without
        // unicode or modifiers gets 0 for them.
        long x = 0, y = 0, button = SDL_BUTTON_LEFT, sym = 0, unicode = 0, mod = 0;
        if (kind == "down" || kind == "up" || kind == "move" || kind == "tap") {
            // Coordinates are limited to 0..65535 because the SDL mouse button and motion events
            // store them as Uint16.
            if (!readLong(in, x, 0, 65535) || !readLong(in, y, 0, 65535)) {
                return fail("bad or missing position");
            }
        }
        if (kind == "down" || kind == "up") {
            std::string rest;
            if (in >> rest) {
                std::istringstream b(rest);
                if (!readLong(b, button, 1, 255)) {
                    return fail("bad button '" + rest + "'");
                }
            }
            mEntries.push_back(
                {frame, mouseButton(kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y,
                                    button)});
        } else if (kind == "tap") {
            mEntries.push_back({frame, mouseButton(SDL_MOUSEBUTTONDOWN, x, y, button)});
            mEntries.push_back({frame, mouseButton(SDL_MOUSEBUTTONUP, x, y, button)});
        } else if (kind == "move") {
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.type = SDL_MOUSEMOTION;
            event.motion.x = static_cast<Uint16>(x);
            event.motion.y = static_cast<Uint16>(y);
            mEntries.push_back({frame, event});
        } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
            if (!readLong(in, sym, 0, SDLK_LAST - 1)) {
                return fail("bad or missing key number");
            }
            std::string rest;
            if (in >> rest) {
                std::istringstream u(rest);
                if (!readLong(u, unicode, 0, 65535)) {
                    return fail("bad unicode value '" + rest + "'");
                }
                if (in >> rest) {  // the modifier keys held (SDL 1.2 KMOD_ bits)
                    std::istringstream m(rest);
                    if (!readLong(m, mod, 0, 65535)) {
                        return fail("bad modifier value '" + rest + "'");
                    }
                }
            }
            if (kind != "keyup") {
                mEntries.push_back({frame, keyEvent(SDL_KEYDOWN, sym, unicode, mod)});
            }
            if (kind != "keydown") {
                mEntries.push_back({frame, keyEvent(SDL_KEYUP, sym, unicode, mod)});
            }
        } else if (kind == "quit") {
            SDL_Event event{};
            event.type = SDL_QUIT;
            mEntries.push_back({frame, event});
        } else {
            return fail("unknown event '" + kind + "'");
        }
        // A word left over fails the line, so "tap 1 2 3" is refused rather than read as a button.
        std::string extra;
        if (in >> extra) {
            return fail("unexpected '" + extra + "'");
        }
    }
    // stable_sort keeps file order among the entries of one frame, so lines may come in any frame
    // order. "5 move 1 1", "3 quit", "5 tap 2 2" replay as quit at 3, then move, press and release
    // at 5.
    std::stable_sort(mEntries.begin(), mEntries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return true;
}

void InputReplay::inject(long frame) {
    // SDL's queue holds 128 events: the events that find it full stay pending, in order, and
    // go first at the next frame.
    while (mNext < mEntries.size() && mEntries[mNext].frame <= frame) {
        if (SDL_PushEvent(&mEntries[mNext].event) != 0) {
            return;
        }
        ++mNext;
    }
}
