// The shipped game played from a written replay: a fresh game directory gets the generated
// assets and the game's scripts; the first picture of a seeded run is solved from the title
// screen to the level-complete window (every difference found, one wrong tap, one hint), the
// screen and the saved best score are checked, and a second run shows that score. Damaged
// save files start the game from the defaults and stay untouched until a new save succeeds.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "TempDir.h"
#include "TestApp.h"
#include "formats/DataFileReader.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"
#include "platform/AppPaths.h"

namespace {

constexpr int kSeed = 7;
constexpr int kPlayFrame = 10;             // the tap on "Play"
constexpr int kTapGap = 6;                 // frames between taps (a shake takes 2)
constexpr int kPictureTop[2] = {20, 170};  // screen rows of the two pictures
constexpr int kTolerance = 15;             // a tap this close to a difference finds it
constexpr int kWindowX = 20;               // the dialogs glide in to (20, 70)
constexpr int kWindowY = 70;

struct Region {
    int x, y, w, h;
    bool taken;
};

// Taps the centre of every region in list order, alternating between the two pictures, from
// frame on, kTapGap frames apart; frame is then one gap after the last tap.
void tapEvery(std::ostream& replay, const std::vector<Region>& rs, int& frame) {
    for (std::size_t k = 0; k < rs.size(); ++k) {
        const Region& r = rs[k];
        replay << frame << " tap " << r.x + r.w / 2 << " " << kPictureTop[k % 2] + r.y + r.h / 2
               << "\n";
        frame += kTapGap;
    }
}

// The attribute name="..." of an XML line, or "".
std::string attribute(const std::string& line, const std::string& name) {
    const std::string key = name + "=\"";
    for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
        const char before = at == 0 ? ' ' : line[at - 1];
        if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') {
            continue;  // the end of a longer name
        }
        const std::size_t start = at + key.size();
        const std::size_t end = line.find('"', start);
        return end == std::string::npos ? "" : line.substr(start, end - start);
    }
    return "";
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

// The event lines of a replay, without comments and blank lines.
std::string events(const std::string& replay) {
    std::string out;
    for (const std::string& line : lines(replay)) {
        if (!line.empty() && line[0] != '#') {
            out += line + "\n";
        }
    }
    return out;
}

// A colour at the screen's 16-bit resolution (5, 6 and 5 bits), as "r,g,b".
std::string screenColour(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(pixelAt(s, x, y), s->format, &r, &g, &b);
    return std::to_string(r >> 3) + "," + std::to_string(g >> 2) + "," + std::to_string(b >> 3);
}

class DemoGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp::Result made =
            mApp.runCommand(std::string("'") + QMD_DEMO_ASSETS_PATH + "' '" + mApp.dir() + "'");
        ASSERT_EQ(made.status, 0) << made.err;
        DIR* dir = opendir((std::string(QMD_DEMO_DIR) + "/sc").c_str());
        ASSERT_NE(dir, nullptr);
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            std::ifstream in(std::string(QMD_DEMO_DIR) + "/sc/" + name, std::ios::binary);
            std::stringstream source;
            source << in.rdbuf();
            mApp.writeScript(name, source.str());
        }
        closedir(dir);
    }

    // Runs the game on the replay; environment (assignments) goes before the command.
    TestApp::Result play(const std::string& replay, int frames, const std::string& screenshot,
                         const std::string& environment = "") {
        const std::string replayFile = mScratch.path("replay.txt");
        std::ofstream(replayFile) << replay;
        std::string command = environment + " QMD_GAME_SEED=" + std::to_string(kSeed) + " '" +
                              QMD_QUELMARIND_PATH + "' --headless --virtual-clock --frames " +
                              std::to_string(frames) + " --input '" + replayFile + "'";
        if (!screenshot.empty()) {
            command += " --screenshot '" + mApp.path(screenshot) + "'";
        }
        return mApp.runCommand(command + " '" + mApp.dir() + "'");
    }

    // The save file's text, decoded with the pack tool.
    std::string savedText() {
        TestApp::Result r =
            mApp.runCommand(std::string("'") + QMD_PACK_PATH + "' save-decode '" +
                            mApp.path("conf/quelmarind.sav") + "' '" + mApp.path("save.txt") + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return mApp.readFile("save.txt");
    }

    // The first scene of a run seeded with kSeed.
    std::string firstScene() {
        const std::vector<std::string> order = dealOrder();
        EXPECT_FALSE(order.empty());
        return order.empty() ? "" : order.front();
    }

    // The scene names in the order a run seeded with kSeed deals them: each level takes the C
    // library's next random number modulo the number of scenes left.
    std::vector<std::string> dealOrder() {
        std::vector<std::string> pool;
        for (const std::string& line : lines(mApp.readFile("img/scene/scenes.xml"))) {
            if (line.find("<scene ") != std::string::npos) {
                pool.push_back(attribute(line, "name"));
            }
        }
        std::vector<std::string> order;
        std::srand(kSeed);
        while (!pool.empty()) {
            const std::size_t i = static_cast<std::size_t>(std::rand()) % pool.size();
            order.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return order;
    }

    std::vector<Region> regions(const std::string& scene) {
        std::vector<Region> out;
        for (const std::string& line : lines(mApp.readFile("img/scene/" + scene + ".xml"))) {
            if (line.find("<diff ") != std::string::npos) {
                out.push_back(Region{std::atoi(attribute(line, "x").c_str()),
                                     std::atoi(attribute(line, "y").c_str()),
                                     std::atoi(attribute(line, "w").c_str()),
                                     std::atoi(attribute(line, "h").c_str()), false});
            }
        }
        return out;
    }

    TestApp mApp;
    TempDir mScratch;  // the replays, outside the game's directory
};

// A picture point at least kTolerance + 5 pixels away from every region.
bool farFromAll(const std::vector<Region>& rs, int x, int y) {
    const int m = kTolerance + 5;
    for (const Region& r : rs) {
        if (x > r.x - m && x < r.x + r.w + m && y > r.y - m && y < r.y + r.h + m) {
            return false;
        }
    }
    return true;
}

struct Plan {
    std::string replay;
    int lastFrame;
    int taps;
};

// Title -> Play; the first difference; a wrong tap; the hint (which gives away the next
// difference); then every difference left. Each tap aims at the centre of the first region
// still open, which is the region the picture widget marks. Taps alternate between the two
// pictures.
Plan planFirstLevel(std::vector<Region> rs) {
    std::ostringstream replay;
    replay << "# the title screen's Play button\n" << kPlayFrame << " tap 120 154\n";
    int frame = kPlayFrame + 10;
    int taps = 0;
    auto tapNext = [&]() {
        for (Region& r : rs) {
            if (r.taken) {
                continue;
            }
            r.taken = true;
            const int top = kPictureTop[taps % 2];
            replay << frame << " tap " << r.x + r.w / 2 << " " << top + r.y + r.h / 2 << "\n";
            ++taps;
            frame += kTapGap;
            return;
        }
    };
    tapNext();
    int wx = -1;
    int wy = -1;
    for (int y = 5; y < 145 && wx < 0; y += 5) {
        for (int x = 5; x < 235 && wx < 0; x += 5) {
            if (farFromAll(rs, x, y)) {
                wx = x;
                wy = y;
            }
        }
    }
    replay << "# nothing there\n" << frame << " tap " << wx << " " << kPictureTop[1] + wy << "\n";
    frame += kTapGap;
    replay << "# the hint button\n" << frame << " tap 226 10\n";
    frame += kTapGap;
    for (Region& r : rs) {
        if (!r.taken) {
            r.taken = true;  // given away by the hint
            break;
        }
    }
    while (true) {
        bool open = false;
        for (const Region& r : rs) {
            open = open || !r.taken;
        }
        if (!open) {
            break;
        }
        tapNext();
    }
    return Plan{replay.str(), frame - kTapGap, taps};
}

TEST_F(DemoGameTest, FirstPictureFromTheTitleToTheLevelCompleteWindowAndBestScore) {
    const std::string scene = firstScene();
    const std::vector<Region> rs = regions(scene);
    ASSERT_GE(rs.size(), 3u);
    const Plan plan = planFirstLevel(rs);
    // The replay shipped beside the game holds the same taps.
    std::ifstream shippedFile(std::string(QMD_DEMO_DIR) + "/replays/first-picture.txt");
    std::stringstream shipped;
    shipped << shippedFile.rdbuf();
    EXPECT_EQ(events(shipped.str()), events(plan.replay)) << "the taps of this run:\n"
                                                          << plan.replay;
    const int frames = plan.lastFrame + 30;
    TestApp::Result r = play(plan.replay, frames, "done.bmp");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("save: missing"), std::string::npos);
    EXPECT_NE(
        r.out.find("level 1: scene " + scene + " (" + std::to_string(rs.size()) + " differences)"),
        std::string::npos)
        << r.out;

    // 100 points a difference found by a tap, 50 off for the hint; the time bonus is 10 points
    // a whole second left of the 60 s, less 3 s for the wrong tap. The level starts at the
    // frame of the Play tap; the clock reads 1000 + 40 ms a frame.
    const int start = 1000 + 40 * kPlayFrame;
    const int left = start + 60000 - 3000 - (1000 + 40 * plan.lastFrame);
    const int bonus = left / 1000 * 10;
    const int score = plan.taps * 100 - 50 + bonus;
    EXPECT_EQ(plan.taps, static_cast<int>(rs.size()) - 1);
    EXPECT_NE(r.out.find("level complete: score " + std::to_string(score) + ", bonus " +
                         std::to_string(bonus)),
              std::string::npos)
        << r.out;

    // The level-complete window has glided in: its panel shows at (20, 70) over the dimmed
    // pictures, pixel for pixel where no text covers it.
    SDL_Surface* shot = SDL_LoadBMP(mApp.path("done.bmp").c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* panel = IMG_Load(mApp.path("img/ui/panel.png").c_str());
    ASSERT_NE(panel, nullptr);
    const int points[][2] = {{100, 2}, {6, 100}, {100, 171}, {190, 60}};
    for (const auto& p : points) {
        Uint8 pr, pg, pb, pa;
        SDL_GetRGBA(pixelAt(panel, p[0], p[1]), panel->format, &pr, &pg, &pb, &pa);
        ASSERT_EQ(pa, 255) << p[0] << "," << p[1];
        const std::string expected =
            std::to_string(pr >> 3) + "," + std::to_string(pg >> 2) + "," + std::to_string(pb >> 3);
        EXPECT_EQ(screenColour(shot, kWindowX + p[0], kWindowY + p[1]), expected)
            << "panel point " << p[0] << "," << p[1];
    }
    // Just above the window the dimmed playing screen shows, not the panel.
    Uint8 pr, pg, pb, pa;
    SDL_GetRGBA(pixelAt(panel, 100, 2), panel->format, &pr, &pg, &pb, &pa);
    EXPECT_NE(
        screenColour(shot, kWindowX + 100, kWindowY - 2),
        std::to_string(pr >> 3) + "," + std::to_string(pg >> 2) + "," + std::to_string(pb >> 3));
    SDL_FreeSurface(panel);
    SDL_FreeSurface(shot);

    // The best score is saved, in the scrambled form, with the default options.
    const std::string raw = mApp.readFile("conf/quelmarind.sav");
    ASSERT_GE(raw.size(), 4u);
    EXPECT_EQ(raw.substr(0, 4), "QMD#");
    const std::string saved = savedText();
    EXPECT_NE(saved.find("<options sound=\"on\" music=\"7\"/>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<entry score=\"" + std::to_string(score) + "\" levels=\"1\"/>"),
              std::string::npos)
        << saved;
    EXPECT_EQ(mApp.readFile("conf/quelmarind.sav.new"), "");

    // A second run reads the save and lists the score on the best-scores screen.
    TestApp::Result second = play("10 tap 120 250\n", 20, "scores.bmp");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("save: loaded"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("screen scores"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("best 1: " + std::to_string(score) + " (1)"), std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("best 2:"), std::string::npos);
}

TEST_F(DemoGameTest, ARunDealsEveryPictureOnceAndEndsWhenAllAreSolved) {
    // The pictures in the order the index pool deals them for the seed (nothing else draws
    // random numbers in a run without wrong taps).
    const std::vector<std::string> order = dealOrder();
    ASSERT_EQ(order.size(), 10u);

    // Every difference of every picture, in list order; then "Next" on the level-complete
    // window once it has glided in. Each level's time is 60 s less 4 s a level, at least 36 s.
    std::ostringstream replay;
    int frame = kPlayFrame;
    replay << frame << " tap 120 154\n";
    int score = 0;
    std::string expected;
    for (std::size_t level = 0; level < order.size(); ++level) {
        const int start = 1000 + 40 * frame;
        const std::vector<Region> rs = regions(order[level]);
        frame += 10;
        tapEvery(replay, rs, frame);
        const int done = 1000 + 40 * (frame - kTapGap);
        const int time = std::max(36000, 60000 - static_cast<int>(level) * 4000);
        const int bonus = (start + time - done) / 1000 * 10;
        score += static_cast<int>(rs.size()) * 100 + bonus;
        expected += "level " + std::to_string(level + 1) + ": scene " + order[level] + "|" +
                    "level complete: score " + std::to_string(score) + ", bonus " +
                    std::to_string(bonus) + "|";
        frame += 20;
        replay << frame << " tap 166 224\n";  // Next
    }
    TestApp::Result r = play(replay.str(), frame + 5, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string seen;
    for (const std::string& line : lines(r.out)) {
        if (line.rfind("level ", 0) == 0) {
            seen += line.substr(0, line.find(" (")) + "|";
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_NE(r.out.find("all pictures solved: score " + std::to_string(score)), std::string::npos)
        << r.out;
    const std::string saved = savedText();
    EXPECT_NE(saved.find("<entry score=\"" + std::to_string(score) + "\" levels=\"10\"/>"),
              std::string::npos)
        << saved;
}

TEST_F(DemoGameTest, OptionsAreSavedWhenTheWindowClosesAndReadOnTheNextStart) {
    // Options (the window glides to (20, 70); its children start at (22, 86)): the "Off"
    // radio button, the slider at 53 of its 176 pixels (volume 3), then Close.
    TestApp::Result r =
        play("10 tap 120 202\n30 tap 162 132\n36 tap 85 186\n42 tap 120 224\n", 50, "");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string saved = savedText();
    EXPECT_NE(saved.find("<options sound=\"off\" music=\"3\"/>"), std::string::npos) << saved;

    // The next start reads them: opening and closing the window saves them unchanged.
    r = play("10 tap 120 202\n40 tap 120 224\n", 45, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("save: loaded"), std::string::npos) << r.out;
    saved = savedText();
    EXPECT_NE(saved.find("<options sound=\"off\" music=\"3\"/>"), std::string::npos) << saved;
}

TEST_F(DemoGameTest, DamagedSaveStartsFromDefaultsAndIsKeptUntilANewSaveSucceeds) {
    const std::string whole =
        "<quelmarind version=\"1\">\n  <options sound=\"off\" music=\"3\"/>\n  <scores>\n"
        "    <entry score=\"900\" levels=\"1\"/>\n  </scores>\n  <end/>\n</quelmarind>\n";
    const std::string cut = whole.substr(0, whole.find("  <end/>"));
    auto scrambled = [](const std::string& text) {
        return SaveCodec::encodeSaveData(text, ScriptScramble::defaultKey());
    };
    struct Case {
        const char* what;
        std::string contents;
    };
    const Case cases[] = {
        {"garbage after the marker", std::string("QMD#\x01\xfe\x7f garbage \x00\x13", 18)},
        {"plain text, no XML", "not a save file\n"},
        {"cut off before its end", scrambled(cut)},
        {"a bad option value",
         scrambled(std::string(whole).replace(whole.find("\"3\""), 3, "\"loud\""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApp.writeFile("conf/quelmarind.sav", c.contents);
        TestApp::Result r = play("", 15, "");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("save: damaged"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("screen title"), std::string::npos) << r.out;
        EXPECT_EQ(mApp.readFile("conf/quelmarind.sav"), c.contents);

        // Options opened and closed: the save is written anew with the defaults.
        r = play("10 tap 120 202\n40 tap 120 224\n", 45, "");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string saved = savedText();
        EXPECT_NE(saved.find("<options sound=\"on\" music=\"7\"/>"), std::string::npos) << saved;
        EXPECT_NE(saved.find("<end/>"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("<entry"), std::string::npos) << saved;
        EXPECT_EQ(mApp.readFile("conf/quelmarind.sav.new"), "");
    }
    // The whole file reads back: its options and its score.
    mApp.writeFile("conf/quelmarind.sav", scrambled(whole));
    TestApp::Result r = play("10 tap 120 250\n", 15, "");
    EXPECT_NE(r.out.find("save: loaded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("best 1: 900 (1)"), std::string::npos) << r.out;
}

// What the probe found at the save path. Each is refused at once by xml.load (one line on
// standard error), the game starts from the defaults as for any damaged save, and the thing at
// the path is left alone.
TEST_F(DemoGameTest, SaveThatIsNoDataFileStartsFromDefaults) {
    const std::string save = "conf/quelmarind.sav";
    std::string deep = "<quelmarind version=\"1\">";
    for (int i = 0; i < 1000000; ++i) {
        deep += "<a>";
    }
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;
    } const cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file"},
        {"a directory", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
         "not a regular file"},
        {"a sparse file over the cap",
         [](const std::string& p) {
             std::ofstream(p) << "<quelmarind version=\"1\">";
             ASSERT_EQ(truncate(p.c_str(), DataFileReader::kMaxSize + 1), 0);
         },
         "larger than 16 MiB"},
        {"megabytes of nested elements",
         [&deep](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 << SaveCodec::encodeSaveData(deep, ScriptScramble::defaultKey());
         },
         "nested deeper than 256 elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(mApp.path(save));
        c.make(mApp.path(save));
        struct stat before;
        ASSERT_EQ(lstat(mApp.path(save).c_str(), &before), 0);
        TestApp::Result r = play("", 15, "");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("save: damaged"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("screen title"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "quelmarind: cannot load " + mApp.path(save) + ": " + c.why + "\n");
        struct stat after;
        ASSERT_EQ(lstat(mApp.path(save).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

// A save cut short or with a byte changed is read in full or called damaged; the game always
// starts.
TEST_F(DemoGameTest, CutOrChangedSaveIsLoadedOrCalledDamaged) {
    const std::string text =
        "<quelmarind version=\"1\">\n  <options sound=\"off\" music=\"3\"/>\n  <scores>\n"
        "    <entry score=\"900\" levels=\"1\"/>\n  </scores>\n  <end/>\n</quelmarind>\n";
    const std::string whole = SaveCodec::encodeSaveData(text, ScriptScramble::defaultKey());
    auto flipped = [&whole](std::size_t at, unsigned char bits) {
        std::string changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ bits);
        return changed;
    };
    const std::string cases[] = {
        whole.substr(0, 3),
        whole.substr(0, whole.size() / 2),
        whole.substr(0, whole.size() - 2),
        flipped(0, 0x01),                                              // the marker
        flipped(4, 0x80),                                              // the first "<"
        flipped(SaveCodec::kMarkerSize + text.find("900") + 1, 0x02),  // a digit of the score
        flipped(whole.size() / 3, 0xFF),
    };
    for (const std::string& data : cases) {
        mApp.writeFile("conf/quelmarind.sav", data);
        TestApp::Result r = play("", 5, "");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.find("save: loaded") != std::string::npos ||
                    r.out.find("save: damaged") != std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("screen title"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// A game shipped without conf/: the first save makes it.
TEST_F(DemoGameTest, SaveMakesTheMissingSaveDirectory) {
    std::filesystem::remove_all(mApp.path("conf"));
    TestApp::Result r = play("10 tap 120 202\n40 tap 120 224\n", 45, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("save: missing"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("save: could not"), std::string::npos) << r.out;
    const std::string saved = savedText();
    EXPECT_NE(saved.find("<options sound=\"on\" music=\"7\"/>"), std::string::npos) << saved;
}

// An installed game's directory is read-only: its saves go to a directory of its own in the
// player's data directory (XDG_DATA_HOME), made private (0700) with its missing parents by the
// first save, and are read from there. The same game made writable again keeps them in conf/.
// (The directory is made read-only by its permission bits, which the program honours for the
// superuser too: AppPathsTest.DirectoryWritableFollowsThePermissionBits.)
TEST_F(DemoGameTest, ReadOnlyGameSavesInThePlayersDataDirectory) {
    std::filesystem::remove_all(mApp.path("conf"));
    const std::string data = mScratch.path("data");
    const std::string saveDir = data + "/quelmarind/" + gameName(mApp.dir().c_str());
    const std::string environment = "XDG_DATA_HOME='" + data + "'";
    const std::string options = "10 tap 120 202\n40 tap 120 224\n";  // options open, close
    ASSERT_EQ(chmod(mApp.dir().c_str(), 0555), 0);
    TestApp::Result r = play(options, 45, "", environment);
    TestApp::Result second = play("", 15, "", environment);
    ASSERT_EQ(chmod(mApp.dir().c_str(), 0755), 0);

    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("save: missing"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("save: could not"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(mApp.path("conf")));
    for (const std::string& dir : {data, data + "/quelmarind", saveDir}) {
        struct stat info;
        ASSERT_EQ(stat(dir.c_str(), &info), 0) << dir;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << dir;
    }
    std::ifstream saved(saveDir + "/quelmarind.sav", std::ios::binary);
    std::string head(4, '\0');
    saved.read(&head[0], 4);
    EXPECT_EQ(head, "QMD#");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("save: loaded"), std::string::npos) << second.out;

    // Writable again: conf/ beside the scripts, as for any game being written.
    r = play(options, 45, "", environment);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("save: missing"), std::string::npos) << r.out;
    EXPECT_NE(savedText().find("<options sound=\"on\" music=\"7\"/>"), std::string::npos);
}

// Scenes that cannot be played are skipped with a line each on standard error, and the run
// goes on with the next one: here every scene but the last one dealt is broken in its own way
// (and the list names one scene with a path), so the first level is that last scene, and it
// can be completed.
TEST_F(DemoGameTest, BrokenScenesAreSkippedAndTheLevelCanBeCompleted) {
    const std::vector<std::string> order = dealOrder();
    ASSERT_EQ(order.size(), 10u);
    const std::string dir = "img/scene/";
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    mApp.writeFile(dir + "scenes.xml",
                   replaced(mApp.readFile(dir + "scenes.xml"), "</scenes>",
                            "  <scene name=\"../x\" title=\"Elsewhere\"/>\n</scenes>"));
    auto fifo = [this](const std::string& name) {
        std::filesystem::remove(mApp.path(name));
        ASSERT_EQ(mkfifo(mApp.path(name).c_str(), 0644), 0);
    };
    auto smallPicture = [this](const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 10, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(SDL_SaveBMP(s, mApp.path(name).c_str()), 0);
        SDL_FreeSurface(s);
    };
    const std::string noDiffs = "<diffs w=\"240\" h=\"150\"/>\n";
    const std::string unreachable =
        "<diffs w=\"240\" h=\"150\"><diff x=\"10\" y=\"10\" w=\"5\" h=\"5\"/>"
        "<diff x=\"1000\" y=\"10\" w=\"5\" h=\"5\"/></diffs>\n";
    struct Breakage {
        std::function<void(const std::string& stem)> make;
        std::string why;  // after "game: skipping scene NAME: ", with STEM for img/scene/NAME
    } const breakages[] = {
        {[&](const std::string& stem) { mApp.writeFile(stem + ".png", "no picture"); },
         "picture STEM.png: not a picture that can be loaded"},
        {[&](const std::string& stem) { fifo(stem + ".png"); },
         "picture STEM.png: not a regular file"},
        {[&](const std::string& stem) { std::filesystem::remove(mApp.path(stem + "_diff.png")); },
         "difference picture STEM_diff.png: No such file or directory"},
        {[&](const std::string& stem) { smallPicture(stem + "_diff.png"); },
         "difference picture STEM_diff.png: 10x10, the picture 240x150"},
        {[&](const std::string& stem) {
             mApp.writeFile(stem + ".xml", "<diffs w=\"240\"><d></diffs>");
         },
         "difference file STEM.xml: not well-formed: Error reading end tag."},
        {[&](const std::string& stem) { fifo(stem + ".xml"); },
         "difference file STEM.xml: not a regular file"},
        {[&](const std::string& stem) {
             ASSERT_EQ(truncate(mApp.path(stem + ".xml").c_str(), DataFileReader::kMaxSize + 1), 0);
         },
         "difference file STEM.xml: larger than 16 MiB"},
        {[&](const std::string& stem) { mApp.writeFile(stem + ".xml", noDiffs); },
         "no differences"},
        {[&](const std::string& stem) { mApp.writeFile(stem + ".xml", unreachable); },
         "difference 2 lies where no tap can find it"},
    };
    std::string expected =
        "game: skipping scene ../x: not a plain name (letters, digits, _ and - only)\n";
    for (std::size_t i = 0; i < std::size(breakages); ++i) {
        const std::string stem = dir + order[i];
        breakages[i].make(stem);
        expected += "game: skipping scene " + order[i] + ": " +
                    replaced(breakages[i].why, "STEM", stem) + "\n";
    }

    // Play, every difference of the one good scene, then "Next": no scene is left.
    const std::string good = order.back();
    const std::vector<Region> rs = regions(good);
    std::ostringstream replay;
    int frame = kPlayFrame;
    replay << frame << " tap 120 154\n";
    frame += 10;
    tapEvery(replay, rs, frame);
    frame += 20;
    replay << frame << " tap 166 224\n";
    TestApp::Result r = play(replay.str(), frame + 5, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, expected);
    EXPECT_NE(
        r.out.find("level 1: scene " + good + " (" + std::to_string(rs.size()) + " differences)"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("level complete"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("all pictures solved"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("level 2:"), std::string::npos) << r.out;
}

}  // namespace

// Start-ups that cannot give the player a screen end with status 1 and say why, never with a
// signal and never by running on behind the loading picture: a display that will not open
// (forced through SDL's environment: the X11 driver and a display with no server), for the
// game as shipped and for one that ignores the failed video mode and goes on loading its
// sheets, fonts and sounds; and broken assets that fail the game script's start-up.
TEST_F(DemoGameTest, StartUpsThatCannotShowTheGameEndWithStatusOneAndTheReason) {
    std::ifstream in(std::string(QMD_DEMO_DIR) + "/sc/game.sc", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    const std::string check = "if not S_SetVideoMode(240, 320, 16, 0) then";
    const std::size_t checkAt = shipped.str().find(check);
    ASSERT_NE(checkAt, std::string::npos);
    const std::size_t checkEnd = shipped.str().find("\nend\n", checkAt);
    ASSERT_NE(checkEnd, std::string::npos);
    std::string unchecked = shipped.str();
    unchecked.replace(checkAt, checkEnd + 5 - checkAt, "S_SetVideoMode(240, 320, 16, 0)\n");

    const std::string noDisplay = "SDL_VIDEODRIVER=x11 DISPLAY=:987 ";
    struct Case {
        const char* what;
        std::string environment;
        std::string gameScript;  // empty: as shipped
        std::string brokenFile;  // emptied before the run
        std::string message;
    } const cases[] = {
        {"no display", noDisplay, "", "",
         "quelmarind: the video mode 240x320x16 could not be set: "},
        {"no display, unchecked", noDisplay, unchecked, "",
         "quelmarind: the video mode 240x320x16 could not be set: "},
        {"unreadable font picture", "", "", "img/font/font.png", "failed during start-up"},
        {"empty sheet file", "", "", "xml/ui.xml", "cannot load xml/ui.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mApp.writeScript("game.sc", c.gameScript.empty() ? shipped.str() : c.gameScript);
        const std::string saved = c.brokenFile.empty() ? "" : mApp.readFile(c.brokenFile);
        if (!c.brokenFile.empty()) {
            mApp.writeFile(c.brokenFile, "");
        }
        // No frame limit: a run that went on would only end at the timeout (status 124).
        TestApp::Result r = mApp.runCommand(
            c.environment + "timeout 60 '" + QMD_QUELMARIND_PATH + "' " +
            (c.environment.empty() ? "--headless --virtual-clock " : "") + "'" + mApp.dir() + "'");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (!c.brokenFile.empty()) {
            mApp.writeFile(c.brokenFile, saved);
        }
    }
}
