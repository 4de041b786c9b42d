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

-- The signal comes while the loop below runs. (os.execute would ignore SIGINT while it
-- waits; io.popen leaves it alone.)
io.popen("(sleep 0.2; kill -INT $PPID) >/dev/null 2>&1 &"):close()
while true do
end
