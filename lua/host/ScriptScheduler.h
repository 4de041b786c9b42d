#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The scheduler's header names the interpreter only by pointer, so engine classes (a widget's
// sprite event) can reach it without the interpreter's headers.
struct lua_State;

// Sleeping coroutines, coroutines waiting for an event, named timers and named events, polled
// once per frame against the engine clock. Ticks are unsigned 32-bit milliseconds; "passed" means
// the clock has moved beyond a tick, counted on the wrapping 32-bit difference so that the
// counter's wrap-around neither ends a wait early nor holds it up.
//
// Sleepers and timers keep the order in which they were made (a timer set again keeps its
// place), and a tick resumes and calls the due ones in that order, as a walk over the records
// from the first to the last would. They are indexed by due time, so a tick costs nothing for
// records that are not due; timers and events are found by name through a hash index.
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
    // Reads the clock (as every reading of the scheduler's own does).
    Uint32 now() {
        readClock();
        return mLastReading;
    }

    // Sleepers. The record holds the registry reference ref that keeps thread alive; the
    // scheduler releases it when it frees the record after the wake. False (nothing kept)
    // when memory runs out.
    bool addSleeper(lua_State* thread, int ref, Uint32 wakeTick);
    std::size_t sleeperCount() const {
        return mSleepers.size() + mWaking.size() + mSleepersLater.size();
    }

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
    // The clock extended to 64 bits: it goes on counting across the 32-bit wrap-around, so due
    // times order simply. A record is due when the clock has moved beyond its time.
    using Time = int64_t;

    struct Name {
        char text[kNameSize];
        std::size_t length;

        bool assign(std::string_view name);
        bool equals(std::string_view name) const;
        std::string_view view() const { return std::string_view(text, length); }
    };

    // seq numbers the records in the order they were made: the order of a walk.
    struct Sleeper {
        Time wake;
        uint64_t seq;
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

    struct Timer;
    struct DueEntry {
        Time due;
        uint64_t seq;
        Timer* timer;
        bool operator<(const DueEntry& other) const {
            return due != other.due ? due < other.due : seq < other.seq;
        }
    };
    using DueSet = std::set<DueEntry>;

    // Timer and event names are kept at their own length (at most kNameSize - 1 bytes).
    struct Timer {
        std::string name;
        Time last;
        int32_t interval;
        bool active;  // scheduled in mTimerDue
        bool ready;   // in mReadyTimers
        bool doomed;  // in mDoomed or mDoomedLater
        uint64_t seq;
        DueSet::iterator entry;  // while active

        // A negative interval counts as 0: the timer fires in every frame in which the clock
        // has moved, instead of running its schedule backwards.
        Time step() const { return interval > 0 ? interval : 0; }
    };

    struct Event {
        std::string name;
        bool signalled;
        unsigned char enabled;
        lua_State* owner;
    };

    // Reads the clock and extends it to 64 bits (a reading may go back by up to 2^31 - 1 ms).
    Time readClock();
    // The extended time of a 32-bit tick near the last reading.
    Time timeOf(Uint32 tick) const;

    void wakeWaiters(lua_State* L);
    void wakeSleepers(lua_State* L);
    // Moves the sleepers due at now into mWaking, those the walk has passed (seq up to
    // cursor) into mSleepersLater.
    void collectSleepers(Time now, uint64_t cursor);
    // Resumes thread with no values when it is suspended (a failure is reported, not raised).
    static void resumeThread(lua_State* L, lua_State* thread);
    void releaseWaiters(std::string_view event);
    void dropWaits(lua_State* thread);

    void runTimers(lua_State* L);
    // Queues the timers due before now whose due time is from on and that the walk has not
    // passed.
    void collectTimers(Time from, Time now);
    // Removes the killed timers the walk has passed (made before seq) that were not set again.
    void removeDoomed(uint64_t seq);
    void schedule(Timer& timer);
    Timer* findTimer(std::string_view name) const;
    Event* findEvent(std::string_view name) const;

    Uint32 mLastReading = 0;
    Time mTime = 0;

    std::vector<Sleeper> mSleepers;       // heap on (wake, seq)
    std::vector<Sleeper> mWaking;         // heap on seq: the due sleepers of the running walk
    std::vector<Sleeper> mSleepersLater;  // due, but passed by the running walk
    uint64_t mSleeperSeq = 0;

    std::vector<Waiter> mWaiters;
    std::size_t mWaitersToWake = 0;  // released or dropped

    std::unordered_map<std::string_view, std::unique_ptr<Timer>> mTimers;  // by name
    DueSet mTimerDue;                  // the active timers by due time
    std::vector<Timer*> mReadyTimers;  // heap on seq: due timers the walk has still to visit
    std::vector<Timer*> mDoomed;       // heap on seq: killed timers the walk has still to pass
    std::vector<Timer*> mDoomedLater;  // killed behind the running walk: for the next walk
    uint64_t mTimerSeq = 0;
    uint64_t mTimerCursor = 0;  // the timer being called by the running walk
    bool mTimerWalk = false;

    std::unordered_map<std::string_view, std::unique_ptr<Event>> mEvents;  // by name
    lua_State* mInterpreter = nullptr;
    Clock mClock;
    std::string mTraceback;  // where the last failing timer function failed
};

extern ScriptScheduler* gScheduler;
