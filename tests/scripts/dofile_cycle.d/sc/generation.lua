-- Each generation sleeps before it loads the next one, so no generation runs on top of
-- another: the chain is as long as it likes.
generations = generations + 1
lua_sleep(0)
if generations < 300 then
    lua_dofile("generation.lua")
end
