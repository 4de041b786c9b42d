-- cases: continue wide_literals wide_library pack dump require chunk errors
-- stdout: LOG	wide é	42
-- stderr: alert from the script
-- args: --frames 1
-- The script dialect in a game script read by the script reader (scrambled on disk).
lua_dofile("testing.lua")

-- continue in each kind of loop, with break beside it
local seen = {}
for i = 1, 10 do
    if i % 2 == 0 then continue end
    if i > 7 then break end
    seen[#seen + 1] = i
end
local n = 0
while n < 6 do
    n = n + 1
    if n == 3 then continue end
    seen[#seen + 1] = "w" .. n
end
local k = 0
repeat
    k = k + 1
    local last = k >= 3
    if k == 2 then continue end
    seen[#seen + 1] = "r" .. k
until last
check("continue", table.concat(seen, ",") == "1,3,5,7,w1,w2,w4,w5,w6,r1,r3"
    and debug.getinfo(1, "l").currentline == 29, table.concat(seen, ","))

-- wide literals
local w = L"h\233llo"
check("wide_literals", type(w) == "wstring" and #w == 5 and w == L'héllo' and tostring(w) == "héllo"
    and ({[L"key"] = 1})[towstring("key")] == 1, tostring(w))

-- the wstring library
local words = {}
for word in wstring.gmatch(L"eins zwei drei", "%a+") do words[#words + 1] = tostring(word:upper()) end
check("wide_library", table.concat(words, " ") == "EINS ZWEI DREI"
    and tostring(wstring.format("%s-%d", L"é", 7)) == "é-7" and wstring.lualex(L"local x") == "keyword"
    and (L"b" > L"a") and tostring(L"a" .. 1 .. "b") == "a1b", table.concat(words, " "))

-- binary packing
local data = string.pack("<i h wz", -1, 513, L"ok")
local a, b, c, nextpos = string.unpack("<i h wz", data)
check("pack", #data == 12 and a == -1 and b == 513 and c == L"ok" and nextpos == 13, #data)

-- dumping
local text = LuaDumpObject(":string", "saved", {level = 3, name = L"é", list = {1, 2}})
local rebuilt = loadstring(text .. " return saved")()
check("dump", rebuilt.level == 3 and rebuilt.name == L"é" and rebuilt.list[2] == 2, text)
LOG("LOG", L"wide é", 42)
_ALERT("alert from the script\n")

-- require finds modules/?.lua and translates it
local mod = require("dialect_mod")
check("require", mod.odd(7) == "1357" and mod.title == L"Titel", mod.odd(7))

-- a precompiled chunk in the device format, scrambled in sc/, through lua_dofile
lua_dofile("chunk.sc")
check("chunk", chunkResult == "1,3,5|é", chunkResult)

-- errors are script errors with the author's lines
local f, err = loadstring("local x\nif x then continue end", "=inline")
local ok, perr = pcall(string.unpack, "i", "ab")
check("errors", f == nil and err == "inline:2: no loop to continue" and not ok
    and perr:find("data string too short", 1, true), tostring(err) .. " " .. tostring(perr))

S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()
