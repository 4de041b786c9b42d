-- cases: library eval save_load plain_file missing_file empty_save register_error tostring deep
-- The "xml" library as game scripts see it: saving into the save directory and loading back.
-- args: --frames 2
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

lua_dofile("testing.lua")

-- name{attributes}[content], attributes sorted.
local function show(v)
    if type(v) ~= "table" then
        return string.format("%q", v)
    end
    local keys, parts, items = {}, {}, {}
    for k in pairs(v) do
        if type(k) == "string" then keys[#keys + 1] = k end
    end
    table.sort(keys)
    for _, k in ipairs(keys) do parts[#parts + 1] = k .. "=" .. v[k] end
    for i = 1, #v do items[i] = show(v[i]) end
    return tostring(v[0]) .. "{" .. table.concat(parts, " ") .. "}[" .. table.concat(items, ",") .. "]"
end

local names = {}
for _, f in ipairs({"eval", "load", "_save", "encode", "registerCode"}) do
    names[#names + 1] = f .. "=" .. type(xml[f])
end
expect("library", table.concat(names, " "),
      "eval=function load=function _save=function encode=function registerCode=function")

expect("eval", show(xml.eval('<a x="1"><b/>hi</a>')), 'a{x=1}[b{}[],"hi"]')

local save = QMD_Get_Save_Path() .. "progress.dat"
local text = "<progress level=\"4\" name=\"" .. xml.encode("Zoë & <Max>") .. "\"><found>12</found></progress>"
xml._save(text, save)
local stored = readFile(save)
expect("save_load", stored:sub(1, 4) .. " " .. #stored .. " " .. tostring(stored:find("progress", 1, true)) ..
      " " .. show(xml.load(save)),
      "QMD# " .. (#text + 4) .. ' nil progress{level=4 name=Zoë & <Max>}[found{}["12"]]')

expect("plain_file", show(xml.load(QMD_GetPathWithFileName("data/plain.xml"))),
      'scores{game=spot & find}[score{level=1 time=42}["Ann"],score{level=2 time=57}["Bo \233"]]')

expect("missing_file", tostring(xml.load(QMD_Get_Save_Path() .. "none.dat")), "nil")

xml._save("", QMD_Get_Save_Path() .. "empty.dat")
expect("empty_save", readFile(QMD_Get_Save_Path() .. "empty.dat") .. " " ..
      select("#", xml.load(QMD_Get_Save_Path() .. "empty.dat")), "QMD# 0")

expect("register_error", select(2, pcall(xml.registerCode, "&", "&and;")), "xml ERROR: code already exists.")

xml.str = function(e) return "<" .. e[0] .. ">" end
local t = xml.eval("<a><b/></a>")
xml.str = nil
expect("tostring", tostring(t) .. tostring(t[1]), "<a><b>")

local deep = xml.eval(string.rep("<d>", 30000))
local n = 0
while deep do
    n = n + 1
    deep = deep[1]
end
expect("deep", n, 30000)

setRunning(false)
