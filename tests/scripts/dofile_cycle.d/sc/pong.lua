pingDepth = pingDepth + 1
lua_dofile("ping.lua")
pingDone = pingDone + 1
