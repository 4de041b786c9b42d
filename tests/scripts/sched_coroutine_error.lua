-- cases: others_go_on
-- stderr: quelmarind: woke up broken
-- A sleeper that ends in an error ends alone: it is reported and the game goes on.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

coroutine.wrap(function()
    lua_sleep(40)
    error("woke up broken", 0)
end)()

lua_sleep(200)
print("ok others_go_on")
setRunning(false)
