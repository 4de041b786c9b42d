-- cases: button label container
-- args: --frames 10 --input input.txt
-- Widgets removed from their container and collected from inside their own callbacks: the
-- GUI is still walking their listener lists, so the deletion waits until it is done.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()
lua_dofile("testing.lua")

top = Container()
top:setSize(240, 320)
SetTopContainer(top)

local function place(widget, id, y)
    widget:setSize(40, 20)
    widget:setActionEventId(id)
    widget:addActionListener(GetActionListener())
    widget:addMouseListener(GetMouseListener())
    top:add(widget, 5, y)
    return widget
end
widgets = {
    button = place(SpriteButton(), "button", 5),
    label = place(Label(), "label", 45),
    container = place(Container(), "container", 85),
}

local seen = {}
local function drop(id)
    if widgets[id] then
        top:remove(widgets[id])
        widgets[id] = nil
        collectgarbage()
        collectgarbage()
        seen[id] = true
    end
end
function OnAction(id) drop(id) end
function OnMousePress(id) if id == "container" then drop(id) end end
function OnMouseRelease() end
function OnMouseMove() end
function OnMouseDragged() end

local frame = 0
function probe()
    frame = frame + 1
    if frame == 9 then
        check("button", seen.button, "no action")
        check("label", seen.label, "no action")
        check("container", seen.container, "no press")
    end
end
lua_set_timer("probe", 0)
