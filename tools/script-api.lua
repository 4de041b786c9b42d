-- The script reference's own tool (Lua 5.1, run by lua5.1). It reads the reference pages
-- (docs/script-api.md and the pages it links under docs/script-api/) and
--
--   lua5.1 tools/script-api.lua definitions DOCS OUT        writes the editor definitions
--   lua5.1 tools/script-api.lua check-definitions DOCS FILE  fails unless FILE is up to date
--   lua5.1 tools/script-api.lua check-names DOCS NAMES       fails on every name that the
--                                                            engine registers and the pages
--                                                            do not document, or the reverse
--
-- NAMES is what tests/docs/registry-names.lua prints inside the running engine. Names the
-- stock interpreter has (this lua5.1's own globals and library fields) are not the engine's
-- and are left out of the comparison.
--
-- The markup: a heading whose text starts with a backquoted span declares one name. The span
-- is one of
--   class Name                    a bound class (its global and its method table)
--   class Name : Base, Other      a bound class that has the methods of the bases as well
--   abstract class Name           a group of methods several classes share; no global
--   Name(params) -> results       a global function, or a constructor when Name is a class
--   lib.name(params) -> results   a library function
--   Class:name(params) -> results a method
-- params: "name: type", "name?: type" (may be left out) or "...: type", separated by commas;
-- results (optional): "type" or "name: type", separated by commas. Types are the language
-- server's (integer, number, string, boolean, table, lightuserdata, nil, any, a class name,
-- unions with "|"). A name may have several headings: the first is its main form, the others
-- its other forms. The text up to the next heading describes the name.

-- The stock interpreter's names, taken before this file defines anything.
local stockGlobals, stockFields = {}, {}
for name, value in pairs(_G) do
    if type(name) == "string" then
        stockGlobals[name] = true
        if type(value) == "table" and name ~= "_G" then
            stockFields[name] = {}
            for field in pairs(value) do
                if type(field) == "string" then
                    stockFields[name][field] = true
                end
            end
        end
    end
end
stockGlobals.arg = nil -- the stand-alone interpreter's, not the library's

local function fail(message)
    io.stderr:write("script-api: ", message, "\n")
    os.exit(2)
end

local function readFile(path)
    local file, why = io.open(path, "rb")
    if not file then
        fail(why)
    end
    local text = file:read("*a")
    file:close()
    return text
end

local function trim(s)
    return (s:gsub("^%s+", ""):gsub("%s+$", ""))
end

