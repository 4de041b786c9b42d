-- The title screen: the game's name and the menu buttons.

Title = {}

function Title.build(root)
    local screen = UI.menuScreen(root)
    UI.shadowLabel(screen, "Quelmarind", 0, 44, 240, 40, UI.fonts.title, {255, 236, 170})
    UI.shadowLabel(screen, "spot the difference", 0, 86, 240, 20, UI.fonts.text, {255, 255, 255})

    UI.button(screen, "button", "Play", "play", 60, 136, "title_play", function()
        Play.newGame()
    end)
    UI.button(screen, "button", "Options", "settings", 60, 184, "title_options", function()
        Options.open()
    end)
    UI.button(screen, "button", "Best scores", "star", 60, 232, "title_scores", function()
        Scores.show()
    end)
    Title.best = UI.label(screen, "", 0, 290, 240, 18, UI.fonts.small, {255, 255, 255})
    UI.addScreen("title", screen)
end

function Title.show()
    local best = Game.data.scores[1]
    Title.best:setCaption(best and ("Best score: " .. best.score) or "Find every difference!")
    UI.showScreen("title")
end
