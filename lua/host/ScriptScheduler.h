#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The scheduler's header names the interpreter only by pointer, so engine classes (a widget's
// sprite event) can reach it without the interpreter's headers.
struct lua_State;

// Sleeping coroutines, coroutines waiting for an event, named timers and named events, polled
// once per frame against the engine clock. Ticks are unsigned 32-bit milliseconds; "passed" means
// the clock has moved beyond a tick, counted on the wrapping 32-bit difference so that the
// counter's wrap-around neither ends a wait early nor holds it up.
class ScriptScheduler {
  public:
    // Names hold at most 255 bytes; longer names are refused, never cut into another name.
    static constexpr std::size_t kNameSize = 256;
    using Clock = Uint32 (*)();

    ScriptScheduler();
    // Frees every record without resuming or calling anything; never touches the
    // interpreter, which may already be closed.
    ~ScriptScheduler();
    ScriptScheduler(const ScriptScheduler&) = delete;
    ScriptScheduler& operator=(const ScriptScheduler&) = delete;

    // Resumes the waiters whose event was set before this tick, then due sleepers, then runs
    // due timers. Called at the top of every frame.
    void tick();

    // The main interpreter thread, set by the scheduler's owner; without one a tick does nothing.
    void setInterpreter(lua_State* L) { mInterpreter = L; }
    lua_State* interpreter() const { return mInterpreter; }
    // The clock the scheduler reads; by default EngineClock::now.
    void setClock(Clock clock) { mClock = clock; }
    Uint32 now() const { return mClock(); }

    // Sleepers. The record holds the registry reference ref that keeps thread alive; the
    // scheduler releases it when it frees the record after the wake. False (nothing kept)
    // when memory runs out.
    bool addSleeper(lua_State* thread, int ref, Uint32 wakeTick);
    std::size_t sleeperCount() const { return mSleepers.size(); }

    // Event waits. thread waits until the event of that name is set (setEvent with true)
    // after the wait began, or deleted; the record holds the registry reference ref as a
    // sleeper's does. A wait on a name that no event has, or added as released, ends at once.
    // A wait that ends is resumed at the next tick, never in the tick that ended it, so a
    // coroutine that waits again and again is resumed once per frame. A thread that begins a
    // new wait or sleep drops its earlier waits (it was resumed by other means). False
    // (nothing kept) when memory runs out.
    bool addWaiter(lua_State* thread, int ref, std::string_view event, bool released);
    std::size_t waiterCount() const { return mWaiters.size(); }

    // Timers. setTimer restarts an existing timer in place (interval, last tick = now,
    // active) or appends a new one; false for a name that is too long or out of memory.
    bool setTimer(std::string_view name, int32_t interval);
    // Marks the first timer of that name inactive; it is removed at the next tick.
    void killTimer(std::string_view name);
    std::size_t timerCount() const { return mTimers.size(); }
    bool timerActive(std::string_view name) const;

    // Events. createEvent is false when the name exists or is too long; deleteEvent is
    // false when no event has the name; setEvent is false when no event has the name. Setting
    // an event to true, and deleting it, ends the waits on it.
    bool createEvent(std::string_view name, lua_State* owner);
    bool deleteEvent(std::string_view name);
    bool setEvent(std::string_view name, bool signalled);
    bool eventExists(std::string_view name) const;
    // Whether the event was signalled; false for a missing event.
    bool eventSignalled(std::string_view name) const;
    std::size_t eventCount() const { return mEvents.size(); }

  private:
    struct Name {
        char text[kNameSize];
        std::size_t length;

        bool assign(std::string_view name);
        bool equals(std::string_view name) const;
    };

    struct Sleeper {
        Uint32 wake;
        lua_State* thread;
        int ref;
    };

    struct Waiter {
        Name event;
        lua_State* thread;
        int ref;
        bool released;  // the wait has ended; the thread is resumed at a tick
        bool due;       // released when the current walk began
        bool dropped;   // the thread began another wait: freed without a resume
    };

    struct Timer {
        Name name;
        Uint32 last;
        int32_t interval;
        bool active;
    };

    struct Event {
        Name name;
        bool signalled;
        unsigned char enabled;
        lua_State* owner;
    };

    void wakeWaiters(lua_State* L);
    void wakeSleepers(lua_State* L);
    // Resumes thread with no values when it is suspended (a failure is reported, not raised).
    static void resumeThread(lua_State* L, lua_State* thread);
    void releaseWaiters(std::string_view event);
    void dropWaits(lua_State* thread);
    void runTimers(lua_State* L);
    Timer* findTimer(std::string_view name);
    std::vector<Event>::iterator findEvent(std::string_view name);
    std::vector<Event>::const_iterator findEvent(std::string_view name) const;

    std::vector<Sleeper> mSleepers;
    std::vector<Waiter> mWaiters;
    std::vector<Timer> mTimers;
    std::vector<Event> mEvents;
    lua_State* mInterpreter = nullptr;
    Clock mClock;
    std::string mTraceback;  // where the last failing timer function failed
};

extern ScriptScheduler* gScheduler;
