-- Reporting for script-level tests, loaded by each test with lua_dofile("testing.lua").

-- Reports "ok <name>" when cond holds, else "not ok <name>: <why>".
function check(name, cond, why)
    if cond then
        print("ok " .. name)
    else
        print("not ok " .. name .. ": " .. tostring(why))
    end
end

-- Reports whether got equals want.
function expect(name, got, want)
    check(name, got == want, "got '" .. tostring(got) .. "', want '" .. tostring(want) .. "'")
end

-- The whole contents of a file, or nil when it cannot be opened.
function readFile(path)
    local f = io.open(path, "rb")
    if not f then
        return nil
    end
    local data = f:read("*a")
    f:close()
    return data
end

-- n as bytes little-endian first.
function le(n, bytes)
    local t = {}
    for i = 1, bytes do
        t[i] = string.char(n % 256)
        n = math.floor(n / 256)
    end
    return table.concat(t)
end

-- Writes text to the file at path.
function writeFile(path, text)
    local f = assert(io.open(path, "wb"))
    f:write(text)
    f:close()
end

-- Writes a 24-bit BMP file of w x h pixels; colour(x, y) gives r, g, b.
function writeBmp(path, w, h, colour)
    local rowSize = math.floor((w * 3 + 3) / 4) * 4
    local rows = {}
    for y = h - 1, 0, -1 do
        local row = {}
        for x = 0, w - 1 do
            local r, g, b = colour(x, y)
            row[#row + 1] = string.char(b, g, r)
        end
        rows[#rows + 1] = table.concat(row) .. string.rep("\0", rowSize - w * 3)
    end
    local data = table.concat(rows)
    local header = "BM" .. le(54 + #data, 4) .. le(0, 4) .. le(54, 4) .. le(40, 4) ..
        le(w, 4) .. le(h, 4) .. le(1, 2) .. le(24, 2) .. le(0, 4) .. le(#data, 4) ..
        le(2835, 4) .. le(2835, 4) .. le(0, 4) .. le(0, 4)
    writeFile(path, header .. data)
end
