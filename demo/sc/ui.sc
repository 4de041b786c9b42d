-- Screen helpers shared by every screen: paths, fonts, sheets, sounds, and small builders for
-- labels, buttons (their taps through the engine's events module) and gliding windows.

UI = {}

-- Widgets live as long as the script holds them: every widget a screen shows is kept here (the
-- collector would otherwise delete it and take it off its screen).
UI.kept = {}

function UI.keep(widget)
    UI.kept[#UI.kept + 1] = widget
    return widget
end

-- Taps and presses reach the functions attached to each widget (the engine's events module).
UI.events = require "events"

function UI.path(name)
    return QMD_GetPathWithFileName(name)
end

-- A line on standard error for what the game skips or cannot do: "game: TEXT".
function UI.warn(text)
    io.stderr:write("game: " .. text .. "\n")
end

function UI.exists(fullPath)
    local f = io.open(fullPath, "rb")
    if not f then return false end
    f:close()
    return true
end

local function readText(fullPath)
    local f = io.open(fullPath, "rb")
    if not f then return nil end
    local text = f:read("*a")
    f:close()
    return text
end

-- Sprite sheets, fonts and sounds ------------------------------------------------------------

UI.TTF_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
UI.TTF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

function UI.loadSheets()
    UI.sheetUi = SpriteManager()
    UI.sheetGame = SpriteManager()
    assert(UI.sheetUi:LoadXml("xml/ui.xml"), "cannot load xml/ui.xml")
    assert(UI.sheetGame:LoadXml("xml/game.xml"), "cannot load xml/game.xml")
end

-- Fonts: TrueType when the DejaVu fonts are installed, else the generated image fonts.
function UI.loadFonts()
    local glyphs = (readText(UI.path("img/font/glyphs.txt")) or ""):gsub("[\r\n]+$", "")
    UI.imageFont = ImageFont(UI.path("img/font/font.png"), glyphs)
    UI.smallFont = ImageFont(UI.path("img/font/font_small.png"), glyphs)
    UI.darkFont = ImageFont(UI.path("img/font/font_dark.png"), glyphs)
    UI.trueType = UI.exists(UI.TTF_REGULAR) and UI.exists(UI.TTF_BOLD)
    UI.fonts = {}
    if UI.trueType then
        UI.fonts.title = TrueType_Font(UI.TTF_BOLD, 30)
        UI.fonts.heading = TrueType_Font(UI.TTF_BOLD, 17)
        UI.fonts.button = TrueType_Font(UI.TTF_BOLD, 13)
        UI.fonts.text = TrueType_Font(UI.TTF_REGULAR, 13)
        UI.fonts.small = TrueType_Font(UI.TTF_BOLD, 11)
    else
        UI.fonts.title = UI.imageFont
        UI.fonts.heading = UI.imageFont
        UI.fonts.button = UI.smallFont
        UI.fonts.text = UI.darkFont
        UI.fonts.small = UI.smallFont
    end
end

UI.sounds = {}
UI.soundOn = true

function UI.loadSounds()
    UI.music = Music()
    UI.music:load("sound/music.wav")
    UI.musicPlaying = false
    for _, name in ipairs({"tap", "found", "wrong", "complete", "gameover"}) do
        local s = Sound()
        if s:load("sound/" .. name .. ".wav") then UI.sounds[name] = s end
    end
end

function UI.playSound(name)
    local s = UI.sounds[name]
    if UI.soundOn and s then s:play(0) end
end

-- Applies the sound switch and the music volume (0 to 10) to the mixer.
function UI.applyAudio(soundOn, volume)
    UI.soundOn = soundOn
    S_Mix_VolumeMusic(math.floor(volume * 128 / 10))
    if soundOn and not UI.musicPlaying then
        UI.music:play(-1)
        UI.musicPlaying = true
    elseif not soundOn and UI.musicPlaying then
        UI.music:stop(0)
        UI.musicPlaying = false
    end
end

-- Widget builders ----------------------------------------------------------------------------

UI.WHITE = {255, 255, 255}
UI.INK = {58, 40, 84}

function UI.label(parent, text, x, y, w, h, font, colour, align)
    local l = UI.keep(Label())
    l:setSize(w, h)
    l:setTrueTypeFont(font or UI.fonts.text)
    colour = colour or UI.INK
    l:setCaptionColor(colour[1], colour[2], colour[3])
    l:setAlignment(align or 1)
    l:setCaption(text)
    parent:add(l, x, y)
    return l
end

-- A label with a soft dark shadow one pixel down and right: two labels, shadow first.
function UI.shadowLabel(parent, text, x, y, w, h, font, colour, align)
    local shadow = UI.label(parent, text, x + 1, y + 2, w, h, font, {40, 24, 60}, align)
    local l = UI.label(parent, text, x, y, w, h, font, colour or UI.WHITE, align)
    return l, shadow
end

function UI.listen(widget, id, handler)
    widget:setActionEventId(id)
    UI.events.on(widget, "action", function() handler(id) end)
end

-- A 20 x 20 tappable icon from the icon strip, showing the strip's action of that name.
function UI.icon(parent, action, x, y, id, handler)
    local icon = UI.keep(SpriteIcon(UI.sheetUi, "icons"))
    icon:ShowAction(action)
    icon:SetZoom(20, 20)
    icon:setSize(20, 20)
    parent:add(icon, x, y)
    UI.listen(icon, id, handler)
    return icon
end

-- A full-screen page on the menu background.
function UI.menuScreen(root)
    local screen = UI.keep(SpriteContain(UI.sheetGame, "bg_menu"))
    screen:setSize(240, 320)
    screen:ShowAction("pic")
    root:add(screen, 0, 0)
    return screen
end

-- A sprite button with a caption and an optional icon from the icon strip.
function UI.button(parent, sprite, caption, icon, x, y, id, handler)
    local b = UI.keep(SpriteButton(UI.sheetUi, sprite))
    b:setTrueTypeFont(UI.fonts.button)
    b:setCaptionColor(255, 255, 255, 255, 250, 210, 255, 235, 190)
    b:setCaptionOffsetY(-1)
    if icon then
        b:setIconSprite(UI.sheetUi, "icons")
        b:showIconAction(icon)
        b:setIconPosition(caption ~= "" and 8 or 0, 0)
        b:setIconAlign(caption ~= "" and 0 or 1)
        b:setIconVAlign(1)
        if caption ~= "" then b:setCaptionOffsetX(14) end
        -- Image fonts draw captions centred without the offset: pad them clear of the icon.
        if caption ~= "" and not UI.trueType then caption = "    " .. caption end
    end
    b:setCaption(caption)
    b:ShowAction("unpress")
    UI.listen(b, id, function()
        UI.playSound("tap")
        handler()
    end)
    parent:add(b, x, y)
    return b
end

-- Modal layer: a dimmed, full-screen container above the screens that holds one window.
function UI.buildModal(root)
    UI.modal = Container()
    UI.modal:setSize(240, 320)
    UI.modal:setOpaque(true)
    UI.modal:setBaseColor(20, 10, 40, 120)
    UI.modal:setVisible(false)
    root:add(UI.modal, 0, 0)
end

-- A window with the panel sprite and a heading, hidden until shown with UI.openWindow.
-- Returns the window and a function that changes the heading.
function UI.window(title)
    local w = UI.keep(Window(UI.sheetUi, "panel"))
    w:ShowAction("pic")
    w:setVisible(false)
    UI.modal:add(w, 20, 330)
    -- The children area starts 16 pixels down, inside the panel's heading band.
    local heading, shadow = UI.shadowLabel(w, title, 0, 1, 196, 24, UI.fonts.heading,
        {255, 255, 255})
    return w, function(text)
        heading:setCaption(text)
        shadow:setCaption(text)
    end
end

-- Shows the window alone on the modal layer, gliding up from below the screen to y.
function UI.openWindow(w, y)
    if UI.openedWindow and UI.openedWindow ~= w then UI.openedWindow:setVisible(false) end
    UI.openedWindow = w
    UI.modal:setVisible(true)
    w:setVisible(true)
    w:setPosition(20, 330)
    w:moveTo(20, y, 450)
end

function UI.closeWindow()
    if UI.openedWindow then UI.openedWindow:setVisible(false) end
    UI.openedWindow = nil
    UI.modal:setVisible(false)
end

-- Screens: children of the root container, one visible at a time.
UI.screens = {}

function UI.addScreen(name, widget)
    UI.screens[name] = widget
    widget:setVisible(false)
end

function UI.showScreen(name)
    for n, widget in pairs(UI.screens) do
        widget:setVisible(n == name)
    end
    UI.current = name
    LOG("screen " .. name)
end
