-- Quelmarind, the sample game: spot the five differences between two pictures before the time
-- runs out. This file starts the screen, the sound and the modules; the screens live in
-- title.sc, options.sc, play.sc and scores.sc, the shared helpers in ui.sc and the saved data
-- in save.sc.
--
-- Random numbers: the game seeds the generator once at start-up, with the number in the
-- environment variable QMD_GAME_SEED when it is set (tests use it to get the same pictures in
-- the same order every run), else with the time of day.
local SDL_INIT_AUDIO = 0x10
local SDL_INIT_VIDEO = 0x20

Game = {}

function _print(message)
    io.stderr:write("game error: " .. tostring(message) .. "\n")
end

function _error()
end

function exitGame()
end

S_Init(SDL_INIT_VIDEO + SDL_INIT_AUDIO)
if not S_SetVideoMode(240, 320, 16, 0) then
    -- No window: nothing can be shown. The engine adds SDL's reason.
    error("the game's 240x320 screen could not be opened", 0)
end
S_WM_SetCaption("Quelmarind", "Quelmarind")
S_EnableUNICODE(1)
S_ShowCursor(0)
init_gui()
DrawLoadingScreen()
SetEnableFPS(false)
if S_Mix_OpenAudio(22050, 2, 1024) == 0 then
    S_Mix_AllocateChannels(8)
end

Game.seed = tonumber(os.getenv("QMD_GAME_SEED") or "") or os.time()
math.randomseed(Game.seed)

lua_dofile("save.sc")
lua_dofile("ui.sc")
lua_dofile("title.sc")
lua_dofile("options.sc")
lua_dofile("scores.sc")
lua_dofile("play.sc")

local how
Game.data, how = Save.read()
LOG("save: " .. how)

UI.loadSheets()
UI.loadFonts()
UI.loadSounds()

Game.root = Container()
Game.root:setSize(240, 320)
-- Every screen has a background picture that covers the whole screen: the root paints none.
Game.root:setOpaque(false)
Title.build(Game.root)
Scores.build(Game.root)
Play.build(Game.root)
UI.buildModal(Game.root)
Options.build()
Play.buildWindows()
SetTopContainer(Game.root)

UI.applyAudio(Game.data.sound, Game.data.music)
Title.show()
