-- cases: refused accepted
-- args: --frames 1
-- S_SetVideoMode refuses sizes and depths that SDL cannot be asked for safely.
lua_dofile("testing.lua")
S_Init(0x20)

local inf = math.huge
local refused = {
    {65536, 32768, 16, 0},  -- SDL's pixel buffer size wraps to 0
    {inf, 320, 16, 0},
    {240, inf, 16, 0},
    {-inf, 320, 16, 0},
    {-1, 320, 16, 0},
    {240, -320, 16, 0},
    {8193, 1, 16, 0},
    {1, 8193, 16, 0},
    {240, 320, 12, 0},
    {240, 320, 15, 0},  -- the dummy driver's buffer would be too small
    {240, 320, 64, 0},
    {240, 320, -16, 0},
    {240, 320, 2 ^ 40, 0},
}
local bad = {}
for i, mode in ipairs(refused) do
    if S_SetVideoMode(mode[1], mode[2], mode[3], mode[4]) ~= false then
        bad[#bad + 1] = i
    end
end
check("refused", #bad == 0, "accepted case(s) " .. table.concat(bad, ", "))

local accepted = {
    {8192, 1, 8, 0},
    {1, 8192, 32, 0},
    {240, 320, 24, 0},
    {240, 320, 0, 0},
    {240, 320, 16, 0},
}
bad = {}
for i, mode in ipairs(accepted) do
    if S_SetVideoMode(mode[1], mode[2], mode[3], mode[4]) ~= true then
        bad[#bad + 1] = i
    end
end
check("accepted", #bad == 0, "refused case(s) " .. table.concat(bad, ", "))
init_gui()
setRunning(false)
