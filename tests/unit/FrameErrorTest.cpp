// An exception of the GUI library that escapes the frame loop's logic or drawing (here a
// TrueType caption with an unknown alignment) ends the loop after that frame with the message
// on standard error, and the frame reports the failure so that the program exits with 1.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <guichan.hpp>

#include <stdexcept>
#include <string>

#include "SdlTestSupport.h"
#include "ScriptTestFrame.h"
#include "widgets/CaptionCache.h"
#include "widgets/TrueType_Font.h"

namespace {

// Draws one TrueType caption through a caption cache, or throws from its logic.
class CaptionWidget : public gcn::Widget {
  public:
    CaptionWidget(TrueType_Font* font, int alignment) : mFont(font), mAlignment(alignment) {
        setDimension(gcn::Rectangle(4, 4, 50, 20));
    }
    void draw(gcn::Graphics* graphics) override {
        ++draws;
        graphics->setFont(mFont);
        mCache.render(graphics, getWidth(), getHeight(), 0, "Play", 0, 0, mAlignment,
                      gcn::Color(255, 255, 255));
    }
    void logic() override {
        if (throwInLogic) {
            throw std::out_of_range("vector::_M_range_check");
        }
    }

    int draws = 0;
    bool throwInLogic = false;

  private:
    TrueType_Font* mFont;
    int mAlignment;
    CaptionCache mCache;
};

struct LoopRun {
    std::string err;
    long frames;
    bool failed;
    int draws;
};

LoopRun runFrames(int alignment, bool throwInLogic) {
    ScriptTestFrame frame;
    frame.start(64, 48);
    TTF_Init();
    TrueType_Font font;
    EXPECT_TRUE(font.load(kDejaVuSans, 12));
    CaptionWidget widget(&font, alignment);
    widget.throwInLogic = throwInLogic;
    frame.gui()->setTop(&widget);
    frame.setFrameLimit(5);
    testing::internal::CaptureStderr();
    frame.run();
    LoopRun result{testing::internal::GetCapturedStderr(), frame.frameNumber(), frame.failed(),
                   widget.draws};
    EXPECT_FALSE(frame.running());
    frame.gui()->setTop(nullptr);
    return result;
}

TEST(FrameErrorTest, UnknownCaptionAlignmentEndsTheLoop) {
    const LoopRun run = runFrames(3, false);
    EXPECT_EQ(run.err, "quelmarind: Unknown alignment.\n");
    EXPECT_EQ(run.frames, 1);
    EXPECT_EQ(run.draws, 1);
    EXPECT_TRUE(run.failed);
}

TEST(FrameErrorTest, OtherExceptionsFromTheGuiLogicToo) {
    const LoopRun run = runFrames(1, true);
    EXPECT_EQ(run.err, "quelmarind: vector::_M_range_check\n");
    EXPECT_EQ(run.frames, 1);
    EXPECT_EQ(run.draws, 0);
    EXPECT_TRUE(run.failed);
}

TEST(FrameErrorTest, AValidCaptionRunsToTheFrameLimit) {
    const LoopRun run = runFrames(1, false);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.frames, 5);
    EXPECT_EQ(run.draws, 5);
    EXPECT_FALSE(run.failed);
}

}  // namespace
