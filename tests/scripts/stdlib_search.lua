-- cases: paths library_modules game_module_wins not_found
-- args: --frames 1
-- require finds the engine library's modules after the game's own: package.path and
-- package.cpath are unchanged, a module in the game's modules/ takes the name, and a name found
-- nowhere lists the library's folders among the files tried.
lua_dofile("testing.lua")

check("paths", package.path == ".\\?.lua;!\\sc\\?.lua;!\\sc\\?\\init.lua;!\\?.lua;!\\?\\init.lua;modules/?.lua"
    and package.cpath == "modules/?.dll;.\\?.dll;!\\?.dll;!\\loadall.dll", package.path .. " " .. package.cpath)

local found = {}
for _, name in ipairs({"timer", "transition", "events"}) do
    local m = require(name)
    found[#found + 1] = name .. ":" .. type(m)
end
expect("library_modules", table.concat(found, " "), "timer:table transition:table events:table")

expect("game_module_wins", require("scene").mine, "the game's own scene module")

local ok, err = pcall(require, "nosuchmodule")
check("not_found", not ok and err:find("/stdlib/nosuchmodule.lua'", 1, true)
    and err:find("/../share/quelmarind/stdlib/nosuchmodule.lua'", 1, true)
    and err:find("modules/nosuchmodule.lua", 1, true) < err:find("/stdlib/nosuchmodule.lua", 1, true), err)

S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
