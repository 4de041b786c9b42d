// Recording a session's input (--record): the writer's lines, and a recorded session that
// replays to the same behaviour.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SdlEvents.h"
#include "TempDir.h"
#include "TestApp.h"
#include "runtime/InputRecorder.h"
#include "runtime/InputReplay.h"

namespace {

// A drag to (x, y): the left button held, with a relative move that the file leaves out.
SDL_Event motion(int x, int y) {
    // SDL_BUTTON(1) puts the left button into the motion's state mask, so the event is a drag, not
    // a hover, while xrel 3 is a field the written line must not carry.
    SDL_Event event = sdlMouseEvent(SDL_MOUSEMOTION, x, y);
    event.motion.state = SDL_BUTTON(1);
    event.motion.xrel = 3;
    return event;
}

// Zero-initialised, so every field but the type is 0; it is used for events that carry nothing the
// recorder writes (active, expose) and for quit, whose line has no fields.
SDL_Event plain(Uint8 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// Reads the whole file in binary mode in 4 KiB blocks; a file that cannot be opened yields an
// empty string, so a missing file shows up as a content mismatch in the caller's check.
std::string readAll(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        std::size_t got;
        // fread returns 0 at end of file or on a read error, and either ends the loop.
        while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
            text.append(block, got);
        }
        std::fclose(file);
    }
    return text;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Writes to the file until room bytes are used, then fills up like a disk: a short write of what
// still fits, then the failure of /dev/full (ENOSPC).
class FillingRecorder : public InputRecorder {
  public:
    // The /dev/full descriptor is opened once here and closed in the destructor; writes to it fail
    // with ENOSPC, which produces the "No space left on device" text the full-disk test expects
    // from the recorder.
    explicit FillingRecorder(std::size_t room)
        : mRoom(room), mFull(::open("/dev/full", O_WRONLY | O_CLOEXEC)) {}
    ~FillingRecorder() override { close(mFull); }

  protected:
    // Replaces the recorder's raw write: while room is left, at most room bytes go to the real
    // file, so a larger write is cut short; once room is 0, every write goes to /dev/full and
    // fails. Example: with room 20 and a 45-byte write, 20 bytes land and room drops to 0, so any
    // further write for the remaining 25 bytes gets ENOSPC.
    ssize_t writeSome(int fd, const char* data, std::size_t size) override {
        if (mRoom == 0) {
            return write(mFull, data, size);
        }
        const ssize_t wrote = write(fd, data, std::min(size, mRoom));
        // Only bytes actually written are subtracted, and a failed write (-1) leaves room as it
        // was; since wrote is at most room, room cannot wrap below zero.
        mRoom -= wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
        return wrote;
    }

  private:
    // Bytes the real file may still receive before writes start to fail.
    std::size_t mRoom;
    // Descriptor on /dev/full, or -1 if open failed.
    int mFull;
};

// The fields of an event that the event pump and the GUI read.
std::string fields(const SDL_Event& event) {
    // The type number plus the recorder's own description, so two events compare equal exactly
    // when they agree on everything describe() puts in a line.
    return std::to_string(event.type) + ":" + InputRecorder::describe(event);
}

}  // namespace

