-- args: --frames 2
-- A game without exitGame shuts down silently with status 0.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
