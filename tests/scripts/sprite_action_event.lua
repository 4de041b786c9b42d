-- cases: played_once ended_by unknown_action resumed_by_script
-- args: --frames 30
-- stderr: quelmarind: warning: sprite 'hero' has no action 'nothing' (sheet.xml)
-- A coroutine that waits in ShowAction for its widget's action event goes on, exactly once, in
-- the frame after the action ends: a counted play that has run out, a play that another
-- ShowAction, SetSprite or CleanSprite ends, an event set or deleted by the script. The script
-- starts at 1000; the frames run at 1040, 1080, ...
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")

-- Three frames at 10 frames per second: a play of 300 ms.
writeBmp("strip.bmp", 48, 16, function(x) return x < 16 and 255 or 0, 0, x >= 32 and 255 or 0 end)
local frames = '<f x="0" w="16" h="16"/><f x="16" w="16" h="16"/><f x="32" w="16" h="16"/>'
writeFile("sheet.xml", '<Game><Sprites><hero name="hero" pic="strip.bmp" w="16" h="16">' ..
    '<three name="three" fps="10">' .. frames .. '</three></hero></Sprites></Game>')
local m = SpriteManager()
assert(m:LoadXml("sheet.xml"))

top = Container()
top:setSize(240, 320)
SetTopContainer(top)

-- A drawn icon (its play advances when it is drawn).
local function icon()
    local w = SpriteIcon(m, "hero")
    top:add(w, 0, 0)
    return w
end

-- Starts a coroutine that binds event to w, runs ShowAction(action, loops) and notes the tick
-- at which it goes on in woke[key]. It then yields without a wait: a second resume by the
-- engine would note "twice".
local woke = {}
local function waiter(key, w, event, action, loops)
    coroutine.wrap(function()
        assert(w:CreateActionEvent(event))
        w:ShowAction(action, loops)
        woke[key] = (woke[key] and woke[key] .. " twice " or "") .. GetTickCount()
        coroutine.yield()
        woke[key] = woke[key] .. " again"
    end)()
end

-- Played once from 1000: the frame at 1320 (320 ms in) ends it, the coroutine goes on at 1360.
local once = icon()
waiter("once", once, "once", "three", 0)

-- Endless plays, each ended at 1120 by another means.
local replaced, reset, cleaned, set, deleted = icon(), icon(), icon(), icon(), icon()
waiter("replaced", replaced, "replaced", "three")
waiter("reset", reset, "reset", "three")
waiter("cleaned", cleaned, "cleaned", "three")
waiter("set", set, "set", "three")
waiter("deleted", deleted, "deleted", "three")
-- A waiting coroutine that the script resumes itself and that then sleeps is not resumed
-- when the action it waited for ends (at 1120), only when its sleep ends (after 1200).
local resumedIcon = icon()
local resumed = coroutine.create(function()
    assert(resumedIcon:CreateActionEvent("resumed"))
    resumedIcon:ShowAction("three")
    lua_sleep(200)
    woke.resumed = (woke.resumed and woke.resumed .. " twice " or "") .. GetTickCount()
end)
assert(coroutine.resume(resumed))
assert(coroutine.resume(resumed))

coroutine.wrap(function()
    lua_sleep(100) -- 1120
    resumedIcon:CleanSprite()
    reset:SetSprite(m, "hero")
    cleaned:CleanSprite()
    lua_set_event("set")
    lua_del_event("deleted")
    -- The replacing play has the event too: this coroutine waits for it in turn (1120 + 360).
    replaced:ShowAction("three", 0)
    woke.replacer = GetTickCount()
end)()

-- An action the sprite does not have plays nothing: the coroutine goes on in the next frame.
waiter("unknown", icon(), "unknown", "nothing", 0)

lua_sleep(700) -- 1720
expect("played_once", woke.once, "1360")
local ended = {}
for _, key in ipairs({"replaced", "replacer", "reset", "cleaned", "set", "deleted"}) do
    ended[#ended + 1] = key .. "=" .. tostring(woke[key])
end
expect("ended_by", table.concat(ended, " "),
    "replaced=1160 replacer=1480 reset=1160 cleaned=1160 set=1160 deleted=1160")
expect("unknown_action", woke.unknown, "1040")
expect("resumed_by_script", woke.resumed, "1240")
setRunning(false)
