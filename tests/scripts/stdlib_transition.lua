-- cases: easings_ends linear_steps exact_end on_complete_after_end several_properties takes_over partial_takeover cancel_stays delay sprite_values unknown_easing missing_method
-- args: --frames 40
-- The engine library's transition module on the virtual clock (40 ms frames from 1000):
-- eased in-between values, exact end values, onComplete, several transitions on one object,
-- taking a property over, cancel and delay.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_dofile("testing.lua")

local transition = require "transition"

local names = {"linear", "inQuad", "outQuad", "inOutQuad", "inCubic", "outCubic", "inOutCubic",
    "inBack", "outBack", "inOutBack", "inElastic", "outElastic", "inOutElastic", "inBounce",
    "outBounce", "inOutBounce", "inSine", "outSine", "inOutSine", "inExpo", "outExpo",
    "inOutExpo", "inCirc", "outCirc", "inOutCirc", "inQuart", "outQuart", "inOutQuart"}
local wrong = {}
for _, name in ipairs(names) do
    local f = transition.easing[name]
    if not f or math.abs(f(0)) > 1e-9 or math.abs(f(1) - 1) > 1e-9 then
        wrong[#wrong + 1] = name
    end
end
check("easings_ends", #wrong == 0, table.concat(wrong, " "))

top = Container()
top:setSize(240, 320)
SetTopContainer(top)
local function box(x, y)
    local c = Container()
    c:setDimension(x, y, 10, 10)
    top:add(c)
    return c
end

-- Linear over 200 ms from the frame at 1040: 1/5, 2/5, ... of the way each frame.
local a = box(0, 0)
local steps = {}
transition.to(a, {x = 100, time = 200})
-- outElastic overshoots on the way; the last frame lands exactly.
local b = box(0, 0)
local ended = {}
transition.to(b, {x = 37, y = 91, width = 33, time = 120, easing = "outElastic",
    onComplete = function(o, h)
        ended[#ended + 1] = string.format("%d,%d %d", o:getX(), o:getY(), select(3, o:getDimension()))
    end})

-- Two transitions on one object at once (x and y), and a third that takes y over later.
local c = box(0, 0)
local cDone = {}
transition.to(c, {x = 80, time = 160, onComplete = function() cDone[#cDone + 1] = "x" end})
transition.to(c, {y = 80, time = 400, onComplete = function() cDone[#cDone + 1] = "y" end})
transition.to(c, {y = 10, time = 80, delay = 120, onComplete = function() cDone[#cDone + 1] = "y2" end})

-- A transition of x and y that loses y half-way goes on with x alone.
local e = box(0, 0)
local eDone = {}
transition.to(e, {x = 100, y = 100, time = 200, onComplete = function() eDone[#eDone + 1] = "xy" end})
transition.to(e, {y = 0, time = 40, delay = 80})

-- Cancelled half-way: stays there; its onComplete never runs.
local d = box(0, 0)
local dh = transition.to(d, {x = 200, time = 400, onComplete = function() print("not ok cancelled ran") end})

-- Alpha, zoom and angle on an object that records the calls.
local calls = {}
local sprite = {
    getX = function() return 0 end, getY = function() return 0 end,
    getDimension = function() return 0, 0, 20, 10 end,
    GetAngle = function() return 90 end,
    SetAlpha = function(_, v) calls[#calls + 1] = "a" .. v end,
    SetZoom = function(_, w, h) calls[#calls + 1] = "z" .. w .. "x" .. h end,
    SetAngle = function(_, v) calls[#calls + 1] = "r" .. v end,
}
transition.to(sprite, {alpha = 0, zoom = {40, 30}, angle = 0, time = 80})

local frames = 0
function sample()
    frames = frames + 1
    steps[#steps + 1] = a:getX()
    if frames == 5 then
        transition.cancel(dh)
    end
end
lua_set_timer("sample", 0)

local delayed = box(5, 5)
local delayStart
transition.to(delayed, {x = 45, time = 40, delay = 200, onComplete = function()
    delayStart = GetTickCount()
end})

function report()
    lua_kill_timer("report")
    expect("linear_steps", table.concat(steps, " ", 1, 6), "20 40 60 80 100 100")
    expect("exact_end", ended[1], "37,91 33")
    check("on_complete_after_end", #ended == 1, #ended)
    expect("several_properties", c:getX() .. "," .. c:getY(), "80,10")
    expect("takes_over", table.concat(cDone, " "), "x y2")
    expect("partial_takeover", e:getX() .. "," .. e:getY() .. " " .. table.concat(eDone), "100,0 xy")
    expect("cancel_stays", d:getX(), 100)
    expect("delay", delayStart, 1240)
    expect("sprite_values", table.concat(calls, " "), "a128 z30x20 r45 a0 z40x30 r0")
    local ok, err = pcall(transition.to, a, {x = 1, easing = "wobbly"})
    check("unknown_easing", not ok and err:find("unknown easing 'wobbly'", 1, true), err)
    ok, err = pcall(transition.to, a, {alpha = 1})
    check("missing_method", not ok and err:find("the object has no SetAlpha (for alpha)", 1, true), err)
    S_Quit()
end
lua_set_timer("report", 800)
