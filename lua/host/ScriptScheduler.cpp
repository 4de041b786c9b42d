#include "lua/host/ScriptScheduler.h"

extern "C" {
#include <lauxlib.h>
}

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/EngineClock.h"
#include "lua/host/LuaState.h"
#include "lua/host/ScriptInterrupt.h"

ScriptScheduler* gScheduler = nullptr;

namespace {

// Calls the global function named by the std::string_view passed as light userdata.
int callTimer(lua_State* L) {
    const auto* name = static_cast<const std::string_view*>(lua_touserdata(L, 1));
    lua_pushlstring(L, name->data(), name->size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_call(L, 0, 0);
    return 0;
}

// Heap orders: the smallest first.
template <class T>
bool laterWake(const T& a, const T& b) {
    return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
}

template <class T>
bool laterSeq(const T& a, const T& b) {
    return a.seq > b.seq;
}

template <class T>
bool laterTimer(const T* a, const T* b) {
    return a->seq > b->seq;
}

}  // namespace

bool ScriptScheduler::Name::assign(std::string_view name) {
    if (name.size() >= kNameSize) {
        return false;
    }
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    length = name.size();
    return true;
}

bool ScriptScheduler::Name::equals(std::string_view name) const {
    return name.size() == length && std::memcmp(text, name.data(), length) == 0;
}

ScriptScheduler::ScriptScheduler() : mClock(EngineClock::now) {
    gScheduler = this;
}

ScriptScheduler::~ScriptScheduler() {
    mSleepers.clear();
    mWaking.clear();
    mSleepersLater.clear();
    mWaiters.clear();
    mReadyTimers.clear();
    mDoomed.clear();
    mDoomedLater.clear();
    mTimerDue.clear();
    mTimers.clear();
    mEvents.clear();
    if (gScheduler == this) {
        gScheduler = nullptr;
    }
}

ScriptScheduler::Time ScriptScheduler::readClock() {
    const Uint32 reading = mClock();
    mTime += static_cast<int32_t>(reading - mLastReading);
    mLastReading = reading;
    return mTime;
}

ScriptScheduler::Time ScriptScheduler::timeOf(Uint32 tick) const {
    return mTime + static_cast<int32_t>(tick - mLastReading);
}

void ScriptScheduler::tick() {
    lua_State* L = interpreter();
    if (L == nullptr) {
        return;
    }
    wakeWaiters(L);
    wakeSleepers(L);
    runTimers(L);
}

void ScriptScheduler::resumeThread(lua_State* L, lua_State* thread) {
    // Only a coroutine that is still suspended is resumed: one that was resumed by other
    // means and has ended since, or whose wait failed to yield, is left alone.
    if (lua_status(thread) != LUA_YIELD) {
        return;
    }
    // It runs on top of the frame loop now, not where it was started.
    lua_setlevel(L, thread);
    int status = ScriptInterrupt::resume(thread, 0);
    if (status != 0 && status != LUA_YIELD) {
        LuaState::reportThreadError(thread);
    }
}

void ScriptScheduler::wakeWaiters(lua_State* L) {
    if (mWaitersToWake == 0) {
        return;
    }
    // Only waits that had ended when the walk began are resumed; the rest, and records
    // appended by the resumed coroutines, wait for the next tick. Kept records move down over
    // the freed ones, as the sleepers' do.
    for (Waiter& waiter : mWaiters) {
        waiter.due = waiter.released;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mWaiters.size(); ++i) {
        if (!mWaiters[i].due && !mWaiters[i].dropped) {
            if (kept != i) {
                mWaiters[kept] = mWaiters[i];
            }
            ++kept;
            continue;
        }
        // The resume may append to the list: nothing refers into it meanwhile.
        lua_State* thread = mWaiters[i].thread;
        const int ref = mWaiters[i].ref;
        if (!mWaiters[i].dropped) {
            resumeThread(L, thread);
        }
        luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }
    mWaiters.resize(kept);
    mWaitersToWake = 0;
    for (const Waiter& waiter : mWaiters) {
        if (waiter.released || waiter.dropped) {
            ++mWaitersToWake;
        }
    }
}

void ScriptScheduler::collectSleepers(Time now, uint64_t cursor) {
    while (!mSleepers.empty() && mSleepers.front().wake < now) {
        std::pop_heap(mSleepers.begin(), mSleepers.end(), laterWake<Sleeper>);
        const Sleeper record = mSleepers.back();
        mSleepers.pop_back();
        if (record.seq > cursor) {
            mWaking.push_back(record);
            std::push_heap(mWaking.begin(), mWaking.end(), laterSeq<Sleeper>);
        } else {
            mSleepersLater.push_back(record);
        }
    }
}

void ScriptScheduler::wakeSleepers(lua_State* L) {
    // As a walk from the first record to the last that resumes each one due when it comes to
    // it: the due records are resumed in the order they were made. The clock is read again
    // after every resume, the only thing in the walk that takes time; a record the walk has
    // passed waits for the next tick. A resumed coroutine can only add records (by sleeping
    // again); they come after every other, so the walk reaches them.
    Time now = readClock();
    collectSleepers(now, 0);
    while (!mWaking.empty()) {
        std::pop_heap(mWaking.begin(), mWaking.end(), laterSeq<Sleeper>);
        const Sleeper record = mWaking.back();
        mWaking.pop_back();
        resumeThread(L, record.thread);
        luaL_unref(L, LUA_REGISTRYINDEX, record.ref);
        now = readClock();
        collectSleepers(now, record.seq);
    }
    for (const Sleeper& record : mSleepersLater) {
        mSleepers.push_back(record);
        std::push_heap(mSleepers.begin(), mSleepers.end(), laterWake<Sleeper>);
    }
    mSleepersLater.clear();
}

void ScriptScheduler::collectTimers(Time from, Time now) {
    if (from >= now) {
        return;
    }
    for (auto it = mTimerDue.lower_bound(DueEntry{from, 0, nullptr});
         it != mTimerDue.end() && it->due < now; ++it) {
        Timer* timer = it->timer;
        if (!timer->ready && timer->seq > mTimerCursor) {
            timer->ready = true;
            mReadyTimers.push_back(timer);
            std::push_heap(mReadyTimers.begin(), mReadyTimers.end(), laterTimer<Timer>);
        }
    }
}

void ScriptScheduler::removeDoomed(uint64_t seq) {
    while (!mDoomed.empty() && mDoomed.front()->seq < seq) {
        std::pop_heap(mDoomed.begin(), mDoomed.end(), laterTimer<Timer>);
        Timer* timer = mDoomed.back();
        mDoomed.pop_back();
        timer->doomed = false;
        if (!timer->active) {
            mTimers.erase(timer->name);  // frees it
        }
    }
}

void ScriptScheduler::runTimers(lua_State* L) {
    // As a walk from the first timer to the last that removes the killed timers it comes to
    // and calls each active one due when it comes to it: the due timers are called in the
    // order they were made, at most once per tick. Timer functions may add timers (the walk
    // reaches them), set timers again or kill them: a killed timer the walk has not passed yet
    // is removed when it passes, one it has passed (the timer being called, say) at the next
    // tick; until then setting it again keeps its place. As for sleepers, the clock is read
    // again after every call. No timer is freed during a call.
    Time now = readClock();
    mTimerWalk = true;
    mTimerCursor = 0;
    collectTimers(std::numeric_limits<Time>::min(), now);
    while (!mReadyTimers.empty()) {
        std::pop_heap(mReadyTimers.begin(), mReadyTimers.end(), laterTimer<Timer>);
        Timer* timer = mReadyTimers.back();
        mReadyTimers.pop_back();
        timer->ready = false;
        removeDoomed(timer->seq);
        // An earlier call may have killed or restarted it.
        const Time due = timer->last + timer->step();
        if (!timer->active || !(due < now)) {
            continue;
        }
        timer->last = timer->step() != 0 ? due : now;
        schedule(*timer);
        mTimerCursor = timer->seq;
        // A failing timer function (or a missing one) cannot be caught by any script.
        std::string_view name = timer->name;
        if (LuaState::protectedCall(L, callTimer, &name, mTraceback) != 0) {
            LuaState::fatal(L, mTraceback);
        }
        const Time later = readClock();
        collectTimers(now, later);
        now = later;
    }
    removeDoomed(std::numeric_limits<uint64_t>::max());
    mDoomed.swap(mDoomedLater);
    std::make_heap(mDoomed.begin(), mDoomed.end(), laterTimer<Timer>);
    mTimerWalk = false;
    mTimerCursor = 0;
}

bool ScriptScheduler::addSleeper(lua_State* thread, int ref, Uint32 wakeTick) {
    dropWaits(thread);
    try {
        mSleepers.push_back(Sleeper{timeOf(wakeTick), ++mSleeperSeq, thread, ref});
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::push_heap(mSleepers.begin(), mSleepers.end(), laterWake<Sleeper>);
    return true;
}

bool ScriptScheduler::addWaiter(lua_State* thread, int ref, std::string_view event, bool released) {
    dropWaits(thread);
    Waiter waiter;
    // A name no event can have is never set: the wait ends at once, as for a missing event.
    const bool named = waiter.event.assign(event);
    waiter.thread = thread;
    waiter.ref = ref;
    waiter.released = released || !named || !eventExists(event);
    waiter.due = false;
    waiter.dropped = false;
    try {
        mWaiters.push_back(waiter);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (waiter.released) {
        ++mWaitersToWake;
    }
    return true;
}

void ScriptScheduler::releaseWaiters(std::string_view event) {
    for (Waiter& waiter : mWaiters) {
        if (waiter.event.equals(event) && !waiter.released) {
            if (!waiter.dropped) {
                ++mWaitersToWake;
            }
            waiter.released = true;
        }
    }
}

void ScriptScheduler::dropWaits(lua_State* thread) {
    for (Waiter& waiter : mWaiters) {
        if (waiter.thread == thread && !waiter.dropped) {
            if (!waiter.released) {
                ++mWaitersToWake;
            }
            waiter.dropped = true;
        }
    }
}

ScriptScheduler::Timer* ScriptScheduler::findTimer(std::string_view name) const {
    auto it = mTimers.find(name);
    return it != mTimers.end() ? it->second.get() : nullptr;
}

void ScriptScheduler::schedule(Timer& timer) {
    const DueEntry entry{timer.last + timer.step(), timer.seq, &timer};
    if (timer.active) {
        // Moved without freeing and allocating: timers are rescheduled at every call.
        auto node = mTimerDue.extract(timer.entry);
        node.value() = entry;
        timer.entry = mTimerDue.insert(mTimerDue.end(), std::move(node));
    } else {
        // Timers set one after the other mostly come last (the same interval, a later seq).
        timer.entry = mTimerDue.emplace_hint(mTimerDue.end(), entry);
        timer.active = true;
    }
}

bool ScriptScheduler::setTimer(std::string_view name, int32_t interval) {
    Timer* timer = findTimer(name);
    const Time now = readClock();
    bool made = false;
    try {
        if (timer == nullptr) {
            if (name.size() >= kNameSize) {
                return false;
            }
            auto record = std::make_unique<Timer>();
            record->name = name;
            record->active = false;
            record->ready = false;
            record->doomed = false;
            record->seq = ++mTimerSeq;
            timer = record.get();
            mTimers.emplace(timer->name, std::move(record));
            made = true;
        }
        timer->interval = interval;
        timer->last = now;
        schedule(*timer);
    } catch (const std::bad_alloc&) {
        if (made && !timer->active) {
            mTimers.erase(name);  // a new timer that could not be scheduled
        }
        return false;
    }
    return true;
}

void ScriptScheduler::killTimer(std::string_view name) {
    Timer* timer = findTimer(name);
    if (timer == nullptr || !timer->active) {
        return;
    }
    mTimerDue.erase(timer->entry);
    timer->active = false;
    if (timer->doomed) {
        return;
    }
    timer->doomed = true;
    // Removed when the walk passes it: this tick's walk if it has not come to it yet.
    std::vector<Timer*>& queue = mTimerWalk && timer->seq <= mTimerCursor ? mDoomedLater : mDoomed;
    try {
        queue.push_back(timer);
    } catch (const std::bad_alloc&) {
        timer->doomed = false;  // stays as an inactive record until set again
        return;
    }
    if (&queue == &mDoomed) {
        std::push_heap(mDoomed.begin(), mDoomed.end(), laterTimer<Timer>);
    }
}

bool ScriptScheduler::timerActive(std::string_view name) const {
    const Timer* timer = findTimer(name);
    return timer != nullptr && timer->active;
}

ScriptScheduler::Event* ScriptScheduler::findEvent(std::string_view name) const {
    auto it = mEvents.find(name);
    return it != mEvents.end() ? it->second.get() : nullptr;
}

bool ScriptScheduler::createEvent(std::string_view name, lua_State* owner) {
    if (findEvent(name) != nullptr) {
        return false;
    }
    try {
        if (name.size() >= kNameSize) {
            return false;
        }
        auto event = std::make_unique<Event>();
        event->name = name;
        event->signalled = false;
        event->enabled = 1;
        event->owner = owner;
        const std::string_view key = event->name;
        mEvents.emplace(key, std::move(event));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ScriptScheduler::deleteEvent(std::string_view name) {
    auto it = mEvents.find(name);
    if (it == mEvents.end()) {
        return false;
    }
    mEvents.erase(it);
    releaseWaiters(name);
    return true;
}

bool ScriptScheduler::setEvent(std::string_view name, bool signalled) {
    Event* event = findEvent(name);
    if (event == nullptr) {
        return false;
    }
    event->signalled = signalled;
    if (signalled) {
        releaseWaiters(name);
    }
    return true;
}

bool ScriptScheduler::eventExists(std::string_view name) const {
    return findEvent(name) != nullptr;
}

bool ScriptScheduler::eventSignalled(std::string_view name) const {
    const Event* event = findEvent(name);
    return event != nullptr && event->signalled;
}
