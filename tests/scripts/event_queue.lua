-- stdout: m_Event 1 
-- stdout: exitGame ran at 1080
-- args: --frames 100
-- An active event stops the pump: the quit behind it waits for the next frame.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
SDL_PushEvent(1)
SDL_PushEvent(12)
function exitGame()
    print("exitGame ran at " .. GetTickCount())
end
