-- The options window: sound on or off and the music volume, saved when the window closes.

Options = {}

function Options.build()
    local w = UI.window("Options")
    Options.window = w
    UI.label(w, "Sound", 10, 34, 60, 24, UI.fonts.text, UI.INK, 0)
    Options.on = RadioButton(UI.sheetUi, "radio")
    Options.off = RadioButton(UI.sheetUi, "radio")
    for _, r in ipairs({Options.on, Options.off}) do
        r:setGroup("sound")
        r:setFocusSprite(UI.sheetUi, "radio_focus")
    end
    w:add(Options.on, 70, 34)
    UI.label(w, "On", 96, 34, 30, 24, UI.fonts.text, UI.INK, 0)
    w:add(Options.off, 128, 34)
    UI.label(w, "Off", 154, 34, 34, 24, UI.fonts.text, UI.INK, 0)
    UI.listen(Options.on, "sound_on", function() Options.setSound(true) end)
    UI.listen(Options.off, "sound_off", function() Options.setSound(false) end)

    UI.label(w, "Music volume", 10, 68, 176, 18, UI.fonts.text, UI.INK, 0)
    Options.slider = SpriteSlider(UI.sheetUi, "slider_bar", "slider_thumb")
    Options.slider:setSize(176, 24)
    Options.slider:setScale(0, Save.MAX_MUSIC)
    Options.slider:setStepLength(1)
    Options.slider:setCallback("OnMusicVolume")
    w:add(Options.slider, 10, 88)
    Options.volume = UI.label(w, "", 150, 68, 36, 18, UI.fonts.text, UI.INK, 2)

    UI.button(w, "button_small", "Close", nil, 58, 124, "options_close", Options.close)
end

-- The slider's callback: the volume applies at once.
function OnMusicVolume(value)
    Game.data.music = value
    Options.volume:setCaption(tostring(value))
    UI.applyAudio(Game.data.sound, value)
end

function Options.setSound(on)
    if Game.data.sound == on then return end
    Game.data.sound = on
    UI.applyAudio(on, Game.data.music)
end

function Options.open()
    Options.on:setSelected(Game.data.sound)
    Options.off:setSelected(not Game.data.sound)
    Options.slider:setValue(Game.data.music)
    Options.volume:setCaption(tostring(Game.data.music))
    UI.openWindow(Options.window, 70)
end

function Options.close()
    UI.closeWindow()
    Save.write(Game.data)
end
