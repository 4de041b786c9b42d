-- Saved data: the options and the best scores, kept in one file in the save directory in the
-- scrambled "QMD#" form of the xml library.
--
--   <quelmarind version="1">
--     <options sound="on" music="7"/>
--     <scores><entry score="1250" levels="3"/> ...</scores>
--     <end/>
--   </quelmarind>
--
-- The closing <end/> element tells a whole file from a cut-off one. A file that cannot be read
-- this way counts as damaged (so does one that xml.load refuses: not a regular file, larger
-- than 16 MiB or nested too deep): the game starts from the defaults and leaves the file alone
-- until a new save replaces it. A save is checked first (its text must read back as the same
-- data); xml._save then writes it durably: a temporary file beside the old one, flushed to the
-- disk, renamed over it, so the old file stays whole until the new one is complete. xml._save
-- also creates the save directory when the game has none.

Save = {}

Save.FILE = "quelmarind.sav"
Save.MAX_SCORES = 5
Save.MAX_MUSIC = 10

function Save.path()
    return QMD_Get_Save_Path() .. Save.FILE
end

function Save.defaults()
    return {sound = true, music = 7, scores = {}}
end

local function byScore(a, b)
    if a.score ~= b.score then return a.score > b.score end
    return a.levels > b.levels
end

-- Sorts the scores, best first, and keeps the best MAX_SCORES.
function Save.normalise(data)
    table.sort(data.scores, byScore)
    for i = #data.scores, Save.MAX_SCORES + 1, -1 do
        table.remove(data.scores, i)
    end
end

local function whole(text, low, high)
    local n = tonumber(text)
    if not n or n ~= n then return nil end
    n = math.floor(n)
    if n < low or n > high then return nil end
    return n
end

-- The data held by an element tree of xml.load, or nil when it is not a whole save file.
local function fromTree(root)
    if type(root) ~= "table" or root[0] ~= "quelmarind" or root.version ~= "1" then
        return nil
    end
    local last = root[#root]
    if type(last) ~= "table" or last[0] ~= "end" then return nil end
    local data = Save.defaults()
    for _, child in ipairs(root) do
        if type(child) ~= "table" then continue end
        if child[0] == "options" then
            if child.sound ~= "on" and child.sound ~= "off" then return nil end
            data.sound = child.sound == "on"
            data.music = whole(child.music, 0, Save.MAX_MUSIC)
            if not data.music then return nil end
        elseif child[0] == "scores" then
            for _, e in ipairs(child) do
                if type(e) ~= "table" or e[0] ~= "entry" then continue end
                local score = whole(e.score, 0, 999999999)
                local levels = whole(e.levels, 0, 9999)
                if not score or not levels then return nil end
                data.scores[#data.scores + 1] = {score = score, levels = levels}
            end
        end
    end
    Save.normalise(data)
    return data
end

function Save.text(data)
    local lines = {'<quelmarind version="1">'}
    lines[#lines + 1] = string.format('  <options sound="%s" music="%d"/>',
        data.sound and "on" or "off", data.music)
    lines[#lines + 1] = "  <scores>"
    for _, e in ipairs(data.scores) do
        lines[#lines + 1] = string.format('    <entry score="%d" levels="%d"/>', e.score, e.levels)
    end
    lines[#lines + 1] = "  </scores>"
    lines[#lines + 1] = "  <end/>"
    lines[#lines + 1] = "</quelmarind>"
    return table.concat(lines, "\n") .. "\n"
end

-- The element tree of xml.load and how it went: xml.load gives nil for a file it cannot open
-- ("missing"), nil and the reason for a file it refuses, and nothing for a file without
-- elements (both "damaged").
local function loaded(ok, ...)
    if ok and select("#", ...) == 1 and (...) == nil then return nil, "missing" end
    return ok and (...) or nil, "damaged"
end

-- Reads the save file: the data and how it went ("loaded", "missing" or "damaged").
function Save.read()
    local root, how = loaded(pcall(xml.load, Save.path()))
    if how == "missing" then return Save.defaults(), "missing" end
    local data = fromTree(root)
    if not data then return Save.defaults(), "damaged" end
    return data, "loaded"
end

-- Writes the data over the save file. True when the new file is in place; on failure the old
-- file is untouched.
function Save.write(data)
    Save.normalise(data)
    local target = Save.path()
    local text = Save.text(data)
    local back = fromTree(xml.eval(text))
    if not back or Save.text(back) ~= text or not xml._save(text, target) then
        LOG("save: could not write " .. target)
        return false
    end
    return true
end

-- Records a run's score: entry is the run's own record (updated in place when it is already
-- listed). Returns the place in the list (1 = best), or nil when it did not make the list.
function Save.recordScore(data, entry)
    local listed = false
    for _, e in ipairs(data.scores) do
        if e == entry then listed = true end
    end
    if not listed then data.scores[#data.scores + 1] = entry end
    Save.normalise(data)
    for i, e in ipairs(data.scores) do
        if e == entry then return i end
    end
    return nil
end
