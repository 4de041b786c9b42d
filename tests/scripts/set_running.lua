-- stdout: stopped at 1000
-- args: --frames 50
-- setRunning(false) before the loop: the loop runs no frame at all.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
setRunning(false)
function exitGame()
    print("stopped at " .. GetTickCount())
end
