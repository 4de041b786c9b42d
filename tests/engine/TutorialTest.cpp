// The tutorial (docs/tutorial.md) as its reader builds it: every code block that names a step
// and a file becomes that file of the game directory (the latest version up to the step), the
// "run" blocks' commands run as the reader runs them, and each step is played headless on the
// virtual clock; its last screen must be tests/docs/tutorial/stepN.png, pixel for pixel.
//
// After a deliberate change of the tutorial or of the engine's drawing, write the pictures
// again (and look at them before committing):
//   QMD_UPDATE_TUTORIAL=1 build/tests/qmd-engine-tests --gtest_filter='TutorialTest.*'
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocBlocks.h"
#include "SdlTestSupport.h"
#include "TestApp.h"
#include "formats/SaveCodec.h"
#include "formats/ScriptScramble.h"

namespace {

constexpr int kSteps = 6;
const char kGame[] = "startap";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startVideoDriver()) << SDL_GetError();
        mBlocks = readDocBlocks(sourcePath("docs/tutorial.md"));
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // Builds the game of the step in the app's directory, as the tutorial's reader has it.
    void buildStep(int step) {
        std::vector<std::string> commands;
        for (const DocBlock& block : mBlocks) {
            auto it = block.attributes.find("step");
            ASSERT_NE(it, block.attributes.end()) << "tutorial.md:" << block.line << ": no step";
            const int blockStep = std::atoi(it->second.c_str());
            ASSERT_TRUE(blockStep >= 1 && blockStep <= kSteps) << "tutorial.md:" << block.line;
            if (blockStep > step) {
                continue;
            }
            auto file = block.attributes.find("file");
            if (file != block.attributes.end()) {
                const std::filesystem::path path =
                    std::filesystem::path(mApp.path(kGame)) / file->second;
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path, std::ios::binary | std::ios::trunc) << block.text;
            } else {
                ASSERT_EQ(block.attributes.count("run"), 1u)
                    << "tutorial.md:" << block.line << ": neither file nor run";
                commands.push_back(block.text);
            }
        }
        for (const std::string& command : commands) {
            const TestApp::Result result =
                mApp.runCommand("cd '" + mApp.dir() + "' && bash -e -c '" + command + "'");
            ASSERT_EQ(result.status, 0) << command << result.err;
        }
    }

    // Runs the step's game headless and returns the path of its last screen.
    std::string play(int step, int frames, bool taps) {
        const std::string shot = mApp.path("step" + std::to_string(step) + ".png");
        std::string command = "cd '" + mApp.dir() +
                              "' && timeout 60 '" QMD_QUELMARIND_PATH
                              "' --dev --headless --virtual-clock --strict --frames " +
                              std::to_string(frames);
        if (taps) {
            command += " --input " + std::string(kGame) + "/tests/two-taps.txt";
        }
        command += " --screenshot '" + shot + "' " + kGame;
        const TestApp::Result result = mApp.runCommand(command);
        EXPECT_EQ(result.status, 0) << "step " << step << ": " << result.err;
        EXPECT_EQ(result.err, "") << "step " << step;
        return shot;
    }

    // The screenshot against the committed picture of the step.
    static void expectPicture(int step, const std::string& shot) {
        const std::string expected =
            sourcePath("tests/docs/tutorial/step" + std::to_string(step) + ".png");
        if (std::getenv("QMD_UPDATE_TUTORIAL") != nullptr) {
            std::filesystem::copy_file(shot, expected,
                                       std::filesystem::copy_options::overwrite_existing);
            return;
        }
        SDL_Surface* actual = IMG_Load(shot.c_str());
        SDL_Surface* wanted = IMG_Load(expected.c_str());
        ASSERT_NE(actual, nullptr) << "step " << step << ": no screenshot: " << IMG_GetError();
        ASSERT_NE(wanted, nullptr) << expected << ": " << IMG_GetError();
        EXPECT_EQ(firstDifference(actual, wanted), "")
            << "step " << step << " against " << expected;
        SDL_FreeSurface(actual);
        SDL_FreeSurface(wanted);
    }

    std::vector<DocBlock> mBlocks;
    TestApp mApp;
};

TEST_F(TutorialTest, EveryStepHasItsGameScript) {
    for (int step = 1; step <= kSteps; ++step) {
        int scripts = 0;
        for (const DocBlock& block : mBlocks) {
            auto it = block.attributes.find("step");
            auto file = block.attributes.find("file");
            scripts += it != block.attributes.end() && it->second == std::to_string(step) &&
                       file != block.attributes.end() && file->second == "sc/game.sc";
        }
        EXPECT_EQ(scripts, 1) << "step " << step;
    }
}

// Each step as its screenshot shows it: the frame count and whether the two taps of step 3's
// replay are played.
TEST_F(TutorialTest, StepsDrawWhatTheyShould) {
    const struct {
        int step;
        int frames;
        bool taps;
    } cases[] = {
        {1, 2, false},   // the title on the night sky
        {2, 10, false},  // the star twinkles in the middle
        {3, 30, true},   // two catches: score 2, the star on its second spot
        {4, 400, true},  // the round is over
        {5, 30, true},   // as step 3, with sound and the clock running
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        std::filesystem::remove_all(mApp.path(kGame));
        buildStep(c.step);
        expectPicture(c.step, play(c.step, c.frames, c.taps));
    }
}

// Step 6 plays a round, which saves the best score; the next run shows it.
TEST_F(TutorialTest, SavingKeepsTheBestScore) {
    buildStep(6);
    play(6, 400, true);
    const std::string saved = readAll(mApp.path(std::string(kGame) + "/conf/best.sav"));
    EXPECT_EQ(SaveCodec::decodeSaveData(saved, ScriptScramble::defaultKey()),
              "<best score=\"2\"/>");
    expectPicture(6, play(6, 5, false));
}

}  // namespace
