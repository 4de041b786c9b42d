-- Started by lua_dofile, which does not keep the coroutine.
lua_sleep(150)
dofileWoke = GetTickCount()
