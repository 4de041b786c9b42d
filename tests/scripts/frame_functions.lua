-- cases: registered listeners video_mode key_repeat arguments notify_text push_event
-- stdout: exitGame ran at 1040
-- args: --frames 100
-- The frame and media functions, called from the top level of the game script.

lua_dofile("testing.lua")

local names = {
    "SetTopContainer", "SetEnableFPS", "init_gui", "GetGameFrameObject", "GetActionListener",
    "GetKeyListener", "GetFocusListener", "DrawLoadingScreen", "setRunning", "GetMouseListener",
    "lua_SetNotifyText", "lua_test_fun", "S_Init", "S_EnableUNICODE", "S_EnableKeyRepeat",
    "S_ShowCursor", "S_Mix_OpenAudio", "S_Mix_CloseAudio", "S_Quit", "S_WM_SetCaption",
    "lua_dofile", "S_SetVideoMode", "SDL_PushEvent", "S_Mix_AllocateChannels",
    "S_VideoDriverName", "S_Mix_VolumeMusic", "S_Mix_Volume", "GetTickCount",
}
local missing = {}
for _, name in ipairs(names) do
    if type(_G[name]) ~= "function" then missing[#missing + 1] = name end
end
check("registered", #missing == 0, table.concat(missing, " "))

S_Init(0x20)
check("video_mode", S_SetVideoMode(240, 320, 16) == false and S_SetVideoMode(240, 320, 16, 0) == true)
init_gui()

local frame = GetGameFrameObject()
check("listeners", type(frame) == "userdata" and GetKeyListener() == frame
    and type(GetActionListener()) == "userdata" and GetActionListener() ~= nil)

check("key_repeat", S_EnableKeyRepeat(-1, 30) == -1 and S_EnableKeyRepeat(500, 30) == 0)

local ok1, err1 = pcall(function() return S_EnableUNICODE("abc") end)
local ok2, err2 = pcall(function() return S_Init({}) end)
local ok3, err3 = pcall(function() return S_WM_SetCaption("title") end)
check("arguments",
    not ok1 and err1:find("bad argument #1 to 'S_EnableUNICODE' (bad argument)", 1, true)
    and not ok2 and err2:find("number expected, got table", 1, true)
    and not ok3 and err3:find("bad argument #2 to 'S_WM_SetCaption' (string expected, got no value)", 1, true),
    tostring(err1) .. " | " .. tostring(err2) .. " | " .. tostring(err3))

-- Nil and tables change nothing, numbers are text; there is no error either way.
lua_SetNotifyText(nil)
lua_SetNotifyText({})
lua_SetNotifyText(42)
lua_SetNotifyText("")
check("notify_text", true)

-- A user event with code 0 is ignored; the quit event (type from the low 8 bits) ends the
-- loop in the first frame.
SDL_PushEvent(24)
SDL_PushEvent(12 + 256)
check("push_event", true)

function exitGame()
    print("exitGame ran at " .. GetTickCount())
end
