-- A module in the dialect, found through package.path.
local M = {}

function M.odd(n)
    local out = {}
    for i = 1, n do
        if i % 2 == 0 then continue end
        out[#out + 1] = i
    end
    return table.concat(out)
end

M.title = L"Titel"

return M
