-- The playing screen: the picture pair in a FindDiffContainer, the time bar, the score, the
-- found counter and the hint button; the level-complete and game-over windows.
--
-- A game deals the pictures from the container's random index pool, one per level, until the
-- time runs out or every picture has been solved.
--
-- Every scene is checked before it is played, so that a level can always be completed: its
-- name must be a plain name (letters, digits, "_" and "-"), its picture, difference picture
-- and difference file must load, and every difference must lie where a tap can find it. A
-- scene that fails is skipped with "game: skipping scene NAME: WHY" on standard error (once a
-- run) and the next one is dealt.

Play = {}

local SCENE_DIR = "img/scene/"
local PIC_W, PIC_H = 240, 150
local HUD_H = 20                 -- the strip above the pictures
local SHIFT = 5                  -- the container rests at (0, -5): everything sits 5 lower
local TOLERANCE = 15             -- a tap this close to a difference finds it
local FOUND_POINTS = 100
local HINT_COST = 50
local HINTS_PER_GAME = 3
local TIME_PENALTY = 3000        -- ms taken off the clock by a wrong tap
local BONUS_PER_SECOND = 10

-- The level's time: 60 seconds, 4 fewer for every level solved, at least 36.
local function levelTime(level)
    return math.max(36000, 60000 - (level - 1) * 4000)
end

-- Pictures ------------------------------------------------------------------------------------

-- A scene name becomes part of file paths: only letters, digits, "_" and "-".
local function plainName(name)
    return type(name) == "string" and name:find("^[%w_%-]+$") ~= nil
end

local function skipScene(name, why)
    UI.warn("skipping scene " .. tostring(name) .. ": " .. why)
end

