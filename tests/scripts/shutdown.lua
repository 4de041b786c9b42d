-- stdout: exitGame 1
-- args: --frames 3
-- exitGame runs exactly once, at shutdown, after the loop.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
local calls = 0
function exitGame()
    calls = calls + 1
    print("exitGame " .. calls)
end
