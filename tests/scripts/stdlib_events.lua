-- cases: action_attached game_before game_after mouse_kinds own_widget listener_once unknown_kind generated_id key_kind focus_kind
-- args: --frames 12 --input input.txt
-- The engine library's events module: functions attached to one widget run from the global
-- callbacks, with no OnAction of the game's own needed; a game's own callbacks, defined before
-- or after the require, keep running too (after the attached functions).
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")

local log = {}
local function note(text) log[#log + 1] = text end

-- Defined before the require.
function OnAction(id) note("game action " .. id) end

local events = require "events"

-- Defined after it.
function OnMousePress(id, button, x, y) note("game press " .. id) end

top = Container()
top:setSize(240, 320)
SetTopContainer(top)

button = SpriteButton()
button:setDimension(10, 10, 60, 20)
button:setActionEventId("play")
top:add(button)
events.on(button, "action", function(w) note("attached action " .. w:getActionEventId()) end)
events.on(button, "action", function() note("second action") end)

pad = Container()
pad:setDimension(10, 100, 100, 100)
top:add(pad)
for _, kind in ipairs({"press", "drag", "release"}) do
    events.on(pad, kind, function(w, x, y, b) note(kind .. " " .. x .. "," .. y .. " " .. b) end)
end
expect("generated_id", pad:getActionEventId(), "events:1")

-- A widget of the game's own, with its listener added by the game: only its callback runs.
own = SpriteButton()
own:setDimension(100, 10, 60, 20)
own:setActionEventId("own")
own:addActionListener(GetActionListener())
top:add(own)

-- Keys sent to a widget, and its focus coming and going.
local keys, focus = {}, {}
field = TextField()
field:setDimension(10, 250, 100, 20)
top:add(field)
events.on(field, "key", function(w, pressed, key) keys[#keys + 1] = pressed .. ":" .. key end)
field:sendKeyEvent(65)
expect("key_kind", table.concat(keys, " "), "1:65 0:65")
other = TextField()
other:setDimension(120, 250, 100, 20)
top:add(other)
events.on(field, "focus", function(w, gained) focus[#focus + 1] = tostring(gained) end)
field:requestFocus()
other:requestFocus()
expect("focus_kind", table.concat(focus, " "), "true false")

local ok, err = pcall(events.on, button, "wiggle", print)
check("unknown_kind", not ok and err:find("unknown kind 'wiggle'", 1, true), err)

function report()
    lua_kill_timer("report")
    local text = table.concat(log, "; ")
    check("action_attached", text:find("attached action play; second action; game action play", 1, true), text)
    check("game_before", text:find("game action play", 1, true), text)
    check("game_after", text:find("press 20,20 1; game press events:1", 1, true), text)
    check("mouse_kinds", text:find("drag 30,30 1", 1, true) and text:find("release 30,30 1", 1, true), text)
    check("own_widget", text:find("game action own", 1, true) and not text:find("attached action own", 1, true), text)
    -- The button's action came once per attached function: its listener was added once.
    local _, count = text:gsub("second action", "")
    expect("listener_once", count, 1)
    S_Quit()
end
lua_set_timer("report", 380)
