-- cases: top_level_sleep equal_sleepers timer_every_100 timer_restart timer_reactivated_in_place kill_in_own_function dofile_sleeper
-- Sleepers and timers in the 40 ms frames of the virtual clock: the game script sleeps at its
-- top level, returns to init, and goes on from the frame loop.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

lua_dofile("testing.lua")

local log = {}
local function note(text)
    log[#log + 1] = text
end

-- Timer every 100 ms from 1000: fires in the frames after 1100, 1200, 1300 ...
local fired = {}
function every100()
    fired[#fired + 1] = GetTickCount()
end
lua_set_timer("every100", 100)

-- Set again at 1080: the period restarts there.
local restarted = {}
function restart()
    restarted[#restarted + 1] = GetTickCount()
end
lua_set_timer("restart", 100)

-- Killed and set again before the next tick: it keeps its place ahead of "second".
local order = {}
function first()
    order[#order + 1] = "first"
end
function second()
    order[#order + 1] = "second"
end
lua_set_timer("first", 200)
lua_set_timer("second", 200)
lua_kill_timer("first")
lua_set_timer("first", 200)

-- Kills itself the first time it runs.
local onceCount = 0
function once()
    onceCount = onceCount + 1
    lua_kill_timer("once")
end
lua_set_timer("once", 40)

-- Equal sleepers wake in the order in which they went to sleep.
for _, name in ipairs({"a", "b", "c"}) do
    coroutine.wrap(function()
        lua_sleep(120)
        note(name .. "@" .. GetTickCount())
    end)()
end

-- A script started with lua_dofile that sleeps is kept until it wakes.
lua_dofile("sleeper.sc")
collectgarbage("collect")

local startedAt = GetTickCount()
lua_sleep(0)
expect("top_level_sleep", startedAt .. " " .. GetTickCount(), "1000 1040")

lua_sleep(0) -- 1080
lua_set_timer("restart", 100)

lua_sleep(700) -- wakes in the first frame after 1780
expect("equal_sleepers", table.concat(log, " "), "a@1160 b@1160 c@1160")
expect("timer_every_100", table.concat(fired, " "), "1120 1240 1320 1440 1520 1640 1720")
expect("timer_restart", table.concat(restarted, " "), "1200 1320 1400 1520 1600 1720")
expect("timer_reactivated_in_place", table.concat(order, " "),
      "first second first second first second")
expect("kill_in_own_function", onceCount, 1)
expect("dofile_sleeper", dofileWoke, 1160)
setRunning(false)
