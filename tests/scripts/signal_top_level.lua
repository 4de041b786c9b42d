-- cases: shutdown
-- stderr: game.sc:
-- stderr: interrupted!
-- A SIGINT while the game script's top level loops forever: the loop fails with
-- "interrupted!" and the program shuts down normally (exitGame runs, exit status 0).
lua_dofile("testing.lua")
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
function exitGame()
    print("ok shutdown")
end

-- io.popen leaves SIGINT alone (os.execute would ignore it while it waits).
local sender = io.popen("kill -INT $PPID")
sender:read("*a")
sender:close()
while true do
end
