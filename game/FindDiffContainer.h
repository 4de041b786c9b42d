#pragma once

#include <guichan/deathlistener.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/TimeBar.h"
#include "widgets/SpriteContain.h"

class SpriteManager;

// The script class "FindDiffContainer": the puzzle's playing screen. A sprite container with
//  - a shake: shake() jumps the container to (-5, 0); the first logic more than 50 ms later
//    puts it at (0, -5). Both are absolute positions set through the engine's setPosition,
//    so a shake cancels a glide; a shake during a shake is ignored;
//  - a time process: between the ticks start and end of the engine clock, a linked progress
//    display (TimeBar) runs from full to empty, updated in every logic while it is active and
//    both ticks are non-zero;
//  - a pool of the numbers 1 ... n drawn at random, each once, with the platform's rand() (the
//    generator the script's math.random uses, so math.randomseed makes draws repeatable).
class FindDiffContainer : public SpriteContain {
  public:
    static constexpr int kShakeX = -5;
    static constexpr int kShakeY = 0;
    static constexpr int kRestX = 0;
    static constexpr int kRestY = -5;
    static constexpr Uint32 kShakeMs = 50;
    // Larger pools are refused (left empty) rather than taking gigabytes.
    static constexpr int32_t kMaxIndexCount = 1 << 24;

    FindDiffContainer();
    // With the manager's sprite of that name as background (none when it is not defined).
    FindDiffContainer(SpriteManager* manager, const char* name);
    ~FindDiffContainer() override;

    // Time process, then the shake's end, then the container's own logic.
    void logic() override;

    void shake();
    bool shaking() const { return mShaking; }

    // Links the display (null unlinks). The container owns the handle, not the widget; a
    // widget that dies while linked is unlinked.
    void setTimeProcessObject(std::unique_ptr<TimeBar> bar);
    TimeBar* timeProcess() const { return mTimeProcess.get(); }
    // Sets the ticks; with a display linked, writes "m_nTimeProcessStart == 0\n" to standard
    // output for a start of 0, gives the display the range (start, end), and switches the
    // process off when either tick is -1.
    void setTimeProcess(int32_t start, int32_t end);
    void setTimeProcessActive(bool active) { mTimeActive = active; }
    bool timeProcessActive() const { return mTimeActive; }
    int32_t timeStart() const { return mTimeStart; }
    int32_t timeEnd() const { return mTimeEnd; }

    // Fills the pool with 1 ... n (below 1: empty). False, with an empty pool, when n is
    // above kMaxIndexCount or the memory cannot be had.
    bool initRandomIndex(int32_t n);
    // Draws one entry: index = pool[rand() % count], removed from the pool. False when the
    // pool is empty.
    bool popRandomIndex(int32_t& index);
    std::size_t indexCount() const { return mIndexPool.size(); }

  private:
    class TimeBarWatch : public gcn::DeathListener {
      public:
        explicit TimeBarWatch(FindDiffContainer& owner) : mOwner(owner) {}
        void death(const gcn::Event& event) override;

      private:
        FindDiffContainer& mOwner;
    };

    void unlinkTimeProcess();

    std::vector<int32_t> mIndexPool;
    bool mShaking = false;
    Uint32 mShakeStart = 0;
    int32_t mTimeStart = 0;
    int32_t mTimeEnd = 0;
    std::unique_ptr<TimeBar> mTimeProcess;
    bool mTimeActive = false;
    TimeBarWatch mTimeWatch{*this};
};
