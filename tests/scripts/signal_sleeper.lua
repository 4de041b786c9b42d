-- cases: looping_sleeper_stopped other_sleeper_runs loop_ended shutdown
-- stderr: interrupted!
-- args: --frames 100
-- A SIGTERM while a coroutine woken in the frame loop loops forever: that coroutine fails with
-- "interrupted!", the rest of the frame runs as usual, and the loop ends after it.
lua_dofile("testing.lua")
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

local stuck = coroutine.create(function()
    lua_sleep(80)
    io.popen("(sleep 0.2; kill -TERM $PPID) >/dev/null 2>&1 &"):close()
    while true do
    end
end)
coroutine.resume(stuck)
local otherRan = false
coroutine.wrap(function()
    lua_sleep(80)
    local n = 0
    for i = 1, 100000 do
        n = n + i
    end
    otherRan = n == 5000050000
end)()
function exitGame()
    check("loop_ended", GetTickCount() < 1000 + 10 * 40, GetTickCount())
    check("looping_sleeper_stopped", coroutine.status(stuck) == "dead", coroutine.status(stuck))
    check("other_sleeper_runs", otherRan)
    print("ok shutdown")
end
