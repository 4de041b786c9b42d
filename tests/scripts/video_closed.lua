-- cases: mixer_open channels mixer_refused closed_mid_run
-- stdout: stopped at 1120
-- args: --frames 50
-- Closing the mixer leaves its calls refused (0 channels, no volume change) instead of
-- reaching a closed mixer; S_Quit in the middle of the run ends it normally at the end of that
-- frame, with nothing drawn on the screen that is gone.
lua_dofile("testing.lua")
S_Init(0x20 + 0x10)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
local label = Label("still here")
local root = Container()
root:setSize(240, 320)
root:add(label, 10, 10)
SetTopContainer(root)
function exitGame()
    print("stopped at " .. GetTickCount())
end

expect("mixer_open", S_Mix_OpenAudio(22050, 2, 1024), 0)
expect("channels", S_Mix_AllocateChannels(4), 4)
S_Mix_CloseAudio()
S_Mix_CloseAudio()
S_Mix_Volume(64)
S_Mix_VolumeMusic(64)
expect("mixer_refused", S_Mix_AllocateChannels(4), 0)

function QuitVideo()
    lua_kill_timer("QuitVideo")
    check("closed_mid_run", true)
    S_Quit()
end
lua_set_timer("QuitVideo", 80)
