-- cases: paths require_lua require_native loadlib dofile_script dofile_missing
-- stdout: helper running in a coroutine: true
-- stderr: cannot open
-- args: --frames 1
-- Module search and script loading from the game script.
lua_dofile("testing.lua")

check("paths", package.path == ".\\?.lua;!\\sc\\?.lua;!\\sc\\?\\init.lua;!\\?.lua;!\\?\\init.lua;modules/?.lua"
    and package.cpath == "modules/?.dll;.\\?.dll;!\\?.dll;!\\loadall.dll", package.path .. " " .. package.cpath)

local greeting = require("greeting")
check("require_lua", greeting.text == "hello from a module")

local ok, err = pcall(require, "native")
check("require_native", not ok and err:find("dynamic libraries not enabled; check your Lua installation", 1, true)
    and err:find("modules/native.dll", 1, true), err)

local f, msg = package.loadlib("modules/native.dll", "luaopen_native")
check("loadlib", f == nil and msg == "dynamic libraries not enabled; check your Lua installation", msg)

lua_dofile("helper.lua")
check("dofile_script", helperRan == true)
lua_dofile("no-such-script.lua")
check("dofile_missing", true)

S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
