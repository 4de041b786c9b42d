-- The manual pages, made from the README by the build (Lua 5.1, run by lua5.1), so that the
-- option tables and texts a player or author reads are the same in both places:
--
--   lua5.1 tools/man-pages.lua write README DIR     writes DIR/quelmarind.6, qmd-pack.1 and
--                                                   quelmarind-spot.6
--   lua5.1 tools/man-pages.lua check README DIR QUELMARIND_HELP QMD_PACK_HELP
--       fails unless the pages in DIR are what the README gives, the options of quelmarind(6)
--       are those of the README's option table and of `quelmarind --help` (its text in the
--       file QUELMARIND_HELP), and the commands of qmd-pack(1) those of the README's command
--       table and of `qmd-pack --help` (QMD_PACK_HELP), with the same command line
--
-- The pages take these parts of the README (by heading):
--   quelmarind(6)       "Running a game: `quelmarind`": the command line (the first indented
--                       block), the paragraph after it, the option table, the paragraphs
--                       from "Exit status:" on; "Where saves are kept" (in "Saved data")
--   qmd-pack(1)         "Preparing files: `qmd-pack`": the command line, the command table
--                       and the paragraphs after it; "The scramble key"
--   quelmarind-spot(6)  "Install (Debian 12)": the paragraph saying how `quelmarind-spot` starts;
--                       the "How to play" paragraph of the introduction
-- The dates and version are left out of the pages, so they depend on the README alone.

local function readFile(path)
    local file = assert(io.open(path, "rb"))
    local text = file:read("*a")
    file:close()
    return text
end

local function writeFile(path, text)
    local file = assert(io.open(path, "wb"))
    file:write(text)
    file:close()
end