// Records a session frame by frame, then checks the exact text written and that the replay reader
// rebuilds the same events from it.
TEST(InputRecorder, LinesRoundTripThroughTheReplayReader) {
    struct Recorded {
        long frame;
        SDL_Event event;
    };
    const std::vector<Recorded> session = {
        {1, motion(5, 6)},
        {2, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, 10, 20, 1)},  // a tap
        {2, sdlMouseEvent(SDL_MOUSEBUTTONUP, 10, 20, 1)},
        {3, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, 30, 40, 1)},  // a drag over frames
        {3, motion(31, 41)},
        {4, motion(65535, 0)},
        {4, sdlMouseEvent(SDL_MOUSEBUTTONUP, 65535, 0, 1)},
        {5, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 1)},  // released elsewhere: no tap
        {5, sdlMouseEvent(SDL_MOUSEBUTTONUP, 9, 8, 1)},
        {6, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, 7, 8, 3)},  // another button: no tap either
        {6, sdlMouseEvent(SDL_MOUSEBUTTONUP, 7, 8, 3)},
        {7, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, 1, 1, 1)},  // released in the next frame
        {8, sdlMouseEvent(SDL_MOUSEBUTTONUP, 1, 1, 1)},
        {9, sdlKeyEvent(SDL_KEYDOWN, SDLK_a, 'A', KMOD_LSHIFT | KMOD_NUM)},  // held, with repeat
        {10, sdlKeyEvent(SDL_KEYDOWN, SDLK_a, 'A', KMOD_LSHIFT | KMOD_NUM)},
        {12, sdlKeyEvent(SDL_KEYUP, SDLK_a, 0)},
        {13, plain(SDL_ACTIVEEVENT)},  // not input: not written
        {13, plain(SDL_VIDEOEXPOSE)},
        {14, plain(SDL_QUIT)},
    };
    TempDir dir;
    const std::string path = dir.path("record.txt");
    {
        // The recorder lives in its own block so that its destructor has run before the file is
        // read back.
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.open(path, error)) << error;
        long frame = 0;
        for (const Recorded& r : session) {
            // endFrame is called only when the frame number changes, and not before the first
            // event, so each frame's events reach the recorder together, as they do in a running
            // program.
            if (r.frame != frame && frame != 0) {
                recorder.endFrame();
            }
            frame = r.frame;
            recorder.record(r.frame, r.event);
        }
        // Without endFrame: the object's end writes the rest.
    }
    const std::string text = readAll(path);
    // A button-1 down and up in the same frame at the same spot become one "tap" line (frame 2).
    // Every other pair keeps separate down and up lines: a different spot (frame 5) or a later
    // frame (frames 7 and 8). A button other than 1 is written as a trailing number (frame 6). The
    // active and expose events of frame 13 produce no line, and quit has no fields.
    EXPECT_EQ(text,
              "# quelmarind input record: replay with --input\n"
              "1 move 5 6\n"
              "2 tap 10 20\n"
              "3 down 30 40\n"
              "3 move 31 41\n"
              "4 move 65535 0\n"
              "4 up 65535 0\n"
              "5 down 7 8\n"
              "5 up 9 8\n"
              "6 down 7 8 3\n"
              "6 up 7 8 3\n"
              "7 down 1 1\n"
              "8 up 1 1\n"
              "9 keydown 97 65 4097\n"
              "10 keydown 97 65 4097\n"
              "12 keyup 97 0\n"
              "14 quit\n");
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.parse(text, "record.txt", error)) << error;
    std::vector<std::string> expected;
    // Expected entries come from the original events, skipping those describe() renders empty.
    // Because the tap line must match the separate down and up events of frame 2, the reader has
    // to expand a tap back into two events.
    for (const Recorded& r : session) {
        if (!InputRecorder::describe(r.event).empty()) {
            expected.push_back(std::to_string(r.frame) + " " + fields(r.event));
        }
    }
    std::vector<std::string> replayed;
    for (const InputReplay::Entry& e : replay.entries()) {
        replayed.push_back(std::to_string(e.frame) + " " + fields(e.event));
    }
    EXPECT_EQ(replayed, expected);
}

// keydown and keyup lines give one event each, while "key" gives a press and a release in the same
// frame, so three lines produce four entries.
TEST(InputRecorder, ReplayReaderTakesKeyPressesAndReleasesApart) {
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.parse("1 keydown 97 97 1\n2 keyup 97\n3 key 98 98\n", "in", error)) << error;
    ASSERT_EQ(replay.entries().size(), 4u);
    EXPECT_EQ(replay.entries()[0].event.type, SDL_KEYDOWN);
    EXPECT_EQ(replay.entries()[0].event.key.keysym.unicode, 97);
    // The optional fourth number is the raw modifier mask, so 1 reads back as KMOD_LSHIFT.
    EXPECT_EQ(replay.entries()[0].event.key.keysym.mod, KMOD_LSHIFT);
    EXPECT_EQ(replay.entries()[1].event.type, SDL_KEYUP);
    EXPECT_EQ(replay.entries()[1].frame, 2);
    // A keyup line without a character field leaves unicode at 0.
    EXPECT_EQ(replay.entries()[1].event.key.keysym.unicode, 0);
    EXPECT_EQ(replay.entries()[2].event.type, SDL_KEYDOWN);
    EXPECT_EQ(replay.entries()[3].event.type, SDL_KEYUP);
    // Parse errors are prefixed with the name given to parse() and the 1-based line number.
    EXPECT_FALSE(replay.parse("1 keyup\n", "in", error));
    EXPECT_EQ(error, "in:1: bad or missing key number");
    EXPECT_FALSE(replay.parse("1 key 97 97 x\n", "in", error));
    EXPECT_EQ(error, "in:1: bad modifier value 'x'");
}

