-- The source of sc/chunk.sc, made in this directory with
--   qmd-pack compile chunk.lua x && qmd-pack scramble x sc/chunk.sc
-- (the test runner scrambles sc/ files, which undoes the scramble of compile)
local t = {}
for i = 1, 6 do
    if i % 2 == 0 then continue end
    t[#t + 1] = i
end
chunkResult = table.concat(t, ",") .. "|" .. tostring(L"\233")
