-- cases: scale slide keyerror argerrors longname process label hide score empty textbox textfield
-- args: --frames 8 --input input.txt
-- Value and text widgets built by a script: a replayed tap on a slider reaches its callback
-- with the truncated value, a failing slider callback inside a bound call is raised by that
-- call, a label fires while its parent glides, the labels' moveTo hide rule, score-label and
-- text-box basics, and bad arguments.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")


-- track 100 x 10 blue at (0, 0); knob 20 x 20 green at (0, 10); strip 10 x 220 alone.
writeBmp("values.bmp", 100, 30, function(x, y) return 0, y >= 10 and 255 or 0, y < 10 and 255 or 0 end)
writeBmp("strip.bmp", 10, 220, function(x, y) return math.floor(y / 20) * 20, 0, 0 end)
local sheet = assert(io.open("values.xml", "wb"))
sheet:write([[<Game><Sprites>
<track name="track" pic="values.bmp" w="100" h="10"><pic name="pic" fps="1"><f x="0" y="0" w="100" h="10"/></pic></track>
<knob name="knob" pic="values.bmp" w="20" h="20"><unpress name="unpress" fps="1"><f x="0" y="10" w="20" h="20"/></unpress></knob>
<bar name="bar" pic="values.bmp" w="100" h="10"><show name="show" fps="1"><f x="0" y="0" w="100" h="10"/></show></bar>
<strip name="strip" pic="strip.bmp"/>
</Sprites></Game>]])
sheet:close()
local m = SpriteManager()
assert(m:LoadXml("values.xml"))

local actions = {}
function OnAction(id) actions[#actions + 1] = id end
function OnFocusAction() end
function OnMousePress() end
function OnMouseRelease() end
function OnMouseMove() end
function OnMouseDragged() end

top = Container()
top:setSize(240, 320)
SetTopContainer(top)

local function err(f)
    local ok, m = pcall(f)
    return ok and "ok" or tostring(m):gsub("^.-:%d+: ", "")
end

-- The slider: scale ends truncated, values clamped, the callback on release.
slider = SpriteSlider(m, "track", "knob")
slider:setSize(100, 20)
top:add(slider, 20, 100)
slider:setScale(2.7, 9.9)
slider:setValue(15)
local high = slider:getValue()
slider:setValue(0)
local low = slider:getValue()
expect("scale", high .. " " .. low, "9 2")
local slides = {}
function OnSlide(v) slides[#slides + 1] = v end
slider:setCallback("OnSlide")
slider:setStepLength("x")

-- A failing callback inside a bound call (a key sent by the script) is raised by that call.
local keyResult = err(function()
    slider:setCallback("NoSuchFunction")
    slider:sendKeyEvent(275)
end)
check("keyerror", keyResult:find("attempt to call") ~= nil, keyResult)
slider:setCallback("OnSlide")

local argErrors = table.concat({
    err(function() slider:setValue("x") end),
    err(function() slider:setScale(1) end),
    err(function() SpriteProcess():setMinMax(1, {}) end),
    err(function() TextBox():setText(nil) end),
    err(function() Label():setAlignment() end),
}, "|")
expect("argerrors", argErrors,
    "bad argument #1 to 'setValue' (number expected, got string)|" ..
    "bad argument #2 to 'setScale' (number expected, got no value)|" ..
    "bad argument #2 to 'setMinMax' (number expected, got table)|" ..
    "bad argument #1 to 'setText' (string expected, got nil)|" ..
    "bad argument #1 to 'setAlignment' (number expected, got no value)")

-- A name of 300 characters is cut to 255; the callback stays harmless until called.
local spare = SpriteSlider(m, "track", "knob")
spare:setCallback(string.rep("n", 300))
spare:setCallback(nil)
spare = SpriteSlider(m, "track")        -- two of three: no sprites
spare = SpriteSlider(nil, "track", "knob")
check("longname", true)

-- The progress display: odd ranges and values draw harmlessly.
process = SpriteProcess(m, "bar")
process:ShowAction("show")
process:setSize(100, 10)
top:add(process, 0, 300)
process:setType("h")
process:setMinMax(5, 5)
process:setValue(2 ^ 40)
process:setType(nil)
process:setType({})
check("process", process:getX() == 0, "")

-- A label inside a gliding container fires on a tap.
parent = Container()
parent:setSize(100, 50)
top:add(parent, 0, 150)
label = Label()
label:setSize(40, 20)
label:setCaption("Tap")
label:setActionEventId("label")
label:addActionListener(GetActionListener())
parent:add(label, 10, 10)
parent:moveTo(50, 150, 60000)

-- The labels' hide rule: more than three motion arguments read the fourth.
hider = Label()
top:add(hider, 0, 0)
hider:moveTo(0, 0, 0, true, "extra")
box = Container()
top:add(box, 0, 0)
box:moveTo(0, 0, 0, true, "extra")

score = ScoreLabel(m, nil, nil, "strip", "0123456789")
score:setSize(60, 20)
top:add(score, 100, 0)
score:setCaption(1234)
empty = {ScoreLabel(), ScoreLabel(m, nil, nil, nil, "01"), ScoreLabel(m, "strip", "strip", "strip")}
for _, e in ipairs(empty) do
    e:setCaption("99")
    top:add(e, 0, 250)
end

textbox = TextBox()
textbox:setSize(100, 60)
top:add(textbox, 120, 200)
textbox:setText("a\\nb\\n" .. string.rep("z", 100000) .. "\0end")
textbox:setCaptionColor(255, 0, 0)
textbox:setOpaque(true)
textbox:setAlignment(1)

field = TextField()
field:setText("field")
field:setText({})
field:setCaretPosition(2)
top:add(field, 0, 280)

local frame = 0
function probe()
    frame = frame + 1
    if frame == 4 then
        expect("slide", table.concat(slides, ",") .. " " .. slider:getValue(), "5 5.5")
    elseif frame == 6 then
        expect("label", table.concat(actions, ","), "label")
        expect("hide", tostring(hider:isVisible()) .. " " .. tostring(box:isVisible()), "false true")
        expect("score", score:getCaption() .. "|" .. score:getX() .. "," .. score:getY(), "|100,0")
        check("empty", #empty == 3)
        local t = textbox:getText()
        expect("textbox", #t .. " " .. t:sub(1, 4) .. " " .. t:sub(-4), "100008 a\nb\n \0end")
        expect("textfield", field:getText(), "field")
    end
end
lua_set_timer("probe", 0)
