-- cases: after_once every_count same_due_order cancel_pending cancel_inside added_in_fn every_pace idle_ticks bad_arguments
-- args: --frames 60
-- The engine library's timer module on the virtual clock (40 ms frames from 1000): when calls
-- run, in what order, repeating, cancelling and adding from inside a call.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_dofile("testing.lua")

local timer = require "timer"
local start = GetTickCount()

-- More than 100 ms must have passed: the frame at 1120 (as lua_set_timer and lua_sleep).
local afterTimes = {}
timer.after(100, function() afterTimes[#afterTimes + 1] = GetTickCount() end)

-- Three times, 100 ms apart from when each was due: 1120, 1240 (due 1200), 1320 (due 1300).
local everyTimes = {}
timer.every(100, function() everyTimes[#everyTimes + 1] = GetTickCount() end, 3)

-- Same due time: creation order, also against the heap's reshuffling by other entries.
local order = {}
for i = 1, 8 do
    timer.after(200, function() order[#order + 1] = i end)
    timer.after(200 + i * 7, function() end)
end

local cancelled = false
local h = timer.after(80, function() cancelled = true end)
timer.cancel(h)
timer.cancel(h)  -- twice: nothing

-- A repeating call that cancels itself on its second turn.
local turns = 0
timer.every(40, function(self)
    turns = turns + 1
    if turns == 2 then timer.cancel(self) end
end)

-- A call added from inside a call with no delay runs in the next frame, not in this one.
local inner = {}
timer.after(40, function()
    inner[#inner + 1] = GetTickCount()
    timer.after(0, function() inner[#inner + 1] = GetTickCount() end)
end)

-- A call every 10 ms runs once a frame and does not fall behind the clock.
local fast = {}
timer.every(10, function() fast[#fast + 1] = GetTickCount() end, 4)

timer.after(1000, function()
    expect("after_once", table.concat(afterTimes, " "), "1120")
    expect("every_count", table.concat(everyTimes, " "), "1120 1240 1320")
    expect("same_due_order", table.concat(order, " "), "1 2 3 4 5 6 7 8")
    check("cancel_pending", not cancelled)
    expect("cancel_inside", turns, 2)
    expect("added_in_fn", table.concat(inner, " "), "1080 1120")
    expect("every_pace", table.concat(fast, " "), "1040 1080 1120 1160")
    -- Nothing is pending but this call and the hundred far ones below.
    expect("idle_ticks", timer.pending(), 100)
    local bad = {}
    for _, call in ipairs({
        function() timer.after("x", print) end,
        function() timer.after(10, 5) end,
        function() timer.every(10, print, "x") end,
    }) do
        local ok, err = pcall(call)
        bad[#bad + 1] = ok and "ok" or err:match("bad argument #%d to '%a+'")
    end
    expect("bad_arguments", table.concat(bad, ", "),
        "bad argument #1 to 'after', bad argument #2 to 'after', bad argument #3 to 'every'")
    S_Quit()
end)
for i = 1, 100 do
    timer.after(100000 + i, function() print("not ok far " .. i) end)
end

