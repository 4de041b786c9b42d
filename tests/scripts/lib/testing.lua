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
