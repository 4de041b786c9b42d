-- exit: 1
-- stderr: quelmarind: attempt to yield across metamethod/C-call boundary
-- cases: timer_ran
-- stdout: _print: attempt to yield across metamethod/C-call boundary
-- args: --frames 10
-- A timer function runs on the main thread, which cannot sleep: the fatal error path.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

function _print(message)
    print("_print: " .. tostring(message))
end

function naps()
    print("ok timer_ran")
    lua_sleep(10)
    print("not ok timer_ran: lua_sleep returned on the main thread")
end
lua_set_timer("naps", 40)
