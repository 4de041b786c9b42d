-- The best-scores screen: the five best runs with their scores and the pictures solved.

Scores = {}

function Scores.build(root)
    local screen = UI.menuScreen(root)
    UI.shadowLabel(screen, "Best scores", 0, 28, 240, 30, UI.fonts.heading, {255, 236, 170})
    -- A light, see-through backdrop keeps the rows readable over the scenery.
    local backdrop = UI.keep(Container())
    backdrop:setSize(212, 182)
    backdrop:setOpaque(true)
    backdrop:setBaseColor(255, 255, 255, 150)
    screen:add(backdrop, 14, 64)
    Scores.rows = {}
    for i = 1, Save.MAX_SCORES do
        local y = 70 + (i - 1) * 36
        local star = UI.keep(SpriteIcon(UI.sheetUi, "icons"))
        star:ShowAction("star_empty")
        screen:add(star, 24, y + 2)
        local place = UI.label(screen, i .. ".", 50, y, 24, 28, UI.fonts.button, UI.INK, 0)
        local score = UI.label(screen, "", 74, y, 80, 28, UI.fonts.button, UI.INK, 2)
        local levels = UI.label(screen, "", 158, y, 66, 28, UI.fonts.small, UI.INK, 2)
        Scores.rows[i] = {star = star, place = place, score = score, levels = levels}
    end
    UI.button(screen, "button", "Back", "back", 60, 262, "scores_back", function() Title.show() end)
    UI.addScreen("scores", screen)
end

function Scores.show()
    for i, row in ipairs(Scores.rows) do
        local e = Game.data.scores[i]
        row.star:ShowAction(e and "star" or "star_empty")
        row.score:setCaption(e and tostring(e.score) or "-")
        row.levels:setCaption(e and (e.levels .. (e.levels == 1 and " picture" or " pictures")) or "")
        if e then LOG(string.format("best %d: %d (%d)", i, e.score, e.levels)) end
    end
    UI.showScreen("scores")
end
