-- exit: 1
-- stderr: quelmarind: attempt to call a nil value
-- args: --frames 10
-- A timer whose global function does not exist takes the fatal error path.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_set_timer("noSuchFunction", 40)
