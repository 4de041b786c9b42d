-- cases: construct load play errors collect
-- args: --frames 2
-- Music and Sound as a game script uses them: loading from paths below the game directory,
-- the argument rules of their rows, and objects collected while playing.
S_Init(0x20 + 0x10)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
lua_dofile("testing.lua")
S_Mix_OpenAudio(22050, 1, 1024)

-- A short mono 16-bit WAV file.
local samples = {}
for i = 1, 2205 do
    samples[i] = le(math.floor(8000 * math.sin(i / 10)) % 65536, 2)
end
local data = table.concat(samples)
local wav = "RIFF" .. le(36 + #data, 4) .. "WAVEfmt " .. le(16, 4) .. le(1, 2) .. le(1, 2) ..
    le(22050, 4) .. le(44100, 4) .. le(2, 2) .. le(16, 2) .. "data" .. le(#data, 4) .. data
writeFile(QMD_GetDataPath() .. "/beep.wav", wav)

local music, sound = Music(), Sound.new()
check("construct", tostring(music):match("^Music %(") and tostring(sound):match("^Sound %("),
    tostring(music) .. " " .. tostring(sound))

expect("load", table.concat({
    select("#", music:load(nil)), tostring(music:load("missing.ogg")),
    tostring(sound:load("beep.wav")), tostring(music:load("beep.wav")),
    tostring(sound:load(string.rep("x", 300))),
}, " "), "0 false true true false")

sound:load("beep.wav")
music:play()
music:play(-1, 2)
sound:play()
sound:fadeOut(100)
music:stop(100, 2)
music:pause()
music:resume()
check("play", true)

local e = {}
for _, f in ipairs({
    function() music:play("x") end,
    function() music:play(1, "x") end,
    function() sound:fadeOut() end,
    function() sound:load({}) end,
}) do
    local ok, m = pcall(f)
    e[#e + 1] = ok and "ok" or m:gsub("^.-:%d+: ", "")
end
expect("errors", table.concat(e, "|"),
    "bad argument #1 to 'play' (bad argument)|bad argument #2 to 'play' (bad argument)|" ..
    "bad argument #1 to 'fadeOut' (bad argument)|" ..
    "bad argument #1 to 'load' (string expected, got table)")

-- Objects collected while playing: the sound frees its sample, the music keeps playing.
local s2 = Sound()
s2:load("beep.wav")
s2:play(-1)
s2 = nil
music = nil
collectgarbage()
collectgarbage()
sound:free()
sound:free()
check("collect", true)
