-- exit: 1
-- stderr: interrupted!
-- stdout: _print got interrupted!
-- A signal while a timer function (called unprotected on the main thread) loops forever: the
-- loop fails with "interrupted!" and, as any error there, takes the fatal error path.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
function _print(message)
    print("_print got " .. tostring(message):match("interrupted!"))
end
function _error()
end
function Stuck()
    io.popen("(sleep 0.2; kill -INT $PPID) >/dev/null 2>&1 &"):close()
    while true do
    end
end
lua_set_timer("Stuck", 40)
