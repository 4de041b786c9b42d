-- Loads itself: every level runs on top of the one that loaded it.
selfDepth = selfDepth + 1
lua_dofile("self.lua")
selfDone = selfDone + 1