local function readScenes()
    local path = UI.path(SCENE_DIR .. "scenes.xml")
    local root, why = xml.load(path)
    local scenes = {}
    if type(root) ~= "table" then
        UI.warn("no scenes: cannot read " .. path .. (why and ": " .. why or ""))
        return scenes
    end
    for _, e in ipairs(root) do
        if type(e) == "table" and e[0] == "scene" then
            if plainName(e.name) then
                scenes[#scenes + 1] = {name = e.name, title = e.title or e.name}
            else
                skipScene(e.name, "not a plain name (letters, digits, _ and - only)")
            end
        end
    end
    return scenes
end

-- The difference regions as the picture widget reads them, for a widget of height widgetH
-- showing a picture of the design size: picture pixels, in file order. Nil and why when the
-- file cannot be read.
local function readRegions(name, widgetH)
    local root, why = xml.load(UI.path(SCENE_DIR .. name .. ".xml"))
    if type(root) ~= "table" then
        return nil, "difference file " .. SCENE_DIR .. name .. ".xml: " .. (why or "no element")
    end
    local regions = {}
    local dh = tonumber(root.h) or PIC_H
    local t = math.floor((widgetH - PIC_H) / 2)
    if t < 0 then t = -math.floor((PIC_H - widgetH) / 2) end
    for _, e in ipairs(root) do
        if type(e) ~= "table" then continue end
        local x, y = tonumber(e.x) or 0, tonumber(e.y) or 0
        local w, h = tonumber(e.w) or 0, tonumber(e.h) or 0
        local y1, h1 = y, h
        if y < t then y1, h1 = 0, y + h - t end
        if y1 + h1 > 2 * t + dh then h1 = 2 * t + dh - y1 end
        regions[#regions + 1] = {x = x, y = y1, w = w, h = h1}
    end
    return regions
end

-- Whether some tap on a picture of PIC_W x PIC_H finds r: the picture widget takes a tap at
-- (px, py) for r when r.x - TOLERANCE < px < r.x + r.w + TOLERANCE, and the same for y.
local function reachable(r)
    local function along(at, size, limit)
        local low = math.max(0, math.floor(at - TOLERANCE) + 1)
        local high = math.min(limit - 1, math.ceil(at + size + TOLERANCE) - 1)
        return low <= high
    end
    return along(r.x, r.w, PIC_W) and along(r.y, r.h, PIC_H)
end

-- Loads a scene into the picture widgets: its regions, or nil and why it cannot be played.
local function loadScene(scene)
    Play.upper:setPic(SCENE_DIR .. scene.name .. ".png")
    local count, why = Play.upper:checkPic()
    if not count then return nil, why end
    local regions
    regions, why = readRegions(scene.name, PIC_H)
    if not regions then return nil, why end
    if count == 0 or #regions == 0 then return nil, "no differences" end
    if #regions ~= count then
        return nil, string.format("the difference file reads as %d differences here and as %d in "
            .. "the picture widget", #regions, count)
    end
    for i, r in ipairs(regions) do
        if not reachable(r) then
            return nil, string.format("difference %d lies where no tap can find it", i)
        end
    end
    return regions
end

-- Building the screen -------------------------------------------------------------------------

local function addPicture(box, y, id)
    local pic = UI.keep(FindDiffPic())
    pic:setSize(PIC_W, PIC_H)
    box:add(pic, 0, y + SHIFT)
    pic:setActionEventId(id)
    UI.events.on(pic, "press", function(_, x, py) Play.lastPress = {x = x, y = py, pic = y} end)
    return pic
end

function Play.build(root)
    Play.scenes = readScenes()
    local box = FindDiffContainer(UI.sheetGame, "bg_game")
    box:setSize(240, 320 + SHIFT)
    box:ShowAction("pic")
    root:add(box, 0, -SHIFT)
    Play.box = box

    -- The upper picture is the original, the lower one shows the differences.
    Play.upper = addPicture(box, HUD_H, "pic_upper")
    Play.lower = addPicture(box, HUD_H + PIC_H, "pic_lower")
    Play.upper:setOtherPicControl(Play.lower)
    Play.lower:setOtherPicControl(Play.upper)
    Play.upper:setGameImgPath("img/marker")

    -- The strip above the pictures: score, time bar with the found counter, hint button.
    Play.score = ScoreLabel(UI.sheetGame, nil, nil, "digits_small", "0123456789")
    Play.score:setSize(48, 12)
    box:add(Play.score, 4, 4 + SHIFT)
    local back = UI.keep(SpriteIcon(UI.sheetUi, "timebar_back"))
    back:ShowAction("pic")
    back:SetZoom(118, 8)
    box:add(back, 78, 12 + SHIFT)
    Play.timebar = SpriteProcess(UI.sheetUi, "timebar_fill")
    Play.timebar:ShowAction("pic")
    Play.timebar:SetZoom(118, 8)
    Play.timebar:setType("h")
    Play.timebar:setSize(118, 8)
    box:add(Play.timebar, 78, 12 + SHIFT)
    box:set_time_process_object(Play.timebar, 0)
    Play.found = UI.label(box, "", 78, 0 + SHIFT, 118, 12, UI.fonts.small, UI.WHITE, 1)
    Play.home = UI.icon(box, "home", 54, 0 + SHIFT, "play_home", function() Play.quit() end)
    Play.hintsLeft = UI.label(box, "", 198, 4 + SHIFT, 16, 12, UI.fonts.small, UI.WHITE, 2)
    Play.hint = UI.icon(box, "hint", 216, 0 + SHIFT, "play_hint", function() Play.useHint() end)

    Play.effects = {}
    UI.addScreen("play", box)
end

function Play.buildWindows()
    local done = UI.window("Well done!")
    Play.doneWindow = done
    Play.doneScene = UI.label(done, "", 0, 34, 196, 18, UI.fonts.text, UI.INK, 1)
    Play.doneBonus = UI.label(done, "", 0, 58, 196, 18, UI.fonts.text, UI.INK, 1)
    Play.doneTotal = UI.label(done, "", 0, 84, 196, 20, UI.fonts.button, {200, 90, 20}, 1)
    Play.doneNext = UI.button(done, "button_small", "Next", "next", 104, 124, "done_next",
        function() Play.nextLevel() end)
    UI.button(done, "button_small", "Menu", "home", 12, 124, "done_menu", function()
        UI.closeWindow()
        Play.endGame()
    end)

    local over, heading = UI.window("Time is up!")
    Play.overWindow = over
    Play.overHeading = heading
    Play.overText = UI.label(over, "", 0, 40, 196, 18, UI.fonts.text, UI.INK, 1)
    Play.overTotal = UI.label(over, "", 0, 70, 196, 20, UI.fonts.button, {200, 90, 20}, 1)
    UI.button(over, "button_small", "Retry", "retry", 104, 124, "over_retry", function()
        UI.closeWindow()
        Play.newGame()
    end)
    UI.button(over, "button_small", "Menu", "home", 12, 124, "over_menu", function()
        UI.closeWindow()
        Title.show()
    end)
end

-- Game state ----------------------------------------------------------------------------------

local function showScore()
    Play.score:setCaption(string.format("%06d", Play.points))
end

local function showFound()
    Play.found:setCaption(string.format("Found %d/%d", Play.foundCount, #Play.regions))
    Play.hintsLeft:setCaption(tostring(Play.hints))
end

-- A short animation from the game sheet, centred on (x, y) of the container.
local function effect(sprite, action, x, y, size)
    local icon = SpriteIcon(UI.sheetGame, sprite)
    icon:ShowAction(action, 0)
    Play.box:add(icon, x - size / 2, y - size / 2)
    Play.effects[#Play.effects + 1] = {icon = icon, ends = GetTickCount() + 700}
end

local function clearEffects(all)
    local now = GetTickCount()
    local kept = {}
    for _, e in ipairs(Play.effects) do
        if all or now >= e.ends then
            Play.box:remove(e.icon)
        else
            kept[#kept + 1] = e
        end
    end
    Play.effects = kept
end

function Play.newGame()
    Play.points = 0
    Play.level = 0
    Play.hints = HINTS_PER_GAME
    Play.entry = {score = 0, levels = 0}
    Play.box:init_random_index(#Play.scenes)
    UI.showScreen("play")
    Play.nextLevel()
end

function Play.nextLevel()
    UI.closeWindow()
    clearEffects(true)
    local scene, regions
    repeat
        local index = Play.box:pop_random_index()
        if not index then
            Play.finishAll()
            return
        end
        scene = Play.scenes[index]
        if not scene.broken then
            local why
            regions, why = loadScene(scene)
            if not regions then
                scene.broken = why
                skipScene(scene.name, why)
            end
        end
    until regions
    Play.level = Play.level + 1
    Play.scene = scene
    Play.upper:setDiffNumber(-1)
    Play.regions = regions
    Play.foundCount = 0
    Play.playing = true
    showScore()
    showFound()
    local now = GetTickCount()
    Play.timeStart = now
    Play.timeEnd = now + levelTime(Play.level)
    Play.box:set_time_process(Play.timeStart, Play.timeEnd)
    Play.box:set_time_process_active(true)
    lua_set_timer("PlayTick", 100)
    LOG(string.format("level %d: scene %s (%d differences)", Play.level, scene.name, #Play.regions))
end

-- The first region, in list order, that is neither found nor hinted and that the tap at
-- picture position (px, py) hits; the picture widget decides the same way.
local function regionAt(px, py)
    for _, r in ipairs(Play.regions) do
        if r.found or r.hinted then continue end
        if px > r.x - TOLERANCE and px < r.x + r.w + TOLERANCE and
            py > r.y - TOLERANCE and py < r.y + r.h + TOLERANCE then
            return r
        end
    end
    return nil
end

-- Both pictures' screen position of a region's centre (container coordinates).
local function regionCentres(r)
    local x = r.x + r.w / 2
    local y = r.y + r.h / 2
    return x, HUD_H + SHIFT + y, HUD_H + PIC_H + SHIFT + y
end

function Find_Diff_On_Hit(found)
    if not Play.playing then return end
    local press = Play.lastPress
    if found then
        local r = press and regionAt(press.x, press.y)
        if r then
            r.found = true
            local x, y1, y2 = regionCentres(r)
            effect("sparkle", "found", x, y1, 48)
            effect("sparkle", "found", x, y2, 48)
        end
        Play.foundCount = Play.foundCount + 1
        Play.points = Play.points + FOUND_POINTS
        UI.playSound("found")
        showScore()
        showFound()
        if Play.foundCount >= #Play.regions then Play.levelComplete() end
    else
        UI.playSound("wrong")
        Play.box:shake()
        Play.timeStart = Play.timeStart - TIME_PENALTY
        Play.timeEnd = Play.timeEnd - TIME_PENALTY
        Play.box:set_time_process(Play.timeStart, Play.timeEnd)
        if press then effect("miss", "miss", press.x, press.pic + press.y + SHIFT, 32) end
    end
end

function Play.useHint()
    if not Play.playing or Play.hints <= 0 then return end
    local target
    for _, r in ipairs(Play.regions) do
        if not r.found and not r.hinted then
            target = r
            break
        end
    end
    if not target then return end
    Play.upper:help()
    target.hinted = true
    Play.hints = Play.hints - 1
    Play.points = math.max(0, Play.points - HINT_COST)
    Play.foundCount = Play.foundCount + 1
    UI.playSound("tap")
    showScore()
    showFound()
    if Play.foundCount >= #Play.regions then Play.levelComplete() end
end

local function stopClock()
    Play.playing = false
    Play.box:set_time_process_active(false)
    lua_kill_timer("PlayTick")
end

-- Records the run's score among the best and saves; a run without points is not listed.
local function recordScore()
    if Play.points <= 0 then return end
    Play.entry.score = Play.points
    Play.entry.levels = Play.level - (Play.playing and 1 or 0)
    Save.recordScore(Game.data, Play.entry)
    Save.write(Game.data)
end

function Play.levelComplete()
    local left = math.max(0, Play.timeEnd - GetTickCount())
    stopClock()
    local bonus = math.floor(left / 1000) * BONUS_PER_SECOND
    Play.points = Play.points + bonus
    showScore()
    UI.playSound("complete")
    Play.doneScene:setCaption(Play.scene.title .. " solved")
    Play.doneBonus:setCaption(string.format("Time bonus: %d s x %d = %d", math.floor(left / 1000),
        BONUS_PER_SECOND, bonus))
    Play.doneTotal:setCaption("Score: " .. Play.points)
    recordScore()
    UI.openWindow(Play.doneWindow, 70)
    LOG(string.format("level complete: score %d, bonus %d", Play.points, bonus))
end

function Play.timeUp()
    stopClock()
    UI.playSound("gameover")
    Play.level = Play.level - 1
    recordScore()
    Play.overHeading("Time is up!")
    Play.overText:setCaption(string.format("%d %s solved", Play.level,
        Play.level == 1 and "picture" or "pictures"))
    Play.overTotal:setCaption("Score: " .. Play.points)
    UI.openWindow(Play.overWindow, 70)
    LOG(string.format("game over: score %d", Play.points))
end

-- Every picture solved (or skipped): the run ends with its final score.
function Play.finishAll()
    if Play.level == 0 then
        Play.overHeading("No pictures")
        Play.overText:setCaption("No picture could be loaded.")
        Play.overTotal:setCaption("")
        UI.openWindow(Play.overWindow, 70)
        LOG("no pictures to play")
        return
    end
    UI.playSound("complete")
    Play.overHeading("All solved!")
    Play.overText:setCaption("Every picture solved!")
    Play.overTotal:setCaption("Score: " .. Play.points)
    UI.openWindow(Play.overWindow, 70)
    LOG(string.format("all pictures solved: score %d", Play.points))
end

-- Leaving a run in the middle of a level: the levels solved so far count.
function Play.quit()
    if not Play.playing then return end
    UI.playSound("tap")
    stopClock()
    Play.level = Play.level - 1
    recordScore()
    Play.endGame()
end

-- Leaving a run from the level-complete window: its score is already recorded.
function Play.endGame()
    clearEffects(true)
    Title.show()
end

function PlayTick()
    clearEffects(false)
    if Play.playing and GetTickCount() >= Play.timeEnd then Play.timeUp() end
end
