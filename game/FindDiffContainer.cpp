/*
 * Implements the puzzle screen's container. Each logic pass refreshes the linked time display,
 * ends a running shake, then runs the base container's logic. The display is held through a
 * TimeBar handle whose widget carries mTimeWatch as a death listener, so either unlinking or the
 * widget's death clears the handle. initRandomIndex fills a number pool and popRandomIndex drains
 * it one entry at a time.
 */
#include "game/FindDiffContainer.h"

#include <guichan/event.hpp>
#include <guichan/widget.hpp>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/EngineClock.h"

FindDiffContainer::FindDiffContainer() = default;

FindDiffContainer::FindDiffContainer(SpriteManager* manager, const char* name)
    : SpriteContain(manager, name) {}

// This removes the watch from a linked widget, which would otherwise still hold a listener inside
// a destroyed container.
FindDiffContainer::~FindDiffContainer() {
    unlinkTimeProcess();
}

void FindDiffContainer::logic() {
    const Uint32 now = EngineClock::now();
    // The value counts from end down to start. With start 1000, end 6000 and now 2000, the display
    // gets 5000; a start or end of 0 leaves the display untouched.
    if (mTimeProcess != nullptr && mTimeEnd != 0 && mTimeStart != 0 && mTimeActive) {
        // 32-bit wrap-around arithmetic, as the display's value.
        const Uint32 value = static_cast<Uint32>(mTimeStart) + static_cast<Uint32>(mTimeEnd) - now;
        mTimeProcess->setValue(static_cast<int32_t>(value));
    }
    if (mShaking && now - mShakeStart > kShakeMs) {
        setPosition(kRestX, kRestY);
        mShaking = false;
    }
    SpriteContain::logic();
}

void FindDiffContainer::shake() {
    if (mShaking) {
        return;
    }
    mShaking = true;
    setPosition(kShakeX, kShakeY);
    mShakeStart = EngineClock::now();
}

void FindDiffContainer::setTimeProcessObject(std::unique_ptr<TimeBar> bar) {
    // The old widget must not keep mTimeWatch in its listener list once its handle is dropped.
    unlinkTimeProcess();
    mTimeProcess = std::move(bar);
    if (mTimeProcess != nullptr && mTimeProcess->widget() != nullptr) {
        mTimeProcess->widget()->addDeathListener(&mTimeWatch);
    }
}

void FindDiffContainer::unlinkTimeProcess() {
    if (mTimeProcess != nullptr && mTimeProcess->widget() != nullptr) {
        mTimeProcess->widget()->removeDeathListener(&mTimeWatch);
    }
    mTimeProcess.reset();
}

void FindDiffContainer::TimeBarWatch::death(const gcn::Event& event) {
    // The dying widget is walking its listener list: forget it without touching that list.
    TimeBar* bar = mOwner.mTimeProcess.get();
    if (bar != nullptr && bar->widget() == event.getSource()) {
        mOwner.mTimeProcess.reset();
    }
}

void FindDiffContainer::setTimeProcess(int32_t start, int32_t end) {
    mTimeStart = start;
    mTimeEnd = end;
    if (mTimeProcess == nullptr) {
        return;
    }
    if (mTimeStart == 0) {
        std::printf("m_nTimeProcessStart == 0\n");
    }
    mTimeProcess->setMinMax(mTimeStart, mTimeEnd);
    if (mTimeStart == -1 || mTimeEnd == -1) {
        mTimeActive = false;
    }
}

bool FindDiffContainer::initRandomIndex(int32_t n) {
    mIndexPool.clear();
    // This gives back the memory of an earlier, possibly large pool.
    mIndexPool.shrink_to_fit();
    if (n < 1) {
        return true;
    }
    if (n > kMaxIndexCount) {
        return false;
    }
    try {
        mIndexPool.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The reserve above means these pushes never reallocate; n = 3 gives 1, 2, 3.
    for (int32_t i = 1; i <= n; ++i) {
        mIndexPool.push_back(i);
    }
    return true;
}

bool FindDiffContainer::popRandomIndex(int32_t& index) {
    if (mIndexPool.empty()) {
        return false;
    }
    // With pool {1, 2, 3} and rand() 7, at is 1, so index becomes 2 and the pool becomes {1, 3}.
    const std::size_t at = static_cast<std::size_t>(std::rand()) % mIndexPool.size();
    index = mIndexPool[at];
    mIndexPool.erase(mIndexPool.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}
