-- scene: named screens, each one container made once, shown with SetTopContainer.
--
--   local scene = require "scene"
--   scene.define("title", {
--       create = function(s) local c = Container() c:setSize(240, 320) ... return c end,
--       enter = function(s) ... end,      -- each time it is shown
--       leave = function(s) ... end,      -- each time another one replaces it
--   })
--   scene.go("title")                               -- at once
--   scene.go("play", {effect = "slide", time = 300}) -- or "fade"
--
-- create(s) runs the first time the scene is shown and returns the scene's container (any
-- widget), kept in s.container. go calls leave on the scene shown (if any), then create (the
-- first time) and enter on the new one, then shows it: without an effect at once (the new
-- container becomes the top container in this call), with one over `time` ms (default 300)
-- on the engine clock, driven once per frame by one engine timer ("__stdlib_scene").
-- "slide": the new scene comes in from the right while the old one leaves to the left.
-- "fade": the screen darkens to black over the first half, the new scene shows from black over
-- the second. During an effect both scenes sit in a container of the old one's size, which
-- is the top container, and the input goes to it; at the end the new scene's container is the
-- top container, at the position it had. A go during an effect first ends that effect.

local GetTickCount, lua_set_timer = GetTickCount, lua_set_timer
local floor, type, error, tostring = math.floor, type, error, tostring

local scene = {}

local scenes = {}
local current       -- the scene shown (or coming in)
local effect        -- the running effect, or nil
local driving = false
local root, overlay -- the effect's top container and the fade's black cover, made once

local function ease(p)
    if p < 0.5 then return 2 * p * p end
    return 1 - 2 * (1 - p) * (1 - p)
end

-- Defines (or redefines, before its first showing) a scene; returns its table.
function scene.define(name, hooks)
    if type(name) ~= "string" then
        error("bad argument #1 to 'define' (string expected, got " .. type(name) .. ")", 2)
    end
    if type(hooks) ~= "table" or type(hooks.create) ~= "function" then
        error("bad argument #2 to 'define' (table with a create function expected)", 2)
    end
    local s = scenes[name] or {name = name}
    s.create, s.enter, s.leave = hooks.create, hooks.enter, hooks.leave
    scenes[name] = s
    return s
end

-- The scene's table (its container once shown), or nil for a name never defined.
function scene.get(name)
    return scenes[name]
end

-- The name of the scene shown, or nil.
function scene.current()
    return current and current.name
end

-- Ends the running effect: the new scene's container, back at its own position, becomes the
-- top container; the old one leaves the effect's container, back at its position.
local function finish()
    local e = effect
    if not e then
        return
    end
    effect = nil
    if e.old then
        root:remove(e.old.container)
        e.old.container:setPosition(e.oldX, e.oldY)
    end
    if e.newShown then
        root:remove(e.new.container)
    end
    if e.kind == "fade" then
        root:remove(overlay)
    end
    e.new.container:setPosition(e.newX, e.newY)
    SetTopContainer(e.new.container)
end

-- The engine timer's function: advances the running effect.
function __stdlib_scene()
    local e = effect
    if not e then
        return
    end
    local p = (GetTickCount() - e.start) / e.time
    if p >= 1 then
        finish()
        return
    end
    if e.kind == "slide" then
        local shift = floor(e.w * ease(p) + 0.5)
        e.old.container:setPosition(-shift, 0)
        e.new.container:setPosition(e.w - shift, 0)
        return
    end
    local a
    if p < 0.5 then
        a = floor(255 * p * 2 + 0.5)
    else
        if not e.newShown then
            root:remove(e.old.container)
            e.old.container:setPosition(e.oldX, e.oldY)
            e.old = nil
            root:add(e.new.container, 0, 0)
            root:moveToTop(overlay)
            e.newShown = true
        end
        a = floor(255 * (2 - p * 2) + 0.5)
    end
    overlay:setBaseColor(0, 0, 0, a)
end

local function startEffect(kind, time, old, new)
    local oldX, oldY, w, h = old.container:getDimension()
    if not root then
        root = Container()
        overlay = Container()
        overlay:setOpaque(true)
    end
    root:setDimension(0, 0, w, h)
    effect = {kind = kind, time = time, start = GetTickCount(), old = old, new = new, w = w,
        oldX = oldX, oldY = oldY, newX = new.container:getX(), newY = new.container:getY()}
    root:add(old.container, 0, 0)
    if kind == "slide" then
        root:add(new.container, w, 0)
        effect.newShown = true
    else
        overlay:setDimension(0, 0, w, h)
        overlay:setBaseColor(0, 0, 0, 0)
        root:add(overlay)
    end
    SetTopContainer(root)
    if not driving then
        driving = true
        lua_set_timer("__stdlib_scene", 0)
    end
end

-- Shows the named scene in place of the one shown; options: effect ("slide" or "fade") and
-- time (ms). Going to the scene already shown calls its leave and enter again.
function scene.go(name, options)
    local new = scenes[name]
    if not new then
        error("scene.go: no scene named '" .. tostring(name) .. "'", 2)
    end
    local kind = options and options.effect
    if kind ~= nil and kind ~= "slide" and kind ~= "fade" then
        error("scene.go: unknown effect '" .. tostring(kind) .. "'", 2)
    end
    local time = options and options.time or 300
    finish()
    local old = current
    if old and old.leave then
        old.leave(old)
    end
    if not new.container then
        new.container = new.create(new)
        if new.container == nil then
            error("scene.go: the create function of '" .. name .. "' returned no container", 2)
        end
    end
    current = new
    if new.enter then
        new.enter(new)
    end
    if kind and old and old ~= new and time > 0 then
        startEffect(kind, time, old, new)
    else
        SetTopContainer(new.container)
    end
end

return scene
