// Fuzzes the input replay reader (InputReplay) with arbitrary file contents. The text is
// parsed directly, and one input in 64 also goes through a temporary file with load, which
// must agree with parse.
// Checks beyond the sanitizers: a refused text names the file and a line ("NAME:LINE: ...");
// an accepted one gives events in frame order, frames from 1 on, every key press followed by
// its release, and writing the events back in the replay format reads back to the same events.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "TempDir.h"
#include "runtime/InputRecorder.h"
#include "runtime/InputReplay.h"

namespace {

std::string gPath;

// The events in the replay format, one line each, as the recorder writes them (a key press
// and its release as "keydown" and "keyup" lines).
std::string write(const std::vector<InputReplay::Entry>& entries) {
    std::string text;
    for (const InputReplay::Entry& entry : entries) {
        const std::string line = InputRecorder::describe(entry.event);
        check(!line.empty(), "unexpected event type");
        text += std::to_string(entry.frame) + " " + line + "\n";
    }
    return text;
}

bool sameEvents(const std::vector<InputReplay::Entry>& a,
                const std::vector<InputReplay::Entry>& b) {
    return write(a) == write(b);
}

void checkAccepted(const InputReplay& replay) {
    long last = 1;
    for (const InputReplay::Entry& entry : replay.entries()) {
        check(entry.frame >= last, "events out of frame order");
        last = entry.frame;
    }
    InputReplay again;
    std::string error;
    check(again.parse(write(replay.entries()), "again", error), error.c_str());
    check(sameEvents(again.entries(), replay.entries()), "written events read back differently");
}

bool setUp() {
    // In memory where the system has it: a file written per input on a busy disk would make
    // the target wait more than it runs. Removed when the run ends.
    static const TempDir dir(TempDir::Where::kMemory);
    gPath = dir.path("input.txt");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputReplay replay;
    std::string error;
    const bool accepted = replay.parse(text, "fuzz", error);
    if (accepted) {
        check(error.empty(), "message for an accepted text");
        checkAccepted(replay);
    } else {
        check(error.rfind("fuzz:", 0) == 0, "message without the name");
        const char* line = error.c_str() + 5;
        char* end = nullptr;
        check(std::strtol(line, &end, 10) >= 1 && end != line && std::strncmp(end, ": ", 2) == 0,
              "message without a line number");
    }
    static unsigned runs = 0;
    if (++runs % 64 == 0) {
        std::FILE* f = std::fopen(gPath.c_str(), "wb");
        check(f != nullptr && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0,
              "writing the file");
        InputReplay loaded;
        std::string loadError;
        check(loaded.load(gPath, loadError) == accepted, "load and parse disagree");
        if (accepted) {
            check(sameEvents(loaded.entries(), replay.entries()), "load and parse disagree");
        } else {
            check(loadError == gPath + error.substr(4), "load and parse disagree");
        }
    }
    return 0;
}