-- The README as sections: {title = heading text, blocks = {{kind, text or rows}...}}. Kinds:
-- "para" (lines joined by spaces), "code" (indented lines), "table" (rows of cells, the
-- header first), "item" (a list item).
local function parse(text)
    local sections = {{title = "", blocks = {}}}
    local current = nil
    local function close()
        current = nil
    end
    for line in (text .. "\n"):gmatch("([^\n]*)\n") do
        local heading = line:match("^#+%s+(.*)$")
        local blocks = sections[#sections].blocks
        if heading then
            close()
            sections[#sections + 1] = {title = heading, blocks = {}}
        elseif line:match("^%s*$") then
            if current and current.kind == "code" then
                current.text = current.text .. "\n"
            else
                close()
            end
        elseif line:match("^    ") and not (current and current.kind ~= "code") then
            if not current then
                current = {kind = "code", text = ""}
                blocks[#blocks + 1] = current
            end
            current.text = current.text .. line:sub(5) .. "\n"
        elseif line:match("^|") then
            if not current or current.kind ~= "table" then
                close()
                current = {kind = "table", rows = {}}
                blocks[#blocks + 1] = current
            end
            if not line:match("^|[-|%s]+|%s*$") then
                local cells = {}
                for cell in line:sub(2):gmatch("%s*(.-)%s*|") do
                    cells[#cells + 1] = cell
                end
                current.rows[#current.rows + 1] = cells
            end
        elseif line:match("^%- ") then
            close()
            current = {kind = "item", text = line:sub(3)}
            blocks[#blocks + 1] = current
        else
            if current and current.kind == "code" then
                close()
            end
            if current then
                current.text = current.text .. " " .. line
            else
                current = {kind = "para", text = line}
                blocks[#blocks + 1] = current
            end
        end
    end
    for _, section in ipairs(sections) do
        for _, block in ipairs(section.blocks) do
            if block.kind == "code" then
                block.text = block.text:gsub("\n+$", "")
            end
        end
    end
    return sections
end

local function section(sections, title)
    for _, s in ipairs(sections) do
        if s.title == title then
            return s
        end
    end
    error("the README has no section '" .. title .. "'")
end

-- Inline Markdown to roff: code spans in bold (their dashes as \-), bold, links as their text.
local function roff(text)
    text = text:gsub("\\", "\\e")
    text = text:gsub("%[([^%]]*)%]%(([^)]*)%)", "%1")
    text = text:gsub("%*%*(.-)%*%*", "\\fB%1\\fR")
    text = text:gsub("`([^`]*)`", function(code)
        return "\\fB" .. code:gsub("%-", "\\-") .. "\\fR"
    end)
    text = text:gsub("^([.'])", "\\&%1")
    return text
end

local function paragraphs(out, blocks)
    for _, block in ipairs(blocks) do
        if block.kind == "para" then
            out[#out + 1] = ".PP"
            out[#out + 1] = roff(block.text)
        elseif block.kind == "item" then
            out[#out + 1] = ".IP \\(bu 2"
            out[#out + 1] = roff(block.text)
        elseif block.kind == "code" then
            out[#out + 1] = ".PP"
            out[#out + 1] = ".RS 4"
            out[#out + 1] = ".nf"
            for line in (block.text .. "\n"):gmatch("([^\n]*)\n") do
                out[#out + 1] = (line:gsub("\\", "\\e"):gsub("^([.'])", "\\&%1"))
            end
            out[#out + 1] = ".fi"
            out[#out + 1] = ".RE"
        end
    end
end

local function taggedTable(out, rows)
    for i = 2, #rows do
        out[#out + 1] = ".TP"
        out[#out + 1] = roff(rows[i][1])
        out[#out + 1] = roff(rows[i][2])
    end
end

-- The blocks of a section of the given kind, or from the first one whose text starts with
-- "from" up to (not including) the first one starting with "to".
local function blocksOf(s, kind)
    local found = {}
    for _, block in ipairs(s.blocks) do
        if block.kind == kind then
            found[#found + 1] = block
        end
    end
    return found
end

local function range(s, from, to)
    local found, inside = {}, false
    for _, block in ipairs(s.blocks) do
        local text = block.text or ""
        if from and text:sub(1, #from) == from then
            inside = true
        end
        if to and text:sub(1, #to) == to then
            inside = false
        end
        if inside then
            found[#found + 1] = block
        end
    end
    return found
end

local function header(name, section, title, summary)
    return {
        '.TH ' .. name:upper() .. ' ' .. section .. ' "" "Quelmarind" "' .. title .. '"',
        ".SH NAME",
        name .. " \\- " .. summary,
    }
end

local function synopsis(out, code)
    out[#out + 1] = ".SH SYNOPSIS"
    out[#out + 1] = ".nf"
    out[#out + 1] = roff(code)
    out[#out + 1] = ".fi"
end

local function pages(readme)
    local sections = parse(readme)
    local result = {}

    local run = section(sections, "Running a game: `quelmarind`")
    local out = header("quelmarind", 6, "Games", "run a touch-screen game written in Lua")
    synopsis(out, blocksOf(run, "code")[1].text)
    out[#out + 1] = ".SH DESCRIPTION"
    paragraphs(out, {blocksOf(run, "para")[1]})
    out[#out + 1] = ".SH OPTIONS"
    taggedTable(out, blocksOf(run, "table")[1].rows)
    out[#out + 1] = ".SH EXIT STATUS"
    paragraphs(out, range(run, "Exit status:", "SIGINT"))
    out[#out + 1] = ".SH SIGNALS"
    paragraphs(out, range(run, "SIGINT", "Input replay files"))
    out[#out + 1] = ".SH INPUT REPLAY FILES"
    paragraphs(out, range(run, "Input replay files", nil))
    out[#out + 1] = ".SH FILES"
    paragraphs(out, section(sections, "Where saves are kept").blocks)
    out[#out + 1] = ".SH SEE ALSO"
    out[#out + 1] = ".BR qmd-pack (1),"
    out[#out + 1] = ".BR quelmarind-spot (6)"
    result["quelmarind.6"] = table.concat(out, "\n") .. "\n"

    local pack = section(sections, "Preparing files: `qmd-pack`")
    out = header("qmd-pack", 1, "Quelmarind", "prepare script and data files for Quelmarind games")
    synopsis(out, blocksOf(pack, "code")[1].text)
    out[#out + 1] = ".SH COMMANDS"
    taggedTable(out, blocksOf(pack, "table")[1].rows)
    out[#out + 1] = ".SH DESCRIPTION"
    paragraphs(out, blocksOf(pack, "para"))
    local key = section(sections, "The scramble key: `QMD_SCRAMBLE_KEY`")
    out[#out + 1] = ".SH THE SCRAMBLE KEY"
    paragraphs(out, key.blocks)
    out[#out + 1] = ".SH SEE ALSO"
    out[#out + 1] = ".BR quelmarind (6)"
    result["qmd-pack.1"] = table.concat(out, "\n") .. "\n"

    local install = section(sections, "Install (Debian 12)")
    out = header("quelmarind-spot", 6, "Games", "spot the difference, a touch-screen puzzle")
    synopsis(out, "`quelmarind-spot` [options]")
    out[#out + 1] = ".SH DESCRIPTION"
    local launcher = {}
    for _, block in ipairs(install.blocks) do
        if block.kind == "para" and block.text:find("`quelmarind-spot` starts it", 1, true) then
            launcher[#launcher + 1] = block
        end
    end
    paragraphs(out, launcher)
    out[#out + 1] = ".SH HOW TO PLAY"
    paragraphs(out, range(section(sections, "Quelmarind"), "How to play:", "These pictures"))
    out[#out + 1] = ".SH SEE ALSO"
    out[#out + 1] = ".BR quelmarind (6)"
    result["quelmarind-spot.6"] = table.concat(out, "\n") .. "\n"
    return result
end

-- The sorted names that start the first cells of a table (their first word in backquotes, or
-- with dashes every "--name" of the cell), the tags of a page's .TP entries, and the names a
-- --help text lists in its lines indented by two spaces.
local function sorted(names)
    table.sort(names)
    return table.concat(names, " ")
end

local function tableNames(rows, options)
    local names = {}
    for i = 2, #rows do
        if options then
            for option in rows[i][1]:gmatch("`(%-%-[%w-]+)") do
                names[#names + 1] = option
            end
        else
            names[#names + 1] = rows[i][1]:match("^`([%w-]+)")
        end
    end
    return sorted(names)
end

local function pageNames(page, options)
    local names, tag = {}, false
    for line in page:gmatch("[^\n]+") do
        if tag then
            local plain = line:gsub("\\fB", ""):gsub("\\fR", ""):gsub("\\%-", "-")
            if options then
                for name in plain:gmatch("%-%-[%w-]+") do
                    names[#names + 1] = name
                end
            else
                names[#names + 1] = plain:match("^[%w-]+")
            end
        end
        tag = line == ".TP"
    end
    return sorted(names)
end

local function helpNames(help, options)
    local names = {}
    for line in help:gmatch("[^\n]+") do
        local name = line:match(options and "^%s%s(%-%-[%w-]+)" or "^%s%s(%w[%w-]*)")
        if name then
            names[#names + 1] = name
        end
    end
    return sorted(names)
end

local function agree(what, lists)
    local first = lists[1][2]
    for _, list in ipairs(lists) do
        if list[2] ~= first then
            io.stderr:write(what .. " differ:\n")
            for _, other in ipairs(lists) do
                io.stderr:write(string.format("  %-28s %s\n", other[1], other[2]))
            end
            return false
        end
    end
    return true
end

local command, readmePath, dir, quelmarindHelp, packHelp = ...
if command == "write" and readmePath and dir then
    for name, text in pairs(pages(readFile(readmePath))) do
        writeFile(dir .. "/" .. name, text)
    end
elseif command == "check" and readmePath and dir and quelmarindHelp and packHelp then
    local readme = readFile(readmePath)
    local failed = false
    for name, text in pairs(pages(readme)) do
        local ok, kept = pcall(readFile, dir .. "/" .. name)
        if not ok or kept ~= text then
            io.stderr:write(dir .. "/" .. name .. " is not what the README gives: build again\n")
            failed = true
        end
    end
    local sections = parse(readme)
    local runTable = blocksOf(section(sections, "Running a game: `quelmarind`"), "table")[1]
    local packSection = section(sections, "Preparing files: `qmd-pack`")
    local packHelpText = readFile(packHelp)
    local packCommands = packHelpText:match("\ncommands:\n(.-)\n%S") or ""
    failed = not agree("the options of quelmarind", {
        {"README option table", tableNames(runTable.rows, true)},
        {"quelmarind(6)", pageNames(readFile(dir .. "/quelmarind.6"), true)},
        {"quelmarind --help", helpNames(readFile(quelmarindHelp), true)},
    }) or failed
    failed = not agree("the commands of qmd-pack", {
        {"README command table", tableNames(blocksOf(packSection, "table")[1].rows, false)},
        {"qmd-pack(1)", pageNames(readFile(dir .. "/qmd-pack.1"), false)},
        {"qmd-pack --help", helpNames(packCommands, false)},
    }) or failed
    failed = not agree("the command lines of qmd-pack", {
        {"README", blocksOf(packSection, "code")[1].text},
        {"qmd-pack --help", packHelpText:match("^usage: ([^\n]*)") or ""},
    }) or failed
    os.exit(failed and 1 or 0)
else
    io.stderr:write("usage: lua5.1 tools/man-pages.lua write README DIR\n" ..
                    "       lua5.1 tools/man-pages.lua check README DIR QUELMARIND_HELP " ..
                    "QMD_PACK_HELP\n")
    os.exit(2)
end
