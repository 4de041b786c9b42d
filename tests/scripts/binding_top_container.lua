-- cases: before_gui non_objects
-- args: --frames 3
-- SetTopContainer takes only bound objects: before init_gui, and with any value that is not
-- one (nil, numbers, strings, tables, light userdata, other userdata), it does nothing and
-- the program runs on.

lua_dofile("testing.lua")

local function quietly(...)
    local ok, err = pcall(SetTopContainer, ...)
    return ok and select("#", SetTopContainer(...)) == 0, err
end

S_Init(0x20)
S_SetVideoMode(64, 64, 16, 0)

local ok, err = quietly(GetGameFrameObject())
check("before_gui", ok, err)

init_gui()
local values = { 5, "top", {}, GetGameFrameObject(), GetKeyListener(), io.stdout, newproxy(true) }
local failures = {}
for i, v in ipairs(values) do
    local fine, why = quietly(v)
    if not fine then failures[#failures + 1] = i .. ": " .. tostring(why) end
end
local fine, why = quietly(nil)
if not fine then failures[#failures + 1] = "nil: " .. tostring(why) end
fine, why = quietly()
if not fine then failures[#failures + 1] = "none: " .. tostring(why) end
check("non_objects", #failures == 0, table.concat(failures, "; "))
