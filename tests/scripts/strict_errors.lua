-- args: --strict --frames 50
-- exit: 1
-- stderr: quelmarind: a later failure
-- stdout: stopped at 1080
-- --strict: the first script error that reaches standard error after start-up (here the game
-- script's own coroutine dying after its first lua_sleep) ends the run with status 1, at the
-- end of that frame, through the normal shut-down.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
SetTopContainer(Container())
function exitGame()
    print("stopped at " .. GetTickCount())
end
lua_sleep(40)
error("a later failure", 0)