// Runs a hand-written input file while recording, then replays that recording. The second run must
// give the same script output, an identical record file and a byte-identical screenshot.
TEST(InputRecorder, RecordedSessionReplaysToTheSameRun) {
    TestApp app;
    // Every callback prints what it got with the clock, and a marker follows the stylus, so
    // both the event trace and the screen show the session.
    app.writeScript("game.sc",
                    "S_Init(0x20)\n"
                    "S_SetVideoMode(240, 320, 16, 0)\n"
                    "init_gui()\n"
                    "top = Container()\n"
                    "top:setSize(240, 320)\n"
                    "top:setOpaque(true)\n"
                    "top:setBaseColor(0, 0, 80)\n"
                    "top:setActionEventId('top')\n"
                    "top:setFocusable(true)\n"
                    "top:addMouseListener(GetMouseListener())\n"
                    "top:addKeyListener(GetKeyListener())\n"
                    "SetTopContainer(top)\n"
                    "top:requestFocus()\n"
                    "marker = Container()\n"
                    "marker:setSize(6, 6)\n"
                    "marker:setOpaque(true)\n"
                    "marker:setBaseColor(250, 200, 0)\n"
                    "top:add(marker, 0, 0)\n"
                    "local function show(name, a, b, c, d)\n"
                    "  print(GetTickCount(), name, a, b, c, d)\n"
                    "end\n"
                    "local function follow(name)\n"
                    "  return function(id, button, x, y)\n"
                    "    show(name, id, button, x, y)\n"
                    "    marker:setPosition(x, y)\n"
                    "  end\n"
                    "end\n"
                    "OnMousePress = follow('press')\n"
                    "OnMouseRelease = follow('release')\n"
                    "OnMouseMove = follow('move')\n"
                    "OnMouseDragged = follow('drag')\n"
                    "function OnKeyAction(id, pressed, text, key)\n"
                    "  show('key', id, pressed, key)\n"
                    "  marker:setPosition(key, 100 + 20 * pressed)\n"
                    "end\n"
                    "function OnAction() end\n"
                    "function OnFocusAction() end\n");
    // Uses the shorthand "key" form, which the recording must spell out as separate keydown and
    // keyup lines.
    app.writeFile("a.txt",
                  "2 tap 10 20\n"
                  "3 down 50 60\n"
                  "4 move 55 70\n"
                  "5 move 70 90\n"
                  "5 up 70 90\n"
                  "6 down 100 100 3\n"
                  "7 up 100 100 3\n"
                  "8 move 120 130\n"
                  "9 key 97 97\n"
                  "11 down 5 5\n"
                  "11 up 5 5\n"
                  "12 key 13 13\n"
                  "20 quit\n");
    TestApp::Result first = app.run("--frames 40 --input " + app.path("a.txt") + " --record " +
                                    app.path("b.txt") + " --screenshot " + app.path("a.bmp"));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recorded = app.readFile("b.txt");
    // The recording uses the recorder's own form: "tap" stays a tap, "key" comes back as keydown
    // and keyup in frame 9, and the down/up pair at one spot in frame 11 is merged into a tap.
    EXPECT_TRUE(contains(recorded, "\n2 tap 10 20\n3 down 50 60\n4 move 55 70\n")) << recorded;
    EXPECT_TRUE(contains(recorded, "\n6 down 100 100 3\n7 up 100 100 3\n")) << recorded;
    EXPECT_TRUE(contains(recorded, "\n9 keydown 97 97\n9 keyup 97 97\n")) << recorded;
    EXPECT_TRUE(contains(recorded, "\n11 tap 5 5\n")) << recorded;
    EXPECT_TRUE(contains(recorded, "\n20 quit\n")) << recorded;
    // Each print line is tab-separated: tick count, callback name, source id "top", button or
    // pressed flag, then coordinates or key code; for the key callback, the fourth value is absent
    // and prints as nil.
    EXPECT_TRUE(contains(first.out, "release\ttop\t1\t70\t90")) << first.out;
    // The move in frame 4 comes while button 1 is still held from the down in frame 3, so the
    // script receives a drag rather than a move.
    EXPECT_TRUE(contains(first.out, "drag\ttop\t1\t55\t70")) << first.out;
    EXPECT_TRUE(contains(first.out, "key\ttop\t1\t97\tnil\n")) << first.out;
    EXPECT_TRUE(contains(first.out, "key\ttop\t0\t97\tnil\n")) << first.out;

    TestApp::Result second = app.run("--frames 40 --input " + app.path("b.txt") + " --record " +
                                     app.path("c.txt") + " --screenshot " + app.path("b.bmp"));
    ASSERT_EQ(second.status, 0) << second.err;
    // The output includes GetTickCount values, so equal output also means the clock advanced the
    // same way in both runs.
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(app.readFile("c.txt"), recorded);
    const std::string shot = app.readFile("a.bmp");
    // A BMP's file and info headers take 54 bytes, so a larger file also holds pixel data.
    ASSERT_GT(shot.size(), 54u);
    EXPECT_EQ(app.readFile("b.bmp"), shot);
}

