-- cases: self_cycle ping_pong game_goes_on sleeping_generations
-- stderr: C stack overflow
-- args: --frames 400
-- lua_dofile cycles end in "C stack overflow" in the innermost file; every outer file goes on.
lua_dofile("testing.lua")
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

selfDepth, selfDone = 0, 0
lua_dofile("self.lua")
check("self_cycle", selfDepth > 20 and selfDepth < 200 and selfDone == selfDepth,
    "depth " .. selfDepth .. ", finished " .. selfDone)

pingDepth, pingDone = 0, 0
lua_dofile("ping.lua")
check("ping_pong", pingDepth > 20 and pingDepth < 200 and pingDone == pingDepth,
    "depth " .. pingDepth .. ", finished " .. pingDone)

check("game_goes_on", true)
print("self depth " .. selfDepth)

generations = 0
lua_dofile("generation.lua")
while generations < 300 and GetTickCount() < 20000 do
    lua_sleep(40)
end
expect("sleeping_generations", generations, 300)
setRunning(false)
