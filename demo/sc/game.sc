-- Quelmarind sample game: sets up the screen, shows the loading picture and a note, and
-- runs until the window is closed.
local SDL_INIT_AUDIO = 0x10
local SDL_INIT_VIDEO = 0x20

function _print(message)
    print("script error: " .. tostring(message))
end

function _error()
end

function exitGame()
end

S_Init(SDL_INIT_VIDEO + SDL_INIT_AUDIO)
S_SetVideoMode(240, 320, 16, 0)
S_WM_SetCaption("Quelmarind", "Quelmarind")
S_EnableUNICODE(1)
S_ShowCursor(0)
init_gui()
DrawLoadingScreen()
SetEnableFPS(false)
lua_SetNotifyText("Quelmarind sample game\nclose the window to quit")