// Every unusable record target, including an empty name, must end the run with status 2 and the
// usage text before the script prints anything.
TEST(InputRecorder, UnwritableRecordFileStopsBeforeAnythingRuns) {
    TestApp app;
    app.writeScript("game.sc", "print('game ran')\n");
    app.writeFile("kept.txt", "keep me\n");
    const std::string cases[] = {app.path("no-such-dir/record.txt"), app.path("sc"), "/dev/null",
                                 ""};
    for (const std::string& file : cases) {
        // The name is single-quoted so that the empty case still reaches the program as one empty
        // argument.
        TestApp::Result r = app.run("--record '" + file + "'");
        EXPECT_EQ(r.status, 2) << file;
        EXPECT_TRUE(
            contains(r.err, file.empty() ? "bad value for --record: empty file name" : file + ": "))
            << file << "\n"
            << r.err;
        EXPECT_TRUE(contains(r.err, "usage: quelmarind")) << file;
        EXPECT_FALSE(contains(r.out, "game ran")) << file;
    }
    // A bad replay file is refused before the record file is touched.
    TestApp::Result r =
        app.run("--input " + app.path("missing.txt") + " --record " + app.path("kept.txt"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(app.readFile("kept.txt"), "keep me\n");
}

TEST(InputRecorder, AFullDiskLeavesTheFramesWrittenWholeAndStopsTheRecorder) {
    // Frame f moves to (f, 10 f) and, every third frame, taps there too.
    const auto recordFrame = [](InputRecorder& recorder, long f) {
        recorder.record(f, motion(f, 10 * f));
        if (f % 3 == 0) {
            recorder.record(f, sdlMouseEvent(SDL_MOUSEBUTTONDOWN, f, 10 * f, 1));
            recorder.record(f, sdlMouseEvent(SDL_MOUSEBUTTONUP, f, 10 * f, 1));
        }
        return recorder.endFrame();
    };
    constexpr long kFrames = 30;
    TempDir dir;
    std::string error;
    // The size before frame 1 is 0, so frameEnds[f] is the file size after frame f and frameEnds[f
    // - 1] is what should remain if frame f fails.
    std::vector<std::size_t> frameEnds{0};  // the file's size after each frame
    {
        InputRecorder recorder;
        ASSERT_TRUE(recorder.open(dir.path("full.txt"), error)) << error;
        for (long f = 1; f <= kFrames; ++f) {
            ASSERT_TRUE(recordFrame(recorder, f));
            // Read after each endFrame returns, so the size counts every line of frame f.
            frameEnds.push_back(readAll(dir.path("full.txt")).size());
        }
    }
    const std::string full = readAll(dir.path("full.txt"));
    // Destroying the recorder after the last endFrame must add nothing to the file.
    ASSERT_EQ(full.size(), frameEnds.back());
    // Room for nothing, for part of the comment line, for exactly the first frame, for part of a
    // line, for the middle of a frame's lines.
    for (std::size_t room : {std::size_t{0}, std::size_t{20}, frameEnds[1], frameEnds[7] + 6,
                             (frameEnds[12] + frameEnds[11]) / 2}) {
        SCOPED_TRACE(room);
        const std::string path = dir.path("record.txt");
        FillingRecorder recorder(room);
        ASSERT_TRUE(recorder.open(path, error)) << error;
        long failedAt = 0;
        // Stops at the first frame whose endFrame reports failure.
        for (long f = 1; f <= kFrames && failedAt == 0; ++f) {
            if (!recordFrame(recorder, f)) {
                failedAt = f;
            }
        }
        ASSERT_NE(failedAt, 0);
        EXPECT_EQ(recorder.error(), "cannot write the record file: No space left on device");
        EXPECT_FALSE(recorder.isOpen());
        const std::string kept = readAll(path);
        // Only whole frames may remain: any bytes of the failing frame that a short write put on
        // disk must not stay in the file.
        EXPECT_EQ(kept, full.substr(0, frameEnds[failedAt - 1]));
        EXPECT_LE(kept.size(), room);
        // Nothing more is written.
        EXPECT_TRUE(recordFrame(recorder, failedAt + 1));
        EXPECT_EQ(readAll(path), kept);
        InputReplay replay;
        // The kept prefix must still be a valid replay file.
        EXPECT_TRUE(replay.parse(kept, "record.txt", error)) << error;
    }
}

// Sets a 600-byte file-size limit on the whole program. A write that crosses it must end the run
// with status 1 after the normal shut-down, leaving the record file cut at a line boundary.
TEST(InputRecorder, AWriteThatFailsEndsTheRunWithStatus1) {
    TestApp app;
    app.writeScript(
        "game.sc",
        "S_Init(0x20)\n"
        "S_SetVideoMode(240, 320, 16, 0)\n"
        "init_gui()\n"
        "top = Container()\n"
        "top:setSize(240, 320)\n"
        "top:addMouseListener(GetMouseListener())\n"
        "SetTopContainer(top)\n"
        "last = 0\n"
        "function OnMouseMove(id, button, x, y) last = x end\n"
        "function OnMousePress() end\n"
        "function OnMouseRelease() end\n"
        "function OnMouseDragged() end\n"
        "function exitGame() io.stderr:write('shut down after move ', last, '\\n') end\n");
    // Frame f moves the stylus to (f, 3 f); every fourth frame taps as well.
    std::string input;
    // Sixty frames of moves, with frame f moving to x = f, plus a tap in every fourth frame, make
    // a recording well over 600 bytes.
    for (int f = 1; f <= 60; ++f) {
        input += std::to_string(f) + " move " + std::to_string(f) + " " + std::to_string(3 * f) +
                 "\n" + (f % 4 == 0 ? std::to_string(f) + " tap 7 8\n" : "");
    }
    app.writeFile("in.txt", input);
    const std::string options = "--frames 80 --input " + app.path("in.txt") + " --record ";
    TestApp::Result whole = app.run(options + app.path("whole.txt"));
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = app.readFile("whole.txt");
    // Files may grow to 600 bytes only; the recorder's write that crosses the limit is cut short
    // and the next fails with EFBIG (SIGXFSZ ignored), the standard output goes nowhere.
    TestApp::Result limited =
        app.runCommand("sh -c \"trap '' XFSZ; exec prlimit --fsize=600 '" +
                       std::string(QMD_QUELMARIND_PATH) + "' --headless --virtual-clock " +
                       options + app.path("cut.txt") + " '" + app.dir() + "' >/dev/null\"");
    const std::string cut = app.readFile("cut.txt");
    // The unlimited recording must exceed the limit, or the run would never hit it.
    ASSERT_GT(full.size(), 600u);
    ASSERT_FALSE(cut.empty());
    EXPECT_LE(cut.size(), 600u);
    // The cut file ends on a newline and is a prefix of the unlimited recording, so only complete
    // lines were kept.
    EXPECT_EQ(cut.back(), '\n');
    EXPECT_EQ(cut, full.substr(0, cut.size()));
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.parse(cut, "cut.txt", error)) << error;
    ASSERT_FALSE(replay.entries().empty());
    // The frame whose lines did not fit ran to its end, then the normal shut-down followed.
    const long failed = replay.entries().back().frame + 1;
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err,
              "quelmarind: cannot write the record file: File too large\n"
              "shut down after move " +
                  std::to_string(failed) + "\n");
}
