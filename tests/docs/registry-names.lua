-- Runs as the game script of a fresh game directory and prints every name the engine has
-- registered once start-up is done (see tools/script-api.lua, check-names):
--   global NAME TYPE          a global that is neither a table nor a bound class
--   library NAME              a global table, followed by its fields:
--   field LIBRARY NAME TYPE
--   class NAME                a bound class (its metatable in the registry, __index being
--                             the global), followed by its method table:
--   method CLASS NAME
--   end
S_SetVideoMode(240, 320, 16, 0)
init_gui()

local registry = debug.getregistry()

local function stringKeys(t)
    local keys = {}
    for k in pairs(t) do
        if type(k) == "string" then
            keys[#keys + 1] = k
        end
    end
    table.sort(keys)
    return keys
end

for _, name in ipairs(stringKeys(_G)) do
    local value = rawget(_G, name)
    local meta = registry[name]
    if type(value) == "table" and type(meta) == "table" and rawget(meta, "__index") == value then
        print("class " .. name)
        for _, method in ipairs(stringKeys(value)) do
            print("method " .. name .. " " .. method)
        end
    elseif type(value) == "table" and name ~= "_G" then
        print("library " .. name)
        for _, field in ipairs(stringKeys(value)) do
            print("field " .. name .. " " .. field .. " " .. type(value[field]))
        end
    elseif name ~= "_G" then
        print("global " .. name .. " " .. type(value))
    end
end
print("end")
setRunning(false)
