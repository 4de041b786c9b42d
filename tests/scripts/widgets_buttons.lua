-- cases: taps glide radio focus errors harmless captions collected fonts
-- args: --frames 22 --input input.txt
-- stderr: quelmarind: warning: no sprite 'nothing' in buttons.xml
-- Sprite buttons, icons and radio buttons built by a script: taps replayed from an input file
-- reach OnAction (twice for a radio button, never while the parent glides), radio groups,
-- argument errors and harmless misuse of every row, and image font errors caught by pcall.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")


-- Three looks of 40 x 20 side by side, and a 20 x 20 icon.
writeBmp("buttons.bmp", 140, 20, function(x)
    if x < 40 then return 128, 0, 0 elseif x < 80 then return 0, 128, 0
    elseif x < 120 then return 0, 0, 128 else return 255, 255, 255 end
end)
local function action(name, x, w)
    return string.format('<%s name="%s" fps="1"><f x="%d" y="0" w="%d" h="20"/></%s>',
        name, name, x, w, name)
end
writeFile("buttons.xml", '<Game><Sprites><btn name="btn" pic="buttons.bmp" w="40" h="20">' ..
    action("focus", 0, 40) .. action("press", 40, 40) .. action("unpress", 80, 40) ..
    action("checked", 40, 40) .. action("unchecked", 80, 40) ..
    '</btn><icon name="icon" pic="buttons.bmp" w="20" h="20">' .. action("show", 120, 20) ..
    '</icon></Sprites></Game>')
-- Font images: one flat colour (no glyph at all), and a single glyph.
writeBmp("flat.bmp", 8, 6, function() return 255, 0, 255 end)
writeBmp("one.bmp", 8, 6, function(x) return (x >= 1 and x <= 3) and 255 or 0, 0, 0 end)

