-- transition: moves a widget's or sprite holder's position, size, alpha, zoom and angle to new
-- values over a time, with easing.
--
--   local transition = require "transition"
--   transition.to(button, {x = 20, y = 200, time = 400, easing = "outBack"})
--   transition.to(icon, {alpha = 0, time = 300, delay = 100, onComplete = function(o) ... end})
--
-- Every running transition advances once per frame from one engine timer
-- ("__stdlib_transition", every frame), on the engine clock. A transition starts in the first
-- frame after its delay: its start values are read then (x and y with getX and getY, width
-- and height with getDimension, angle with GetAngle; alpha and zoom, which have no getter,
-- are the last values a transition gave the object, else 255 and the widget's size).
-- In-between values follow the easing and are rounded; the frame in which the time is over
-- sets the exact end values, then calls onComplete(object, handle). A transition that starts
-- on a property another transition of the same object is running takes the property over:
-- the older one stops changing it (and, left with nothing to change, ends without calling
-- its onComplete). cancel leaves the object where it is.

local GetTickCount, lua_set_timer = GetTickCount, lua_set_timer
local floor, sin, cos, sqrt, pi = math.floor, math.sin, math.cos, math.sqrt, math.pi
local type, error, pairs, ipairs, select = type, error, pairs, ipairs, select
local setmetatable, tostring = setmetatable, tostring

local transition = {}

-- Easings: f(p) for p from 0 to 1, f(0) = 0 and f(1) = 1.
local function outBounce(p)
    if p < 1 / 2.75 then
        return 7.5625 * p * p
    elseif p < 2 / 2.75 then
        p = p - 1.5 / 2.75
        return 7.5625 * p * p + 0.75
    elseif p < 2.5 / 2.75 then
        p = p - 2.25 / 2.75
        return 7.5625 * p * p + 0.9375
    end
    p = p - 2.625 / 2.75
    return 7.5625 * p * p + 0.984375
end

local kBack = 1.70158
local kBackInOut = kBack * 1.525

local function inElastic(p)
    if p == 0 or p == 1 then
        return p
    end
    return -(2 ^ (10 * (p - 1))) * sin((p - 1.075) * 2 * pi / 0.3)
end

local easings = {
    linear = function(p) return p end,
    inQuad = function(p) return p * p end,
    outQuad = function(p) return p * (2 - p) end,
    inOutQuad = function(p)
        if p < 0.5 then return 2 * p * p end
        return 1 - 2 * (1 - p) * (1 - p)
    end,
    inCubic = function(p) return p * p * p end,
    outCubic = function(p) local q = 1 - p return 1 - q * q * q end,
    inOutCubic = function(p)
        if p < 0.5 then return 4 * p * p * p end
        local q = 1 - p
        return 1 - 4 * q * q * q
    end,
    inQuart = function(p) return p * p * p * p end,
    outQuart = function(p) local q = 1 - p return 1 - q * q * q * q end,
    inOutQuart = function(p)
        if p < 0.5 then return 8 * p * p * p * p end
        local q = 1 - p
        return 1 - 8 * q * q * q * q
    end,
    inSine = function(p) return 1 - cos(p * pi / 2) end,
    outSine = function(p) return sin(p * pi / 2) end,
    inOutSine = function(p) return (1 - cos(p * pi)) / 2 end,
    inExpo = function(p) if p == 0 then return 0 end return 2 ^ (10 * (p - 1)) end,
    outExpo = function(p) if p == 1 then return 1 end return 1 - 2 ^ (-10 * p) end,
    inCirc = function(p) return 1 - sqrt(1 - p * p) end,
    outCirc = function(p) local q = p - 1 return sqrt(1 - q * q) end,
    inBack = function(p) return p * p * ((kBack + 1) * p - kBack) end,
    outBack = function(p)
        local q = p - 1
        return q * q * ((kBack + 1) * q + kBack) + 1
    end,
    inOutBack = function(p)
        p = p * 2
        if p < 1 then
            return p * p * ((kBackInOut + 1) * p - kBackInOut) / 2
        end
        p = p - 2
        return (p * p * ((kBackInOut + 1) * p + kBackInOut) + 2) / 2
    end,
    inElastic = inElastic,
    outElastic = function(p) return 1 - inElastic(1 - p) end,
    inOutElastic = function(p)
        if p < 0.5 then return inElastic(2 * p) / 2 end
        return 1 - inElastic(2 - 2 * p) / 2
    end,
    outBounce = outBounce,
    inBounce = function(p) return 1 - outBounce(1 - p) end,
    inOutBounce = function(p)
        if p < 0.5 then return (1 - outBounce(1 - 2 * p)) / 2 end
        return (1 + outBounce(2 * p - 1)) / 2
    end,
}
easings.inOutExpo = function(p)
    if p < 0.5 then return easings.inExpo(2 * p) / 2 end
    return 1 - easings.inExpo(2 - 2 * p) / 2
end
easings.inOutCirc = function(p)
    if p < 0.5 then return easings.inCirc(2 * p) / 2 end
    return 1 - easings.inCirc(2 - 2 * p) / 2
end
transition.easing = easings

-- What the objects last got from a transition (alpha, zoom width and height), and which
-- running transition owns each property of an object. Weak keys: objects come and go.
local remembered = setmetatable({}, {__mode = "k"})
local owners = setmetatable({}, {__mode = "k"})

-- The properties, each with the method a transition needs on the object.
local kMethod = {x = "setPosition", y = "setPosition", width = "setSize", height = "setSize",
    alpha = "SetAlpha", zoom = "SetZoom", angle = "SetAngle"}
local kOrder = {"x", "y", "width", "height", "alpha", "zoom", "angle"}

local active = {}   -- running and waiting transitions, in creation order
local driving = false

local function round(v)
    return floor(v + 0.5)
end

-- Reads the start values of the transition's properties.
local function begin(t)
    local o = t.object
    local mine = owners[o]
    if not mine then
        mine = {}
        owners[o] = mine
    end
    local from = {}
    local w, h
    if t.to.width or t.to.height or (t.to.zoom and not (remembered[o] and remembered[o].zoomW)) then
        w, h = select(3, o:getDimension())
    end
    for _, name in ipairs(t.names) do
        local old = mine[name]
        if old and old ~= t then
            old.to[name] = nil
            if name == "x" then
                old.x0 = nil
            elseif name == "y" then
                old.y0 = nil
            end
            old.left = old.left - 1
            if old.left == 0 then
                old.done = true
            end
        end
        mine[name] = t
        if name == "x" then
            from.x = o:getX()
        elseif name == "y" then
            from.y = o:getY()
        elseif name == "width" then
            from.width = w
        elseif name == "height" then
            from.height = h
        elseif name == "angle" then
            from.angle = o:GetAngle()
        elseif name == "alpha" then
            from.alpha = remembered[o] and remembered[o].alpha or 255
        elseif name == "zoom" then
            local r = remembered[o]
            from.zoom = r and r.zoomW and {r.zoomW, r.zoomH} or {w, h}
        end
    end
    t.from = from
    if t.moveOnly then
        t.setPosition = o.setPosition
        t.x0 = from.x
        t.dx = from.x and t.to.x - from.x
        t.y0 = from.y
        t.dy = from.y and t.to.y - from.y
    end
end

-- Gives the object the values at progress e (0 to 1 after easing); exact end values when last.
local function apply(t, e, last)
    local o, from, to = t.object, t.from, t.to
    local x, y = to.x, to.y
    if x or y then
        if not last then
            x = x and round(from.x + (x - from.x) * e)
            y = y and round(from.y + (y - from.y) * e)
        end
        o:setPosition(x or o:getX(), y or o:getY())
    end
    local w, h = to.width, to.height
    if w or h then
        if not last then
            w = w and round(from.width + (w - from.width) * e)
            h = h and round(from.height + (h - from.height) * e)
        end
        local _, _, ow, oh = o:getDimension()
        o:setSize(w or ow, h or oh)
    end
    if to.alpha then
        local a = last and to.alpha or round(from.alpha + (to.alpha - from.alpha) * e)
        o:SetAlpha(a)
        local r = remembered[o] or {}
        remembered[o] = r
        r.alpha = a
    end
    if to.zoom then
        local a, b = from.zoom, to.zoom
        local zw, zh = b[1], b[2]
        if not last then
            zw = round(a[1] + (b[1] - a[1]) * e)
            zh = round(a[2] + (b[2] - a[2]) * e)
        end
        o:SetZoom(zw, zh)
        local r = remembered[o] or {}
        remembered[o] = r
        r.zoomW, r.zoomH = zw, zh
    end
    if to.angle then
        local a, b = from.angle, to.angle
        o:SetAngle(last and b or a + (b - a) * e)
    end
end

local function release(t)
    local mine = owners[t.object]
    if mine then
        for name, owner in pairs(mine) do
            if owner == t then
                mine[name] = nil
            end
        end
    end
end

-- The engine timer's function: advances every transition in the list, in order (nothing is
-- added meanwhile: the onComplete functions run after the walk, and transitions they start
-- wait for the next frame). A transition that moves only x and y takes the short way.
function __stdlib_transition()
    local now = GetTickCount()
    local n = #active
    local kept = 0
    local finished
    for i = 1, n do
        local t = active[i]
        if not t.done and now >= t.start then
            if not t.from then
                begin(t)
            end
            if not t.done then
                local p = t.time > 0 and (now - t.start) / t.time or 1
                if p >= 1 then
                    apply(t, 1, true)
                    t.done = true
                    release(t)
                    if t.onComplete then
                        finished = finished or {}
                        finished[#finished + 1] = t
                    end
                elseif t.moveOnly then
                    -- Rounded as round() does, without its calls: v - v % 1 is floor(v).
                    local e, o = t.easing(p), t.object
                    local x, y = t.x0, t.y0
                    if x then
                        x = x + t.dx * e + 0.5
                        x = x - x % 1
                    else
                        x = o:getX()
                    end
                    if y then
                        y = y + t.dy * e + 0.5
                        y = y - y % 1
                    else
                        y = o:getY()
                    end
                    t.setPosition(o, x, y)
                else
                    apply(t, t.easing(p), false)
                end
            end
        end
        if not t.done then
            kept = kept + 1
            active[kept] = t
        end
    end
    for i = n, kept + 1, -1 do
        active[i] = nil
    end
    if finished then
        for i = 1, #finished do
            local t = finished[i]
            t.onComplete(t.object, t)
        end
    end
end

local function argError(message)
    error("transition.to: " .. message, 3)
end

-- Starts a transition of object to the values in params (x, y, width, height, alpha, zoom =
-- {width, height}, angle), over params.time ms (default 500) after params.delay ms (default
-- 0), with params.easing (a name from transition.easing or a function; default "linear")
-- and params.onComplete(object, handle). Returns the handle.
function transition.to(object, params)
    local kind = type(object)
    if kind ~= "userdata" and kind ~= "table" then
        argError("bad argument #1 (object expected, got " .. kind .. ")")
    end
    if type(params) ~= "table" then
        argError("bad argument #2 (table expected, got " .. type(params) .. ")")
    end
    local to, names = {}, {}
    for _, name in ipairs(kOrder) do
        local v = params[name]
        if v ~= nil then
            if name == "zoom" then
                if type(v) ~= "table" or type(v[1]) ~= "number" or type(v[2]) ~= "number" then
                    argError("zoom must be a table {width, height}")
                end
                v = {v[1], v[2]}
            elseif type(v) ~= "number" then
                argError(name .. " must be a number, not " .. type(v))
            end
            if object[kMethod[name]] == nil then
                argError("the object has no " .. kMethod[name] .. " (for " .. name .. ")")
            end
            to[name] = v
            names[#names + 1] = name
        end
    end
    local easing = params.easing or "linear"
    if type(easing) ~= "function" then
        easing = easings[easing]
        if not easing then
            argError("unknown easing '" .. tostring(params.easing) .. "'")
        end
    end
    local time = params.time or 500
    local delay = params.delay or 0
    if type(time) ~= "number" or type(delay) ~= "number" then
        argError("time and delay must be numbers")
    end
    if params.onComplete ~= nil and type(params.onComplete) ~= "function" then
        argError("onComplete must be a function")
    end
    local t = {object = object, to = to, names = names, left = #names, time = time,
        start = GetTickCount() + (delay > 0 and delay or 0), easing = easing,
        onComplete = params.onComplete}
    t.moveOnly = #names > 0 and not (to.width or to.height or to.alpha or to.zoom or to.angle)
    if #names == 0 then
        t.left = -1  -- nothing to change: it still ends after its time
    end
    active[#active + 1] = t
    if not driving then
        driving = true
        lua_set_timer("__stdlib_transition", 0)
    end
    return t
end

-- Stops a transition where its object stands; its onComplete is not called. A handle that has
-- ended changes nothing.
function transition.cancel(handle)
    if type(handle) == "table" and not handle.done then
        handle.done = true
        release(handle)
    end
end

-- Cancels every transition of the object.
function transition.cancelAll(object)
    for i = 1, #active do
        if active[i].object == object then
            transition.cancel(active[i])
        end
    end
end

return transition
