-- exit: 1
-- cases: before printed
-- stderr: game.sc:13: boom in a timer call
-- stderr: stack traceback:
-- args: --frames 20
-- An error in a timer call takes the path of an error in an engine timer function: the fatal
-- path (message, traceback, _print, exit status 1); later calls never run.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_dofile("testing.lua")
local timer = require "timer"
timer.after(40, function() print("ok before") ; error("boom in a timer call") end)
timer.after(200, function() print("not ok after the error") end)
-- (the fatal path writes the message to standard output without a line end)
function _print(msg) print("") print("ok printed") end
