-- cases: platform_string paths overlong_path save_path tick_count copy_replaces copy_missing_source copy_directory_source copy_onto_directory copy_same_file copy_argument_checks memory_check active_window caption shell_ie set_lua_del tick_after_frame
-- The platform services as scripts see them, headless.
S_Init(0x20)
S_SetVideoMode(240, 320, 16, 0)
init_gui()

lua_dofile("testing.lua")

local function write(path, data)
    local f = assert(io.open(path, "wb"))
    f:write(data)
    f:close()
end

expect("platform_string", QMD_GetPlatformString(), "wince")

local dir = QMD_GetDataPath()
expect("paths", QMD_GetPathWithFileName("save.dat") .. "|" .. QMD_GetPathWithFileName("img/a.png"),
      dir .. "/save.dat|" .. dir .. "/img/a.png")
expect("overlong_path", QMD_GetPathWithFileName(string.rep("x", 256)), "")
expect("save_path", QMD_Get_Save_Path(), dir .. "/conf/")
expect("tick_count", GetTickCount(), 1000)

-- Every byte value survives the copy, and the old, longer contents are gone.
local bytes = {}
for i = 0, 255 do
    bytes[#bytes + 1] = string.char(i)
end
local data = string.rep(table.concat(bytes), 40) -- 10240 bytes: several 4096-byte pieces
local source = QMD_GetPathWithFileName("source.bin")
local target = QMD_GetPathWithFileName("target.bin")
write(source, data)
write(target, string.rep("old ", 5000))
expect("copy_replaces", tostring(CopyFile(source, target)) .. " " .. tostring(readFile(target) == data),
      "true true")

write(target, "keep me")
expect("copy_missing_source",
      tostring(CopyFile(QMD_GetPathWithFileName("missing.bin"), target)) .. " " .. readFile(target),
      "false keep me")
expect("copy_directory_source", tostring(CopyFile(dir .. "/sc", target)) .. " " .. readFile(target),
      "false keep me")
expect("copy_onto_directory", tostring(CopyFile(source, dir .. "/sc")) .. " " ..
      tostring(readFile(dir .. "/sc/game.sc") ~= nil), "false true")
expect("copy_same_file", tostring(CopyFile(target, target)) .. " " .. readFile(target), "true keep me")

local ok1, message1 = pcall(CopyFile, nil, target)
local ok2, message2 = pcall(CopyFile, source)
expect("copy_argument_checks", tostring(ok1) .. " " .. tostring(ok2) .. " " ..
      tostring(message1:find("bad argument #1 to '?' (string expected, got nil)", 1, true) ~= nil) ..
      " " .. tostring(message2:find("bad argument #2 to '?' (string expected, got no value)", 1, true) ~= nil),
      "false false true true")

expect("memory_check", table.concat({tostring(QMD_CheckMemoryEnough(0)), tostring(QMD_CheckMemoryEnough(1500)),
      tostring(QMD_CheckMemoryEnough(2097152)), tostring(QMD_CheckMemoryEnough(4294967296)),
      tostring(QMD_CheckMemoryEnough(-1))}, " "), "true true false false false")

expect("active_window", select("#", QMD_ActiveWindow(nil)) .. " " .. select("#", QMD_ActiveWindow()) ..
      " " .. tostring(QMD_ActiveWindow("no window has this title")), "0 0 false")

QMD_SetCaption("Quelmarind \226\152\133")
QMD_SetCaption(nil)
expect("caption", select("#", QMD_SetCaption("x")), 0)

-- Nothing here may reach a shell; headless there is no browser to start.
for _, text in ipairs({"-h", "--help", "; touch pwned", "$(touch pwned)", "`touch pwned`", "", 42}) do
    QMD_Shell_Ie(text)
end
QMD_Shell_Ie(nil)
QMD_Shell_Ie()
expect("shell_ie", tostring(readFile("pwned")) .. " " .. tostring(readFile(dir .. "/pwned")), "nil nil")

expect("set_lua_del", type(setLuaDel), "function")

lua_sleep(0)
expect("tick_after_frame", GetTickCount(), 1040)
setRunning(false)
