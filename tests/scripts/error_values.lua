-- exit: 1
-- stderr: quelmarind: (error object is a table value)
-- stderr: quelmarind: a table that says so
-- stderr: quelmarind: (error object is a nil value)
-- Errors whose value is not a string still get a message line: the value's __tostring text,
-- else its type. Dead coroutines (reported, the game goes on), then a timer whose error
-- escapes every protected call (the fatal path, status 1).
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
SetTopContainer(Container())
coroutine.wrap(function()
    lua_sleep(40)
    error({})
end)()
function exitGame() end
local shown = setmetatable({}, {__tostring = function() return "a table that says so" end})
function Fail()
    error(shown)
end
lua_dofile("nil_error.sc")
lua_sleep(80)
lua_set_timer("Fail", 40)
