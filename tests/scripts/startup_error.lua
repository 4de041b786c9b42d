-- exit: 1
-- stderr: attempt to index local 'x' (a nil value)
-- stderr: sc/game.sc failed during start-up (the error above); nothing to run
-- stdout: shut down
-- A game script that fails during its start-up (before its first lua_sleep) ends the run with
-- status 1 after its message, even with a screen and a top container: no frame loop runs on
-- behind the loading picture (this test has no frame limit), and the normal shut-down follows.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
SetTopContainer(Container())
function exitGame()
    print("shut down")
end
local x = nil
x.field = 1
