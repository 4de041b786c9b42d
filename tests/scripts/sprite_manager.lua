-- cases: class load sizes zoom twice missing deferred memory errors
-- stderr: quelmarind: Can't load xml file:
-- args: --frames 1
-- SpriteManager as game scripts use it: loading sheets, sprite sizes, language switch and
-- picture memory, and the interpreter's argument errors.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
S_ShowCursor(0)
init_gui()

lua_dofile("testing.lua")


writeBmp("strip.bmp", 48, 16, function(x) return x < 16 and 255 or 0, 0, x >= 32 and 255 or 0 end)
writeBmp("strip_en.bmp", 20, 4, function() return 0, 255, 0 end)

local function size(m, name)
    return table.concat({m:getSpriteSize(name)}, "x")
end

local m = SpriteManager()
check("class", type(SpriteManager) == "table" and getmetatable(m) == SpriteManager and
    tostring(m):match("^SpriteManager %(.+%)$") ~= nil, tostring(m))

local loaded = m:LoadXml("sheet.xml")
check("load", loaded == true, loaded)

-- The declared size, else the picture's; nothing for an unknown name.
local sizes = size(m, "hero") .. " " .. size(m, "bare") .. " " .. select("#", m:getSpriteSize("none"))
check("sizes", sizes == "16x16 48x16 0", sizes)

-- "zoom" scales the declared size right after loading.
check("zoom", size(m, "half") == "50x5", size(m, "half"))

-- The first definition of a name stays, over the same sheet and another one.
local again = m:LoadXml("sheet.xml")
local second = m:LoadXml("second.xml")
local twice = tostring(again) .. " " .. tostring(second) .. " " .. size(m, "hero") .. " " ..
    size(m, "extra")
check("twice", twice == "true true 16x16 20x4", twice)

-- A file that does not exist: false as the first load, true (nothing new) after one.
local fresh = SpriteManager()
local missing = tostring(fresh:LoadXml("none.xml")) .. " " .. tostring(m:LoadXml("none.xml"))
check("missing", missing == "false true", missing)

-- loadImages counts only as the second of exactly two arguments.
local deferred = SpriteManager()
deferred:LoadXml("sheet.xml", false)
local nilArg = SpriteManager()
nilArg:LoadXml("sheet.xml", nil)
local three = SpriteManager()
three:LoadXml("sheet.xml", false, nil)
local d = size(deferred, "bare") .. " " .. size(nilArg, "bare") .. " " .. size(three, "bare")
check("deferred", d == "-1x-1 -1x-1 48x16", d)

-- Memory and language methods return nothing and keep the definitions.
local results = select("#", m:FreeImageMemory()) + select("#", m:changeLang("en")) +
    select("#", m:ReloadImageMemory()) + select("#", m:FreeImage("hero")) +
    select("#", m:FreeImage("none")) + select("#", m:changeLang(nil)) +
    select("#", m:changeLang("")) + select("#", m:changeLang(string.rep("x", 40)))
check("memory", results == 0 and size(m, "bare") == "48x16", results)

-- Required strings; the receiver is removed before the method reads its arguments, so the
-- interpreter words an error of the first argument as one of the receiver.
local function failure(f)
    local ok, message = pcall(f)
    return ok and "no error" or (message:gsub("^[^:]*:%d+: ", ""))
end
local errors = table.concat({
    failure(function() return m:LoadXml() end),
    failure(function() return m:getSpriteSize({}) end),
    failure(function() return m:FreeImage() end),
    failure(function() return m.LoadXml(fresh.LoadXml, "sheet.xml") end),
}, "|")
check("errors", errors ==
    "bad argument #1 to 'LoadXml' (string expected, got no value)|" ..
    "bad argument #1 to 'getSpriteSize' (string expected, got table)|" ..
    "bad argument #1 to 'FreeImage' (string expected, got no value)|" ..
    "bad argument #1 to 'LoadXml' (SpriteManager expected, got function)", errors)
