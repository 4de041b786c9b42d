-- cases: classes taps shaking rest pool repeatable errors
-- args: --frames 12 --input input.txt
-- The game's widgets as the game script uses them: taps replayed from an input file reach
-- Find_Diff_On_Hit, the container shakes, draws indices repeatably after math.randomseed and
-- checks its arguments.
lua_dofile("testing.lua")
check("classes", type(FindDiffPic) == "table" and type(FindDiffContainer) == "table",
    type(FindDiffPic) .. " " .. type(FindDiffContainer))
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()

-- A 24-bit BMP of w x h whose pixel (x, y) is colour(x, y) -> r, g, b.
local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end
local function writeBmp(path, w, h, colour)
    local pad = (4 - (w * 3) % 4) % 4
    local size = (w * 3 + pad) * h
    local parts = {"BM", u32(54 + size), u32(0), u32(54), u32(40), u32(w), u32(h), u16(1),
        u16(24), u32(0), u32(size), u32(2835), u32(2835), u32(0), u32(0)}
    for y = h - 1, 0, -1 do
        local row = {}
        for x = 0, w - 1 do
            local r, g, b = colour(x, y)
            row[#row + 1] = string.char(b, g, r)
        end
        row[#row + 1] = string.rep("\0", pad)
        parts[#parts + 1] = table.concat(row)
    end
    local f = assert(io.open(path, "wb"))
    f:write(table.concat(parts))
    f:close()
end
local regions = {{20, 30, 10, 10}, {100, 60, 20, 20}}
local function inRegion(x, y)
    for _, r in ipairs(regions) do
        if x >= r[1] and x < r[1] + r[3] and y >= r[2] and y < r[2] + r[4] then return true end
    end
    return false
end
writeBmp("a.bmp", 240, 160, function() return 128, 128, 128 end)
writeBmp("a_diff.bmp", 240, 160, function(x, y)
    if inRegion(x, y) then return 255, 0, 0 end
    return 128, 128, 128
end)
local xml = {'<pic w="240" h="160">'}
for _, r in ipairs(regions) do
    xml[#xml + 1] = string.format('<d x="%d" y="%d" w="%d" h="%d"/>', r[1], r[2], r[3], r[4])
end
xml[#xml + 1] = "</pic>"
local f = assert(io.open("a.xml", "wb"))
f:write(table.concat(xml, "\n"))
f:close()

local hits = {}
function Find_Diff_On_Hit(found) hits[#hits + 1] = found and "hit" or "miss" end
function OnMousePress() end
function OnMouseRelease() end

box = FindDiffContainer()
box:setSize(240, 320)
SetTopContainer(box)
upper = FindDiffPic()
lower = FindDiffPic()
upper:setSize(240, 160)
lower:setSize(240, 160)
box:add(upper, 0, 0)
box:add(lower, 0, 160)
upper:setOtherPicControl(lower)
local loaded = upper:setPic("a.bmp")
upper:setDiffNumber(-1)

local frame = 0
function probe()
    frame = frame + 1
    if frame == 7 then
        expect("taps", table.concat(hits, "|") .. " " .. tostring(loaded), "hit|miss|hit|miss false")
        -- Both regions found: a hint has nothing left to give.
        upper:help()
        box:shake()
        box:shake()
    elseif frame == 9 then
        -- Two frames of the shake: still at (-5, 0) before this frame's logic.
        expect("shaking", box:getX() .. "," .. box:getY(), "-5,0")
    elseif frame == 10 then
        expect("rest", box:getX() .. "," .. box:getY(), "0,-5")
        local function draws(n)
            local out = {}
            box:init_random_index(n)
            local v = box:pop_random_index()
            while v do
                out[#out + 1] = v
                v = box:pop_random_index()
            end
            return out
        end
        math.randomseed(11)
        local first = draws(6)
        math.randomseed(11)
        local second = draws(6)
        table.sort(first)
        local sorted = table.concat(first, ",")
        expect("pool", sorted .. " " .. tostring(#second == 6 and box:init_random_index(0)) ..
            " " .. tostring(box:pop_random_index()), "1,2,3,4,5,6 true nil")
        math.randomseed(11)
        local third = draws(6)
        check("repeatable", table.concat(third, ",") == table.concat(second, ","), "not repeatable")
    elseif frame == 11 then
        local e = {}
        local function err(fn)
            local ok, m = pcall(fn)
            e[#e + 1] = ok and "ok" or m:gsub("^.-:%d+: ", "")
        end
        err(function() box:set_time_process(1) end)
        err(function() box:set_time_process_object(nil, "x") end)
        err(function() box:set_time_process_object(nil, 3) end)
        err(function() upper:setDiffNumber() end)
        err(function() FindDiffContainer.shake(upper) end)
        expect("errors", table.concat(e, "|"),
            "bad argument #2 to 'set_time_process' (number expected, got no value)|" ..
            "bad argument #2 to 'set_time_process_object' (number expected, got string)|" ..
            "ok|" ..
            "bad argument #1 to 'setDiffNumber' (number expected, got no value)|" ..
            "bad argument #1 to 'shake' (FindDiffContainer expected, got userdata)")
        -- Without a linked display only the ticks change: no diagnostic.
        box:set_time_process(0, 100)
        box:set_time_process_active(true)
    end
end
lua_set_timer("probe", 0)
