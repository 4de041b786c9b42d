-- cases: tap drag nodrag glide arrive errors ids
-- args: --frames 30 --input input.txt
-- Containers and windows built by a script: taps and drags replayed from an input file reach
-- the callbacks with the widgets' ids, a window is dragged by its top strip only, a glide
-- follows the easing curve frame by frame, and the child-list errors reach the script.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")

local events = {}
function OnMousePress(id, button, x, y) events[#events + 1] = "press " .. id .. " " .. x .. "," .. y end
function OnMouseRelease(id, button, x, y) events[#events + 1] = "release " .. id .. " " .. x .. "," .. y end
function OnMouseMove() end
function OnMouseDragged() end

top = Container()
top:setSize(240, 320)
top:setOpaque(true)
SetTopContainer(top)

win = Window()
win:setSize(100, 80)
top:add(win, 20, 40)
inner = Container()
inner:setSize(20, 20)
inner:setActionEventId("inner")
inner:addMouseListener(GetMouseListener())
win:add(inner, 10, 20)

glider = Container()
glider:setSize(10, 10)
top:add(glider, 0, 200)
glider:moveTo(100, 250, 500)      -- starts at the clock of start-up, 1000

-- The glide's position after elapsed milliseconds, as the engine computes it.
local function eased(from, to, elapsed)
    local t = elapsed / 500
    local s = (1 - (1 - t) ^ 2) ^ 2
    return math.floor((to - from) * s + from)
end

local frame = 0
local glideOk, glideWhy = true, ""
function probe()
    frame = frame + 1
    -- The timer runs before the frame's GUI logic: the glide shows the previous frame's step.
    local elapsed = (frame - 1) * 40
    if frame >= 2 and elapsed <= 500 then
        local x, y = glider:getX(), glider:getY()
        if x ~= eased(0, 100, elapsed) or y ~= eased(200, 250, elapsed) then
            glideOk = false
            glideWhy = glideWhy .. string.format(" %d:%d,%d", elapsed, x, y)
        end
    end
    if frame == 4 then
        expect("tap", table.concat(events, "|"), "press inner 5,5|release inner 5,5")
    elseif frame == 9 then
        expect("drag", win:getX() .. "," .. win:getY(), "50,70")
    elseif frame == 13 then
        expect("nodrag", win:getX() .. "," .. win:getY(), "50,70")
        check("glide", glideOk, glideWhy)
    elseif frame == 16 then
        -- 15 frames = 600 ms > 500: arrived and idle
        expect("arrive", glider:getX() .. "," .. glider:getY(), "100,250")
    elseif frame == 17 then
        local e = {}
        local function err(f) local ok, m = pcall(f); e[#e + 1] = ok and "ok" or m:gsub("^.-:%d+: ", "") end
        err(function() top:add(top) end)
        err(function() inner:add(top) end)
        err(function() top:remove(inner) end)
        err(function() top:moveToTop(inner) end)
        err(function() top:setOpaque() end)
        err(function() Container():requestFocus() end)
        expect("errors", table.concat(e, "|"),
            "A container cannot be added to itself or to one of its own children.|" ..
            "A container cannot be added to itself or to one of its own children.|" ..
            "There is no such widget in this container.|" ..
            "There is no such widget in this container.|" ..
            "bad argument #1 to 'setOpaque' (boolean expected, got no value)|" ..
            "No focushandler set (did you add the widget to the gui?).")
        expect("ids", inner:getActionEventId(), "inner")
    end
end
lua_set_timer("probe", 0)
