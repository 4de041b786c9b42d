-- exit: 143
-- stderr: interrupted!
-- stdout: exitGame started
-- A second signal ends the process at once, here while exitGame loops forever.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
function exitGame()
    print("exitGame started")
    io.stdout:flush()
    -- Sent while the loop below runs.
    io.popen("(sleep 0.2; kill -TERM $PPID) >/dev/null 2>&1 &"):close()
    while true do
    end
end

local sender = io.popen("kill -TERM $PPID")
sender:read("*a")
sender:close()
while true do
end
