-- exit: 1
-- stderr: quelmarind: lua_sleep cannot wait in a callback or timer: they run on the main thread; start a coroutine
-- cases: timer_ran
-- stdout: _print: lua_sleep cannot wait in a callback or timer: they run on the main thread; start a coroutine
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