local events = {}
function OnAction(id) events[#events + 1] = id end

local m = SpriteManager()
assert(m:LoadXml("buttons.xml"))

top = Container()
top:setSize(240, 320)
top:setOpaque(true)
SetTopContainer(top)

local function listen(widget, id)
    widget:setActionEventId(id)
    widget:addActionListener(GetActionListener())
end

button = SpriteButton(m, "btn")
top:add(button, 20, 40)
listen(button, "btn")

icon = SpriteIcon(m, "icon")
icon:setSize(20, 20)
top:add(icon, 20, 100)
listen(icon, "icon")
deaf = SpriteIcon()
deaf:setSprite(m, "icon")
deaf:setSize(20, 20)
top:add(deaf, 60, 100)
listen(deaf, "deaf")

radio = RadioButton(m, "btn")
radio:setGroup("g")
top:add(radio, 20, 160)
listen(radio, "radio")
radio2 = RadioButton(m, "btn")
radio2:setGroup("g")
top:add(radio2, 80, 160)
listen(radio2, "radio2")

panel = Container()
panel:setSize(100, 100)
top:add(panel, 120, 40)
glider = SpriteButton(m, "btn")
panel:add(glider, 10, 10)
listen(glider, "glide")
panel:moveTo(120, 40, 400)   -- glides in place until 400 ms have passed

local frame = 0
function probe()
    frame = frame + 1
    if frame == 5 then
        expect("taps", table.concat(events, "|"), "btn|icon")
    elseif frame == 10 then
        expect("radio", table.concat(events, "|") .. " " .. tostring(radio:isSelected()) ..
            " " .. tostring(radio2:isSelected()), "btn|icon|radio|radio|radio2|radio2 false true")
    elseif frame == 20 then
        expect("glide", table.concat(events, "|"),
            "btn|icon|radio|radio|radio2|radio2|glide")
        expect("focus", tostring(glider:isFocused()) .. " " .. tostring(button:isFocused()),
            "true false")
    end
end
lua_set_timer("probe", 0)

-- Errors of the rows, counted from the first argument after the receiver.
local function failure(f)
    local ok, message = pcall(f)
    return ok and "ok" or (message:gsub("^.-:%d+: ", ""))
end
local e = {}
e[#e + 1] = failure(function() button:setIconAlign("x") end)
e[#e + 1] = failure(function() button:setIconVAlign() end)
e[#e + 1] = failure(function() button:setCaption({}) end)
e[#e + 1] = failure(function() button:showIconAction(nil) end)
e[#e + 1] = failure(function() radio:setGroup() end)
e[#e + 1] = failure(function() radio:setCaption(true) end)
e[#e + 1] = failure(function() icon:setOpaque() end)
e[#e + 1] = failure(function() icon:setOpaque(nil) end)
expect("errors", table.concat(e, "|"),
    "bad argument #1 to 'setIconAlign' (number expected, got string)|" ..
    "bad argument #1 to 'setIconVAlign' (number expected, got no value)|" ..
    "bad argument #1 to 'setCaption' (string expected, got table)|" ..
    "bad argument #1 to 'showIconAction' (string expected, got nil)|" ..
    "bad argument #1 to 'setGroup' (string expected, got no value)|" ..
    "bad argument #1 to 'setCaption' (string expected, got boolean)|" ..
    "bad argument #1 to 'setOpaque' (boolean expected, got no value)|" ..
    "bad argument #1 to 'setOpaque' (boolean expected, got nil)")

-- Wrong counts and types that change nothing (or set the plain conversion's 0).
local spare = SpriteButton(m, "btn")
local spareRadio = RadioButton(m, "btn")
local h = {}
h[#h + 1] = failure(function() spare:setSprite(m) end)
h[#h + 1] = failure(function() spare:setSprite(m, "icon", 1) end)
h[#h + 1] = failure(function() spare:setIconSprite() end)
h[#h + 1] = failure(function() spare:setIconSprite(1, 2) end)
h[#h + 1] = failure(function() spare:setImageFont(5) end)
h[#h + 1] = failure(function() spare:setTrueTypeFont() end)
h[#h + 1] = failure(function() spare:setCaptionColor() end)
h[#h + 1] = failure(function() spare:setCaptionColor("a", {}, nil, 1e12, -5) end)
h[#h + 1] = failure(function() spare:setAlignment("zz") end)
h[#h + 1] = failure(function() spare:setCaptionOffsetX({}) end)
h[#h + 1] = failure(function() spare:setCaptionOffsetY() end)
h[#h + 1] = failure(function() spare:setIconPosition() end)
h[#h + 1] = failure(function() spare:showIconAction("none") end)
h[#h + 1] = failure(function() spareRadio:setFocusSprite(m) end)
h[#h + 1] = failure(function() spareRadio:setFocusSprite(m, "nothing") end)
h[#h + 1] = failure(function() spareRadio:setSelected() end)
h[#h + 1] = failure(function() icon:setSprite(m) end)
h[#h + 1] = failure(function() icon:setOpaque(0) end)
local _, _, w, hgt = spare:getDimension()
check("harmless", table.concat(h, "") == string.rep("ok", #h) and w == 40 and hgt == 20 and
    spareRadio:isSelected() == false, table.concat(h, "|") .. " " .. w .. "x" .. hgt)

button:setCaption(12)
radio:setCaption("r")
expect("captions", button:getCaption() .. " " .. radio:getCaption() .. " " ..
    spare:getCaption() .. "|", "12 r |")

-- A radio button collected while still in its group leaves it.
do
    local lost = RadioButton(m, "btn")
    lost:setGroup("g")
    lost:setSelected(true)
end
collectgarbage("collect")
collectgarbage("collect")
radio2:setSelected(true)
check("collected", radio2:isSelected() and not radio:isSelected(), "selection")

-- Image font errors reach the script as catchable errors.
local f = {}
f[#f + 1] = failure(function() ImageFont("flat.bmp", "A") end)
f[#f + 1] = failure(function() ImageFont("one.bmp", "AB") end)
local good = ImageFont("one.bmp", "A")
f[#f + 1] = failure(function() good:load("flat.bmp", "A") end)
expect("fonts", table.concat(f, "|"),
    "Corrupt image.|Image one.bmp with font is corrupt near character 'B'|Corrupt image.")
