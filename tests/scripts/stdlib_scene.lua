-- cases: create_once hooks_order at_once slide_middle slide_end fade_swap unknown_scene bad_effect
-- args: --frames 40
-- The engine library's scene module on the virtual clock (40 ms frames from 1000): each
-- scene's container is made once, leave and enter run in order, a go without an effect
-- switches at once, slide and fade run over their time and end with the new scene's container
-- back at its place.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_dofile("testing.lua")

local scene = require "scene"
local log = {}
local made = {}
for _, name in ipairs({"a", "b", "c"}) do
    scene.define(name, {
        create = function(s)
            made[name] = (made[name] or 0) + 1
            local c = Container()
            c:setSize(240, 320)
            return c
        end,
        enter = function(s) log[#log + 1] = "enter " .. s.name end,
        leave = function(s) log[#log + 1] = "leave " .. s.name end,
    })
end

scene.go("a")
scene.go("b")
check("at_once", scene.current() == "b" and scene.get("b").container ~= nil, scene.current())
scene.go("a", {effect = "slide", time = 200})

local A, B = scene.get("a").container, scene.get("b").container
local samples = {}
function sample()
    samples[#samples + 1] = A:getX() .. "/" .. B:getX()
end
lua_set_timer("sample", 0)

local ok, err = pcall(scene.go, "nowhere")
check("unknown_scene", not ok and err:find("no scene named 'nowhere'", 1, true), err)
ok, err = pcall(scene.go, "c", {effect = "spin"})
check("bad_effect", not ok and err:find("unknown effect 'spin'", 1, true), err)

function fadeLater()
    lua_kill_timer("fadeLater")
    scene.go("c", {effect = "fade", time = 160})
end
lua_set_timer("fadeLater", 400)

function report()
    lua_kill_timer("report")
    check("create_once", made.a == 1 and made.b == 1 and made.c == 1)
    expect("hooks_order", table.concat(log, ", "),
        "enter a, leave a, enter b, leave b, enter a, leave a, enter c")
    -- The slide (inOutQuad over 200 ms, from 1000): B leaves to the left, A comes in.
    expect("slide_middle", samples[1] .. " " .. samples[3], "221/-19 77/-163")
    expect("slide_end", samples[5] .. " " .. samples[6], "0/0 0/0")
    -- The fade from 1440 over 160 ms: the new scene's container goes into the effect's
    -- container at the half-way frame and comes out at its place.
    local C = scene.get("c").container
    expect("fade_swap", C:getX() .. "," .. C:getY(), "0,0")
    S_Quit()
end
lua_set_timer("report", 1000)
