-- ping -> pong -> ping ...
pingDepth = pingDepth + 1
lua_dofile("pong.lua")
pingDone = pingDone + 1
