-- timer: calls a function after a delay, or repeatedly, on the engine clock.
--
--   local timer = require "timer"
--   local h = timer.after(500, function() LOG("half a second later") end)
--   timer.every(1000, tick, 3)     -- three times, a second apart
--   timer.cancel(h)
--
-- Pending calls wait in one binary heap ordered by due time (then by creation), driven by a
-- single engine timer ("__stdlib_timer") set to go off when the first of them is due: a frame
-- in which nothing is due costs nothing here, however many calls wait. A call is due in the
-- first frame in which more than its delay has passed on the engine clock (GetTickCount), as
-- for lua_set_timer, so runs on the virtual clock repeat exactly. Functions run on the main
-- thread like any timer function: an error in one takes the engine's path for a failing timer
-- (reported, the program ends).

local GetTickCount, lua_set_timer, lua_kill_timer = GetTickCount, lua_set_timer, lua_kill_timer
local floor, type, error = math.floor, type, error

local timer = {}

local heap = {}     -- heap[1] is the next due; each entry is a handle
local size = 0
local created = 0   -- creation counter: same-due calls run in creation order
local armed        -- the due time the engine timer is set for; false: stopped; nil: to be set

local function before(a, b)
    if a.due ~= b.due then
        return a.due < b.due
    end
    return a.seq < b.seq
end

local function place(entry, i)
    heap[i] = entry
    entry.slot = i
end

local function up(i)
    local entry = heap[i]
    while i > 1 do
        local parent = floor(i / 2)
        local p = heap[parent]
        if not before(entry, p) then
            break
        end
        place(p, i)
        i = parent
    end
    place(entry, i)
end

local function down(i)
    local entry = heap[i]
    while true do
        local child = 2 * i
        if child > size then
            break
        end
        if child < size and before(heap[child + 1], heap[child]) then
            child = child + 1
        end
        local c = heap[child]
        if not before(c, entry) then
            break
        end
        place(c, i)
        i = child
    end
    place(entry, i)
end

local function push(entry)
    size = size + 1
    heap[size] = entry
    up(size)
end

-- Takes the entry at slot i out of the heap.
local function remove(i)
    local entry = heap[i]
    local last = heap[size]
    heap[size] = nil
    size = size - 1
    entry.slot = nil
    if i <= size then
        place(last, i)
        if i > 1 and before(last, heap[floor(i / 2)]) then
            up(i)
        else
            down(i)
        end
    end
    return entry
end

-- Sets the engine timer for the first pending call (a timer of that name is set again from
-- now), or stops it when nothing waits. The engine calls it in the first frame in which more
-- than the interval has passed: the frame in which that call is due.
local function arm(now)
    if size == 0 then
        if armed ~= false then
            lua_kill_timer("__stdlib_timer")
        end
        armed = false
    elseif armed ~= heap[1].due then
        armed = heap[1].due
        lua_set_timer("__stdlib_timer", armed - now)
    end
end

-- The engine timer's function: runs every call that is due now, the heap whole before each
-- call (a function may add, cancel or fail). A repeating call runs at most once per frame; its
-- next turn is counted from when it was due, so it keeps its pace (but never falls behind the
-- clock).
function __stdlib_timer()
    local now = GetTickCount()
    local again
    while size > 0 and heap[1].due < now do
        local entry = remove(1)
        if entry.count > 1 then
            entry.count = entry.count - 1
            entry.due = entry.due + entry.ms
            if entry.due < now then
                entry.due = now
            end
            again = again or {}
            again[#again + 1] = entry
        else
            entry.done = true
        end
        entry.fn(entry)
    end
    if again then
        for i = 1, #again do
            if not again[i].done then
                push(again[i])
            end
        end
    end
    armed = nil
    arm(now)
end

local function schedule(ms, fn, count, name)
    if type(ms) ~= "number" then
        error("bad argument #1 to '" .. name .. "' (number expected, got " .. type(ms) .. ")", 3)
    end
    if type(fn) ~= "function" then
        error("bad argument #2 to '" .. name .. "' (function expected, got " .. type(fn) .. ")", 3)
    end
    if ms < 0 then
        ms = 0
    end
    created = created + 1
    local now = GetTickCount()
    local entry = {due = now + ms, seq = created, ms = ms, fn = fn, count = count}
    push(entry)
    if heap[1] == entry then
        arm(now)
    end
    return entry
end

-- Calls fn(handle) once, in the first frame after ms milliseconds; returns the handle.
function timer.after(ms, fn)
    return schedule(ms, fn, 1, "after")
end

-- Calls fn(handle) every ms milliseconds (at most once a frame), count times or until
-- cancelled; returns the handle.
function timer.every(ms, fn, count)
    if count ~= nil and type(count) ~= "number" then
        error("bad argument #3 to 'every' (number expected, got " .. type(count) .. ")", 2)
    end
    if count ~= nil and count < 1 then
        count = 1
    end
    return schedule(ms, fn, count and floor(count) or math.huge, "every")
end

-- Stops a pending call; a handle that has run out or was cancelled changes nothing. Works from
-- inside the call's own function.
function timer.cancel(handle)
    if type(handle) ~= "table" or handle.done then
        return
    end
    handle.done = true
    if handle.slot and heap[handle.slot] == handle then
        remove(handle.slot)
    end
end

-- How many calls are pending.
function timer.pending()
    return size
end

return timer