-- Splits at the commas outside brackets.
local function splitList(text)
    local items, depth, start = {}, 0, 1
    for i = 1, #text do
        local c = text:sub(i, i)
        if c == "(" or c == "<" or c == "{" or c == "[" then
            depth = depth + 1
        elseif c == ")" or c == ">" or c == "}" or c == "]" then
            depth = depth - 1
        elseif c == "," and depth == 0 then
            items[#items + 1] = trim(text:sub(start, i - 1))
            start = i + 1
        end
    end
    local last = trim(text:sub(start))
    if last ~= "" then
        items[#items + 1] = last
    end
    return items
end

-- "name: type" (name optional for results).
local function typedItem(text, where, nameRequired)
    local name, kind = text:match("^([%w_%.]+%??)%s*:%s*(.+)$")
    if not name then
        if nameRequired then
            fail(where .. ": parameter without a type: " .. text)
        end
        return {type = text}
    end
    return {name = name, type = kind}
end

local function parseSignature(span, where)
    local name, rest = span:match("^([%w_]+[%.:]?[%w_]*)(%b())(.*)$")
    if not name then
        return nil
    end
    local sig = {name = name, params = {}, results = {}}
    local params = rest:sub(2, -2)
    local after = trim(span:sub(#name + #rest + 1))
    rest = after
    for _, item in ipairs(splitList(params)) do
        local p = typedItem(item, where, true)
        p.optional = p.name:sub(-1) == "?"
        p.name = p.name:gsub("%?$", "")
        sig.params[#sig.params + 1] = p
    end
    if rest ~= "" then
        local results = rest:match("^%->%s*(.+)$")
        if not results then
            fail(where .. ": expected '-> results' after the parameters: " .. rest)
        end
        for _, item in ipairs(splitList(results)) do
            sig.results[#sig.results + 1] = typedItem(item, where, false)
        end
    end
    return sig
end

-- Pages the index links that describe the engine's library of Lua modules (loaded with
-- require, not registered by the engine): their names are no globals, so they are not read.
local kModulePages = {["script-api/stdlib.md"] = true}

-- Reads the pages into a list of declarations in page order.
local function readReference(docs)
    local index = docs .. "/script-api.md"
    local pages = {index}
    for link in readFile(index):gmatch("%((script%-api/[%w_%-]+%.md)%)") do
        local seen = false
        for _, p in ipairs(pages) do
            seen = seen or p == docs .. "/" .. link
        end
        if not seen and not kModulePages[link] then
            pages[#pages + 1] = docs .. "/" .. link
        end
    end
    local decls, classes = {}, {}
    for _, page in ipairs(pages) do
        local shortName = page:sub(#docs + 2)
        local current, fence = nil, false
        local lineNumber = 0
        for line in (readFile(page) .. "\n"):gmatch("([^\n]*)\n") do
            lineNumber = lineNumber + 1
            local where = shortName .. ":" .. lineNumber
            if line:match("^%s*```") then
                fence = not fence
            end
            local heading = not fence and line:match("^#+%s+(.*)$")
            if heading then
                current = nil
                local span = heading:match("^`([^`]+)`")
                if span then
                    local decl
                    local abstract, cname = span:match("^(abstract )class ([%w_]+)$")
                    if not cname then
                        cname = span:match("^class ([%w_]+)")
                    end
                    if cname then
                        local bases = span:match("^class [%w_]+%s*:%s*(.+)$")
                        decl = {kind = "class", name = cname, abstract = abstract ~= nil,
                                bases = bases and splitList(bases) or {}, where = where}
                        if classes[cname] then
                            fail(where .. ": class " .. cname .. " declared twice")
                        end
                        classes[cname] = decl
                    else
                        decl = parseSignature(span, where)
                        if not decl then
                            fail(where .. ": cannot read the declaration `" .. span .. "`")
                        end
                        decl.where = where
                        local owner, method = decl.name:match("^([%w_]+):([%w_]+)$")
                        local lib, field = decl.name:match("^([%w_]+)%.([%w_]+)$")
                        if owner then
                            decl.kind, decl.owner, decl.member = "method", owner, method
                            if not classes[owner] then
                                fail(where .. ": method of a class not declared before: " .. owner)
                            end
                        elseif lib then
                            decl.kind, decl.owner, decl.member = "field", lib, field
                        elseif classes[decl.name] then
                            decl.kind = "constructor"
                            classes[decl.name].constructors = true
                        else
                            decl.kind = "global"
                        end
                    end
                    decl.text = {}
                    decls[#decls + 1] = decl
                    current = decl
                end
            elseif current then
                current.text[#current.text + 1] = line
            end
        end
        if fence then
            fail(shortName .. ": unterminated code block")
        end
    end
    return decls, classes
end

-- The documented names, as the registry test spells them.
local function documentedNames(decls, classes)
    local names = {}
    local function methodsOf(cls, seen, out)
        if seen[cls.name] then
            return
        end
        seen[cls.name] = true
        for _, base in ipairs(cls.bases) do
            local b = classes[base]
            if not b then
                fail(cls.where .. ": unknown base class " .. base)
            end
            methodsOf(b, seen, out)
        end
        for _, d in ipairs(decls) do
            if d.kind == "method" and d.owner == cls.name then
                out[d.member] = true
            end
        end
    end
    local inherited = {}
    for _, d in ipairs(decls) do
        if d.kind == "class" and not d.abstract then
            names[d.name] = d.where
            local methods = {}
            methodsOf(d, {}, methods)
            for m in pairs(methods) do
                names[d.name .. ":" .. m] = d.where
            end
            if d.constructors then
                names[d.name .. ":new"] = d.where
            end
            for _, base in ipairs(d.bases) do
                inherited[base] = true
            end
        elseif d.kind == "global" then
            names[d.name] = d.where
        elseif d.kind == "field" then
            names[d.name] = d.where
        end
    end
    for _, d in ipairs(decls) do
        if d.kind == "class" and d.abstract and not inherited[d.name] then
            fail(d.where .. ": no class has the methods of abstract class " .. d.name)
        end
    end
    return names
end

-- The engine's names from the registry dump: lines "global NAME TYPE", "library NAME",
-- "field LIBRARY NAME TYPE", "class NAME", "method CLASS NAME", and "end" last.
local function registeredNames(path)
    local names, complete = {}, false
    for line in io.lines(path) do
        local words = {}
        for w in line:gmatch("%S+") do
            words[#words + 1] = w
        end
        local kind = words[1]
        if kind == "global" and not stockGlobals[words[2]] then
            names[words[2]] = true
        elseif kind == "field" then
            local stock = stockFields[words[2]]
            if not stock or not stock[words[3]] then
                names[words[2] .. "." .. words[3]] = true
            end
        elseif kind == "class" then
            names[words[2]] = true
        elseif kind == "method" then
            names[words[2] .. ":" .. words[3]] = true
        elseif kind == "end" then
            complete = true
        end
    end
    if not complete then
        fail(path .. ": the registry dump did not finish")
    end
    return names
end

local function sortedKeys(t)
    local keys = {}
    for k in pairs(t) do
        keys[#keys + 1] = k
    end
    table.sort(keys)
    return keys
end

local function checkNames(docs, dump)
    local decls, classes = readReference(docs)
    local documented = documentedNames(decls, classes)
    local registered = registeredNames(dump)
    local bad = 0
    for _, name in ipairs(sortedKeys(registered)) do
        if not documented[name] then
            print("registered but not documented: " .. name)
            bad = bad + 1
        end
    end
    for _, name in ipairs(sortedKeys(documented)) do
        if not registered[name] then
            print("documented but not registered: " .. name .. " (" .. documented[name] .. ")")
            bad = bad + 1
        end
    end
    local count = 0
    for _ in pairs(registered) do
        count = count + 1
    end
    print(string.format("%d registered names, %d mismatches", count, bad))
    return bad == 0
end

-- Definitions in the language server's annotation format.
local kStockLibraries = {string = true, table = true, math = true, io = true, os = true,
                         debug = true, coroutine = true, package = true}

local function docLines(out, text)
    local lines = {}
    for _, l in ipairs(text) do
        lines[#lines + 1] = l
    end
    while #lines > 0 and trim(lines[1]) == "" do
        table.remove(lines, 1)
    end
    while #lines > 0 and trim(lines[#lines]) == "" do
        table.remove(lines)
    end
    for _, l in ipairs(lines) do
        out[#out + 1] = (l == "" and "---" or "--- " .. l)
    end
end

local function funType(sig)
    local params = {}
    for _, p in ipairs(sig.params) do
        params[#params + 1] = p.name .. (p.optional and "?" or "") .. ": " .. p.type
    end
    local results = {}
    for _, r in ipairs(sig.results) do
        results[#results + 1] = r.type
    end
    local t = "fun(" .. table.concat(params, ", ") .. ")"
    if #results > 0 then
        t = t .. ": " .. table.concat(results, ", ")
    end
    return t
end

-- One signature that every form's calls fit: a parameter that some form lacks (or leaves
-- out) is optional, and each position takes the types and names of all forms. The forms
-- themselves follow as overloads.
local function mergedForms(sig, others)
    if #others == 0 then
        return sig
    end
    local forms = {sig, unpack(others)}
    local merged = {name = sig.name, params = {}, results = sig.results, text = sig.text}
    local count = 0
    for _, form in ipairs(forms) do
        count = math.max(count, #form.params)
    end
    for i = 1, count do
        local names, types, seenName, seenType, optional = {}, {}, {}, {}, false
        for _, form in ipairs(forms) do
            local p = form.params[i]
            if not p or p.optional then
                optional = true
            end
            if p then
                if not seenName[p.name] then
                    seenName[p.name] = true
                    names[#names + 1] = p.name
                end
                for t in (p.type .. "|"):gmatch("([^|]+)|") do
                    if not seenType[t] then
                        seenType[t] = true
                        types[#types + 1] = t
                    end
                end
            end
        end
        merged.params[i] = {name = table.concat(names, "_or_"), type = table.concat(types, "|"),
                            optional = optional}
    end
    return merged
end

local function functionAnnotations(out, sig, others, isMethod)
    -- The descriptions of all forms, in order.
    local text = {}
    for _, form in ipairs({sig, unpack(others)}) do
        local first, last = 1, #form.text
        while first <= last and trim(form.text[first]) == "" do
            first = first + 1
        end
        while last >= first and trim(form.text[last]) == "" do
            last = last - 1
        end
        if #text > 0 and first <= last then
            text[#text + 1] = ""
        end
        for i = first, last do
            text[#text + 1] = form.text[i]
        end
    end
    docLines(out, text)
    sig = mergedForms(sig, others)
    for _, p in ipairs(sig.params) do
        out[#out + 1] = "---@param " .. p.name .. (p.optional and "?" or "") .. " " .. p.type
    end
    for _, r in ipairs(sig.results) do
        out[#out + 1] = "---@return " .. r.type .. (r.name and " " .. r.name or "")
    end
    -- Methods get no overloads: the merged signature takes every form, and it stays clear of
    -- how a language server counts the implicit self of an overload.
    if not sig.name:find(":", 1, true) and not isMethod then
        for _, o in ipairs(others) do
            out[#out + 1] = "---@overload " .. funType(o)
        end
    end
end

local function paramNames(sig)
    local names = {}
    for _, p in ipairs(sig.params) do
        names[#names + 1] = p.name
    end
    return table.concat(names, ", ")
end

local function definitions(docs)
    local decls, classes = readReference(docs)
    documentedNames(decls, classes) -- the same checks as the registry test
    local byName, order = {}, {}
    for _, d in ipairs(decls) do
        if d.kind ~= "class" then
            if not byName[d.name] then
                byName[d.name] = {}
                order[#order + 1] = d
            end
            table.insert(byName[d.name], d)
        else
            order[#order + 1] = d
        end
    end
    local out = {
        "---@meta",
        "-- Quelmarind: the functions, libraries and classes the engine gives game scripts.",
        "-- Generated from docs/script-api.md and docs/script-api/*.md by",
        "-- tools/script-api.lua (cmake --build build --target script-api-definitions);",
        "-- do not edit. See the README, \"Editor support\".",
        "",
        "-- A wide-string literal: L\"text\" (only directly before a quote; there is no",
        "-- global L at run time).",
        "---@param text string",
        "---@return wstring",
        "function L(text) end",
        "",
    }
    local libraries = {}
    for _, d in ipairs(order) do
        if d.kind == "class" then
            local line = "---@class " .. d.name
            if #d.bases > 0 then
                line = line .. " : " .. table.concat(d.bases, ", ")
            end
            docLines(out, d.text)
            out[#out + 1] = line
            local ctors = {}
            for _, c in ipairs(decls) do
                if c.kind == "constructor" and c.name == d.name then
                    out[#out + 1] = "---@overload " .. funType(c)
                    ctors[#ctors + 1] = c
                end
            end
            out[#out + 1] = (d.abstract and "local " or "") .. d.name .. " = {}"
            out[#out + 1] = ""
            if #ctors > 0 then
                local others = {}
                for i = 2, #ctors do
                    others[#others + 1] = ctors[i]
                end
                functionAnnotations(out, ctors[1], others, true)
                out[#out + 1] = "function " .. d.name .. ":new("
                                .. paramNames(mergedForms(ctors[1], others)) .. ") end"
                out[#out + 1] = ""
            end
        elseif d.kind ~= "constructor" then
            local forms = byName[d.name]
            if d.kind == "field" and not kStockLibraries[d.owner] and not libraries[d.owner] then
                libraries[d.owner] = true
                if d.owner == "wstring" then
                    -- Wide strings take this table as their methods.
                    out[#out + 1] = "---@class wstring"
                end
                out[#out + 1] = d.owner .. " = {}"
                out[#out + 1] = ""
            end
            local others = {}
            for i = 2, #forms do
                others[#others + 1] = forms[i]
            end
            functionAnnotations(out, forms[1], others)
            out[#out + 1] = "function " .. d.name .. "(" .. paramNames(mergedForms(forms[1], others))
                            .. ") end"
            out[#out + 1] = ""
        end
    end
    return table.concat(out, "\n")
end

local command, docs, path = ...
if command == "definitions" and docs and path then
    local file = io.open(path, "wb") or fail("cannot write " .. path)
    file:write(definitions(docs))
    file:close()
elseif command == "check-definitions" and docs and path then
    if readFile(path) ~= definitions(docs) then
        print(path .. " is not what the reference pages give: rebuild the target "
              .. "script-api-definitions and commit the file")
        os.exit(1)
    end
    print(path .. " is up to date")
elseif command == "check-names" and docs and path then
    if not checkNames(docs, path) then
        os.exit(1)
    end
else
    fail("usage: script-api.lua definitions|check-definitions|check-names DOCS FILE")
end
