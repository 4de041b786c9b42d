-- events: functions attached to one widget, without writing the global callbacks.
--
--   local events = require "events"
--   events.on(playButton, "action", function(w) startGame() end)
--   events.on(board, "press", function(w, x, y, button) ... end)
--
-- on adds the widget's listener (GetActionListener() and friends; once per widget and kind of
-- listener) and gives the widget an action event id when it has none ("events:N"). The engine
-- then calls the global callbacks (OnAction, OnMousePress, ...) with that id; this module
-- defines them and calls the functions attached to the id, in the order they were attached,
-- then the game's own callback of that name, if it has one. A game may define its callbacks
-- before or after require "events": the names are kept out of the globals table (a metatable
-- on it serves them), so an assignment `function OnAction(id) ... end` after the require
-- becomes the game's callback and the dispatch goes on. For an id no function is attached to,
-- the game's callback is required as before: a missing one is an error ("OnAction is not
-- defined (action 'id')"); events on ids with attached functions need no game callback.
--
-- Kinds and what the function receives after the widget:
--   "action"                          (nothing more)
--   "press", "release", "drag", "move"  x, y, button (OnMousePress, OnMouseRelease,
--                                     OnMouseDragged, OnMouseMove)
--   "key"                             pressed (1 or 0), key value (OnKeyAction)
--   "focus"                           gained (true or false) (OnFocusAction; focus lost names
--                                     the widget by its id, so on sets the id to the action
--                                     event id as well)

local type, error, tostring, rawget, rawset = type, error, tostring, rawget, rawset
local setmetatable, getmetatable = setmetatable, getmetatable

local events = {}

-- kind -> the callback it comes through and the listener it needs.
local kKinds = {
    action = {"OnAction", "addActionListener", "GetActionListener"},
    press = {"OnMousePress", "addMouseListener", "GetMouseListener"},
    release = {"OnMouseRelease", "addMouseListener", "GetMouseListener"},
    drag = {"OnMouseDragged", "addMouseListener", "GetMouseListener"},
    move = {"OnMouseMove", "addMouseListener", "GetMouseListener"},
    key = {"OnKeyAction", "addKeyListener", "GetKeyListener"},
    focus = {"OnFocusAction", "addFocusListener", "GetFocusListener"},
}
local kWhat = {OnAction = "action", OnMousePress = "mouse press",
    OnMouseRelease = "mouse release", OnMouseDragged = "mouse drag", OnMouseMove = "mouse move",
    OnKeyAction = "key press", OnFocusAction = "focus"}

-- id -> {widget = (weak), [callback name] = {fn, ...}}
local attached = {}
local widgets = setmetatable({}, {__mode = "v"})   -- id -> widget
local listening = setmetatable({}, {__mode = "k"}) -- widget -> {[listener method] = true}
local game = {}       -- the game's own callbacks, by name
local dispatchers = {}
local named = 0

local function dispatch(name, id, ...)
    local entry = attached[id]
    local list = entry and entry[name]
    if list then
        local w = widgets[id]
        for i = 1, #list do
            list[i](w, ...)
        end
    end
    local own = game[name]
    if own ~= nil then
        return own(id, ...)
    end
    if not entry then
        error(name .. " is not defined (" .. kWhat[name] .. " '" .. tostring(id) .. "')", 0)
    end
end

dispatchers.OnAction = function(id)
    return dispatch("OnAction", id)
end
for _, name in ipairs({"OnMousePress", "OnMouseRelease", "OnMouseDragged", "OnMouseMove"}) do
    dispatchers[name] = function(id, button, x, y)
        local entry = attached[id]
        local list = entry and entry[name]
        if list then
            local w = widgets[id]
            for i = 1, #list do
                list[i](w, x, y, button)
            end
        end
        local own = game[name]
        if own ~= nil then
            return own(id, button, x, y)
        end
        if not entry then
            error(name .. " is not defined (" .. kWhat[name] .. " '" .. tostring(id) .. "')", 0)
        end
    end
end
dispatchers.OnKeyAction = function(id, pressed, text, key)
    local entry = attached[id]
    local list = entry and entry.OnKeyAction
    if list then
        local w = widgets[id]
        for i = 1, #list do
            list[i](w, pressed, key)
        end
    end
    local own = game.OnKeyAction
    if own ~= nil then
        return own(id, pressed, text, key)
    end
    if not entry then
        error("OnKeyAction is not defined (key press '" .. tostring(id) .. "')", 0)
    end
end
dispatchers.OnFocusAction = function(id, gained)
    return dispatch("OnFocusAction", id, gained)
end

-- The callbacks the game defined before the require move out of the globals table; the
-- metatable serves the dispatchers for these names and keeps what the game assigns to them.
local G = _G
for name in pairs(dispatchers) do
    game[name] = rawget(G, name)
    rawset(G, name, nil)
end
local meta = getmetatable(G)
if meta == nil then
    meta = {}
    setmetatable(G, meta)
end
local oldIndex, oldNewIndex = meta.__index, meta.__newindex
meta.__index = function(t, k)
    local d = dispatchers[k]
    if d then
        return d
    end
    if type(oldIndex) == "function" then
        return oldIndex(t, k)
    elseif oldIndex ~= nil then
        return oldIndex[k]
    end
end
meta.__newindex = function(t, k, v)
    if dispatchers[k] then
        game[k] = v
    elseif type(oldNewIndex) == "function" then
        oldNewIndex(t, k, v)
    elseif oldNewIndex ~= nil then
        oldNewIndex[k] = v
    else
        rawset(t, k, v)
    end
end

-- Attaches fn(widget, ...) to the widget's events of that kind (see above).
function events.on(widget, kind, fn)
    local how = kKinds[kind]
    if not how then
        error("bad argument #2 to 'on' (unknown kind '" .. tostring(kind) .. "')", 2)
    end
    if type(fn) ~= "function" then
        error("bad argument #3 to 'on' (function expected, got " .. type(fn) .. ")", 2)
    end
    if type(widget) ~= "userdata" or widget.getActionEventId == nil then
        error("bad argument #1 to 'on' (widget expected, got " .. type(widget) .. ")", 2)
    end
    local id = widget:getActionEventId()
    if id == "" then
        named = named + 1
        id = "events:" .. named
        widget:setActionEventId(id)
    end
    if kind == "focus" then
        widget:setId(id)
    end
    local mine = listening[widget]
    if not mine then
        mine = {}
        listening[widget] = mine
    end
    if not mine[how[2]] then
        mine[how[2]] = true
        widget[how[2]](widget, G[how[3]]())
    end
    widgets[id] = widget
    local entry = attached[id]
    if not entry then
        entry = {}
        attached[id] = entry
    end
    local list = entry[how[1]]
    if not list then
        list = {}
        entry[how[1]] = list
    end
    list[#list + 1] = fn
    return fn
end

-- Detaches fn from the widget's events of that kind (all of that kind without fn). The
-- widget keeps its listener.
function events.off(widget, kind, fn)
    local how = kKinds[kind]
    if not how or type(widget) ~= "userdata" then
        return
    end
    local entry = attached[widget:getActionEventId()]
    local list = entry and entry[how[1]]
    if not list then
        return
    end
    for i = #list, 1, -1 do
        if fn == nil or list[i] == fn then
            table.remove(list, i)
        end
    end
end

return events
