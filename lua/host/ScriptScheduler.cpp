#include "lua/host/ScriptScheduler.h"

extern "C" {
#include <lauxlib.h>
}

#include <cstring>
#include <new>

#include "platform/EngineClock.h"
#include "lua/host/LuaState.h"
#include "lua/host/ScriptInterrupt.h"

ScriptScheduler* gScheduler = nullptr;

namespace {

// True when the clock reading now has moved beyond tick: the wrapping difference is between
// 1 and 2^31 - 1 milliseconds.
bool passed(Uint32 now, Uint32 tick) {
    return static_cast<Uint32>(now - tick - 1) < 0x7FFFFFFFu;
}

// Calls the global function named by the std::string_view passed as light userdata.
int callTimer(lua_State* L) {
    const auto* name = static_cast<const std::string_view*>(lua_touserdata(L, 1));
    lua_pushlstring(L, name->data(), name->size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    lua_call(L, 0, 0);
    return 0;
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
    mWaiters.clear();
    mTimers.clear();
    mEvents.clear();
    if (gScheduler == this) {
        gScheduler = nullptr;
    }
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
}

void ScriptScheduler::wakeSleepers(lua_State* L) {
    // Records that stay are moved down over the freed ones. A resumed coroutine can only
    // append (by sleeping again); those records are visited in this same walk. The clock is
    // read again after every resume, the only thing in the walk that takes time.
    Uint32 now = mClock();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mSleepers.size(); ++i) {
        Sleeper record = mSleepers[i];
        if (!passed(now, record.wake)) {
            if (kept != i) {
                mSleepers[kept] = record;
            }
            ++kept;
            continue;
        }
        resumeThread(L, record.thread);
        luaL_unref(L, LUA_REGISTRYINDEX, record.ref);
        now = mClock();
    }
    mSleepers.resize(kept);
}

void ScriptScheduler::runTimers(lua_State* L) {
    // Timer functions may append timers (visited in this walk), restart or kill timers in
    // place; only this walk removes records. No reference into the list is held across a
    // call. As for sleepers, the clock is read again after every call.
    Uint32 now = mClock();
    std::size_t i = 0;
    while (i < mTimers.size()) {
        Timer& timer = mTimers[i];
        if (!timer.active) {
            mTimers.erase(mTimers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        // A negative interval counts as 0: the timer fires in every frame in which the clock
        // has moved, instead of running its schedule backwards.
        Uint32 step = timer.interval > 0 ? static_cast<Uint32>(timer.interval) : 0;
        Uint32 due = timer.last + step;
        if (!passed(now, due)) {
            continue;
        }
        timer.last = step != 0 ? due : now;
        // A failing timer function (or a missing one) cannot be caught by any script.
        std::string_view name(timer.name.text, timer.name.length);
        if (LuaState::protectedCall(L, callTimer, &name, mTraceback) != 0) {
            LuaState::fatal(L, mTraceback);
        }
        now = mClock();
    }
}

bool ScriptScheduler::addSleeper(lua_State* thread, int ref, Uint32 wakeTick) {
    dropWaits(thread);
    try {
        mSleepers.push_back(Sleeper{wakeTick, thread, ref});
    } catch (const std::bad_alloc&) {
        return false;
    }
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
    return true;
}

void ScriptScheduler::releaseWaiters(std::string_view event) {
    for (Waiter& waiter : mWaiters) {
        if (waiter.event.equals(event)) {
            waiter.released = true;
        }
    }
}

void ScriptScheduler::dropWaits(lua_State* thread) {
    for (Waiter& waiter : mWaiters) {
        if (waiter.thread == thread) {
            waiter.dropped = true;
        }
    }
}

ScriptScheduler::Timer* ScriptScheduler::findTimer(std::string_view name) {
    for (Timer& timer : mTimers) {
        if (timer.name.equals(name)) {
            return &timer;
        }
    }
    return nullptr;
}

bool ScriptScheduler::setTimer(std::string_view name, int32_t interval) {
    Timer* existing = findTimer(name);
    if (existing != nullptr) {
        existing->interval = interval;
        existing->last = mClock();
        existing->active = true;
        return true;
    }
    Timer timer;
    if (!timer.name.assign(name)) {
        return false;
    }
    timer.last = mClock();
    timer.interval = interval;
    timer.active = true;
    try {
        mTimers.push_back(timer);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ScriptScheduler::killTimer(std::string_view name) {
    Timer* timer = findTimer(name);
    if (timer != nullptr) {
        timer->active = false;
    }
}

bool ScriptScheduler::timerActive(std::string_view name) const {
    for (const Timer& timer : mTimers) {
        if (timer.name.equals(name)) {
            return timer.active;
        }
    }
    return false;
}

std::vector<ScriptScheduler::Event>::iterator ScriptScheduler::findEvent(std::string_view name) {
    auto it = mEvents.begin();
    while (it != mEvents.end() && !it->name.equals(name)) {
        ++it;
    }
    return it;
}

std::vector<ScriptScheduler::Event>::const_iterator ScriptScheduler::findEvent(
    std::string_view name) const {
    auto it = mEvents.begin();
    while (it != mEvents.end() && !it->name.equals(name)) {
        ++it;
    }
    return it;
}

bool ScriptScheduler::createEvent(std::string_view name, lua_State* owner) {
    if (findEvent(name) != mEvents.end()) {
        return false;
    }
    Event event;
    if (!event.name.assign(name)) {
        return false;
    }
    event.signalled = false;
    event.enabled = 1;
    event.owner = owner;
    try {
        mEvents.push_back(event);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool ScriptScheduler::deleteEvent(std::string_view name) {
    auto it = findEvent(name);
    if (it == mEvents.end()) {
        return false;
    }
    mEvents.erase(it);
    releaseWaiters(name);
    return true;
}

bool ScriptScheduler::setEvent(std::string_view name, bool signalled) {
    auto it = findEvent(name);
    if (it == mEvents.end()) {
        return false;
    }
    it->signalled = signalled;
    if (signalled) {
        releaseWaiters(name);
    }
    return true;
}

bool ScriptScheduler::eventExists(std::string_view name) const {
    return findEvent(name) != mEvents.end();
}

bool ScriptScheduler::eventSignalled(std::string_view name) const {
    auto it = findEvent(name);
    return it != mEvents.end() && it->signalled;
}
