---@meta
-- Quelmarind: the functions, libraries and classes the engine gives game scripts.
-- Generated from docs/script-api.md and docs/script-api/*.md by
-- tools/script-api.lua (cmake --build build --target script-api-definitions);
-- do not edit. See the README, "Editor support".

-- A wide-string literal: L"text" (only directly before a quote; there is no
-- global L at run time).
---@param text string
---@return wstring
function L(text) end

--- Converts a value to a wide string: numbers with `"%.14g"`, byte strings from UTF-8 (a byte
--- that is not part of a valid sequence reads as U+FFFD), wide strings as they are, other values
--- as `tostring` shows them.
---
--- ```lua
--- local w = towstring("Score: ") .. 42   -- L"Score: 42"
--- ```
---@param value any
---@return wstring
function towstring(value) end

--- Makes the wide string of a wide literal: the translation turns `L"..."` into
--- `(("..."):__wide())`. Scripts must leave it alone.
---@param text string
---@return wstring
function string.__wide(text) end

---@class wstring
wstring = {}

--- The codes of characters `i` (default 1) to `j` (default `i`), 0 to 65535.
---@param s wstring|string|number
---@param i? integer
---@param j? integer
---@return integer ...
function wstring.byte(s, i, j) end

--- The wide string of the given codes; a code outside 0 to 65535 raises "invalid value".
---@param ... integer
---@return wstring
function wstring.char(...) end

--- As `string.find`: start and end position of the first match (in characters) and the
--- captures, or nil.
---@param s wstring|string|number
---@param pattern wstring|string|number
---@param init? integer
---@param plain? boolean
---@return integer|nil
---@return integer|nil
---@return any ...
function wstring.find(s, pattern, init, plain) end

--- As `string.format`; `%s` and `%q` take wide strings, `%c` a 16-bit code; widths and
--- precisions count characters.
---@param format wstring|string|number
---@param ... any
---@return wstring
function wstring.format(format, ...) end

--- The same function as `wstring.gmatch`.
---@param s wstring|string|number
---@param pattern wstring|string|number
---@return function
function wstring.gfind(s, pattern) end

--- As `string.gmatch`: an iterator over the matches (their captures as wide strings).
---@param s wstring|string|number
---@param pattern wstring|string|number
---@return function
function wstring.gmatch(s, pattern) end

--- As `string.gsub`: the new string and the number of substitutions.
---@param s wstring|string|number
---@param pattern wstring|string|number
---@param repl wstring|string|number|table|function
---@param n? integer
---@return wstring
---@return integer
function wstring.gsub(s, pattern, repl, n) end

--- The number of 16-bit characters (as `#w`).
---@param s wstring|string|number
---@return integer
function wstring.len(s) end

--- Lower case, by the classes described above.
---@param s wstring|string|number
---@return wstring
function wstring.lower(s) end

--- As `string.match`: the captures (or the whole match) as wide strings, or nil.
---@param s wstring|string|number
---@param pattern wstring|string|number
---@param init? integer
---@return any ...
function wstring.match(s, pattern, init) end

--- `n` copies of `s`.
---@param s wstring|string|number
---@param n integer
---@return wstring
function wstring.rep(s, n) end

--- The characters in reverse order.
---@param s wstring|string|number
---@return wstring
function wstring.reverse(s) end

--- Characters `i` to `j` (default -1); negative positions count from the end.
---
--- ```lua
--- local title = L"Spot the difference"
--- LOG(title:sub(1, 4), title:upper(), #title)   -- Spot  SPOT THE DIFFERENCE  19
--- ```
---@param s wstring|string|number
---@param i integer
---@param j? integer
---@return wstring
function wstring.sub(s, i, j) end

--- Upper case, by the classes described above.
---@param s wstring|string|number
---@return wstring
function wstring.upper(s) end

--- Reads one Lua token, as described above: kind, text and the next position, or nil, the
--- message and the position of the token.
---@param s wstring|string|number
---@param init? integer
---@return string|nil
---@return wstring|string
---@return integer
function wstring.lualex(s, init) end

--- The values in the binary layout the format describes (below).
---@param format string
---@param ... number|string|wstring
---@return string
function string.pack(format, ...) end

--- The values the format describes, read from `data`, then the next position (below).
---@param format string
---@param data string
---@param init? integer
---@return any ...
function string.unpack(format, data, init) end

--- `LOG(...)` writes its arguments to standard output like `print`: each through the global
--- `tostring`, wide strings through the global `towstring` (and written as UTF-8), separated by
--- tabs, ending with a newline. A converter that returns something other than a string raises
--- "`tostring' must return a string to `print'". 
---
--- ```lua
--- LOG("score", 120, L"wide")   -- score	120	wide
--- ```
---@param ... any
function LOG(...) end

--- `_ALERT(message)` writes its argument (a
--- string, a number or a wide string) to standard error as it is, without adding a newline.
---@param message string|number|wstring
function _ALERT(message) end

--- Writes every global variable as an assignment statement (below).
---@param file file*|string
---@param alphabetical? boolean
---@param maxIndentLevel? integer
---@param writeAll? boolean
---@return boolean|string
---@return string|nil
function LuaDumpGlobals(file, alphabetical, maxIndentLevel, writeAll) end

--- Writes `key = value` (below).
---@param file file*|string
---@param key any
---@param value any
---@param alphabetical? boolean
---@param indentLevel? integer
---@param maxIndentLevel? integer
---@param writeAll? boolean
---@return boolean|string
---@return string|nil
function LuaDumpObject(file, key, value, alphabetical, indentLevel, maxIndentLevel, writeAll) end

--- The same function as `LuaDumpObject`.
---@param file file*|string
---@param key any
---@param value any
---@param alphabetical? boolean
---@param indentLevel? integer
---@param maxIndentLevel? integer
---@param writeAll? boolean
---@return boolean|string
---@return string|nil
function LuaDumpFile(file, key, value, alphabetical, indentLevel, maxIndentLevel, writeAll) end

--- Creates the GUI (graphics, input, image loader) on the current video surface: call it after
--- `S_SetVideoMode`, in the game script's start-up part. A second call replaces the GUI (after a
--- new video mode, say); set the top container again then.
function init_gui() end

--- Makes a bound widget the one the GUI shows and feeds input to; the engine keeps it alive
--- while it is the top. Anything that is not a bound object, or a call before `init_gui`, does
--- nothing.
---
--- ```lua
--- local screen = Container()
--- screen:setSize(240, 320)
--- SetTopContainer(screen)
--- ```
---@param widget Widget
function SetTopContainer(widget) end

--- Shows (true) or hides the frame-rate text in the overlay.
---@param on boolean
function SetEnableFPS(on) end

--- Draws a black screen with "img/loading.png" in its lower-right corner. Nothing before
--- `init_gui`.
function DrawLoadingScreen() end

--- Sets the overlay text: up to 255 characters, "\n" breaks lines, "" clears it. A value that is
--- not a string or number changes nothing.
---@param text string|number
function lua_SetNotifyText(text) end

--- `setRunning(false)` ends the frame loop at the top of the next frame; the normal shut-down
--- follows.
---@param running boolean
function setRunning(running) end

--- The frame's address (the same as its key listener's).
---@return lightuserdata
function GetGameFrameObject() end

--- The frame's action listener, for `Widget:addActionListener`: the widget's actions call
--- `OnAction`.
---@return lightuserdata
function GetActionListener() end

--- The frame's key listener, for `Widget:addKeyListener`: key input calls `OnKeyAction`.
---@return lightuserdata
function GetKeyListener() end

--- The frame's mouse listener, for `Widget:addMouseListener`: mouse input calls `OnMousePress`
--- and friends.
---@return lightuserdata
function GetMouseListener() end

--- The frame's focus listener, for `Widget:addFocusListener`: focus changes call
--- `OnFocusAction`.
---
--- ```lua
--- local ok = SpriteButton(sprites, "ok_button")
--- ok:setActionEventId("ok")
--- ok:addActionListener(GetActionListener())
--- function OnAction(id)
---     if id == "ok" then setRunning(false) end
--- end
--- ```
---@return lightuserdata
function GetFocusListener() end

--- Does nothing (kept for old scripts).
function lua_test_fun() end

--- Loads "sc/name" (scrambled, like the game script) and runs it in a new coroutine up to its
--- first `lua_sleep` or its end, on top of the caller. Load and run errors are written to
--- standard error; the caller goes on. Files that load each other in a cycle end, about 200
--- levels deep, in "C stack overflow" in the innermost one, and the outer ones go on. A name that
--- is not a string raises the argument error.
---@param name string
function lua_dofile(name) end

--- `SDL_Init(flags)` (0x20 video, 0x10 audio); the result is dropped. `flags` must be a number.
--- When it fails, SDL's reason is kept: if the start-up then ends without a screen, the program
--- says why (`quelmarind: SDL could not be started: <reason>`).
---@param flags integer
function S_Init(flags) end

--- Sets the video mode; true when SDL gave a surface. Exactly four arguments are needed, else
--- the result is false. Non-numbers count as 0. False without asking SDL for a side below 0 or
--- above 8192, or a depth other than 0 (the display's), 8, 15, 16, 24, 32 (15 not with SDL's
--- dummy driver); a side of 0 is the display's. When no mode is set, the reason is kept: if the
--- start-up ends without a screen, the program ends with status 1 and says why, for example
--- `quelmarind: the video mode 240x320x16 could not be set: No available video device`.
---
--- Pictures, sprite sheets and image fonts may be loaded before the video mode is set: they keep
--- their pixels as loaded and are converted to the screen's format when first used after it.
---
--- ```lua
--- if not S_SetVideoMode(240, 320, 16, 0) then
---     error("the game's screen could not be opened", 0)  -- ends the start-up: status 1
--- end
--- ```
---@param width integer
---@param height integer
---@param bpp integer
---@param flags integer
---@return boolean
function S_SetVideoMode(width, height, bpp, flags) end

--- The window title and icon title; both must be strings.
---@param title string
---@param icon string
function S_WM_SetCaption(title, icon) end

--- `SDL_EnableUNICODE`: the previous setting; a negative argument only asks. A non-number raises
--- `(bad argument)`.
---@param enable integer
---@return integer
function S_EnableUNICODE(enable) end

--- `SDL_EnableKeyRepeat` (milliseconds): 0, or -1 for a negative value. Non-numbers raise
--- `(bad argument)`.
---@param delay integer
---@param interval integer
---@return integer
function S_EnableKeyRepeat(delay, interval) end

--- `SDL_ShowCursor`: 1 if the cursor is shown, 0 if hidden; a negative argument only asks.
--- A non-number raises `(bad argument)`.
---@param toggle integer
---@return integer
function S_ShowCursor(toggle) end

--- Opens the mixer with signed 16-bit little-endian samples: 0 on success, -1 on failure.
--- Non-numbers raise `(bad argument)`.
---@param frequency integer
---@param channels integer
---@param chunkSize integer
---@return integer
function S_Mix_OpenAudio(frequency, channels, chunkSize) end

--- Closes the mixer (nothing when it is not open). While it is closed, the mixer functions below
--- do nothing (`S_Mix_AllocateChannels` gives 0), and sounds and music do not play.
function S_Mix_CloseAudio() end

--- The number of mixing channels now allocated; a negative count only asks. A non-number raises
--- `(bad argument)`.
---@param count integer
---@return integer
function S_Mix_AllocateChannels(count) end

--- The music volume (0 to 128). `volume` must be a number.
---@param volume integer
function S_Mix_VolumeMusic(volume) end

--- The volume of every sound channel (0 to 128). `volume` must be a number.
---@param volume integer
function S_Mix_Volume(volume) end

--- Closes the mixer, then `SDL_Quit()`. The screen is gone: the frame loop draws nothing more and
--- ends at the end of the frame, with the normal shut-down (`exitGame`), status 0.
function S_Quit() end

--- Asks SDL for the video driver's name and drops it; returns nothing. The argument must be a
--- string and is not used.
---@param name string
function S_VideoDriverName(name) end

--- Pushes an SDL event of that type (the low 8 bits; 12 is quit), all other fields zero.
--- `type` must be a number.
---@param type integer
function SDL_PushEvent(type) end

--- Suspends the calling coroutine until the first frame after `ms` milliseconds have passed (a
--- negative time waits for the next frame). On the main thread (a callback, a timer function)
--- it raises "lua_sleep cannot wait in a callback or timer: they run on the main thread; start a coroutine". Under a `pcall` inside a coroutine the
--- interpreter's own "attempt to yield across metamethod/C-call boundary" comes instead. `ms` must
--- be a number.
---
--- ```lua
--- LOG("before")
--- lua_sleep(500)      -- the frame loop goes on meanwhile
--- LOG("half a second later")
--- ```
---@param ms integer
function lua_sleep(ms) end

--- Calls the global function `name` every `ms` milliseconds, at most once a frame (a timer of
--- that name is restarted with the new interval). True when set; false unless exactly two
--- arguments are given. The name must be a string, `ms` a number.
---
--- ```lua
--- function Tick() LOG(GetTickCount()) end
--- lua_set_timer("Tick", 1000)
--- ```
---@param name string
---@param ms integer
---@return boolean
function lua_set_timer(name, ms) end

--- Stops the timer of that name; an unknown name changes nothing. Only with exactly one
--- argument, which must be a string.
---@param name string
function lua_kill_timer(name) end

--- Creates a named event (names up to 255 bytes) owned by the calling coroutine; false when it
--- exists or the name is not a string or number.
---@param name string
---@return boolean
function lua_create_event(name) end

--- Signals the event (or sets its state to the truth of `flag` when given); true whenever a name
--- was given, whether or not the event exists. Signalling it lets a coroutine that waits for it
--- in a widget's `ShowAction` go on in the next frame.
---@param name string
---@param flag? boolean
---@return boolean
function lua_set_event(name, flag) end

--- Removes the event; true when one was removed. A coroutine that waits for it in a widget's
--- `ShowAction` goes on in the next frame.
---@param name string
---@return boolean
function lua_del_event(name) end

--- The game directory.
---@return string
function QMD_GetDataPath() end

--- The game directory, a separator and `name`; an empty string when the path would be too long.
--- `name` must be a string.
---@param name string
---@return string
function QMD_GetPathWithFileName(name) end

--- The game directory's "conf/" (for saved data), ending with a slash. A game may ship without
--- it: `xml._save` creates it on the first save. For a game whose directory is not writable (an
--- installed game) it is the game's own directory in the player's data directory instead,
--- `$XDG_DATA_HOME/quelmarind/NAME/` (see "Where saves are kept" in the README).
---@return string
function QMD_Get_Save_Path() end

--- Always "wince".
---@return string
function QMD_GetPlatformString() end

--- The engine clock in milliseconds.
---@return number
function GetTickCount() end

--- Copies a file byte for byte; false when it failed, which leaves the destination untouched.
--- The source must be a regular file: a FIFO or a device is refused at once (never waited on).
--- Both arguments must be strings.
---@param from string
---@param to string
---@return boolean
function CopyFile(from, to) end

--- Whether that many kilobytes can be allocated now; a negative request is refused. `kb` must be
--- a number.
---@param kb integer
---@return boolean
function QMD_CheckMemoryEnough(kb) end

--- The screen's size in pixels (the display, not the video mode).
---@return integer width
---@return integer height
function QMD_GetScreenSize() end

--- The window's title (UTF-8); nil does nothing.
---@param text string
function QMD_SetCaption(text) end

--- Brings the top-level window with that title to the front: true when one was found. Nil gives
--- no result.
---@param title string
---@return boolean
function QMD_ActiveWindow(title) end

--- Opens the text (normally a web address) in the desktop's browser; no shell is involved.
---@param url string
function QMD_Shell_Ie(url) end

--- Who deletes a bound object: `setLuaDel(obj, false)` hands it to the engine (the collector
--- then only forgets the script value), `true` gives it back to the script. Values that are not
--- bound objects are ignored.
---@param object userdata
---@param owned boolean
function setLuaDel(object, owned) end

bit = {}

--- `x` normalised to the signed 32-bit range.
---@param x number
---@return integer
function bit.tobit(x) end

--- `x` as `n` hexadecimal digits (default 8; a negative `n` gives upper case).
---@param x number
---@param n? integer
---@return string
function bit.tohex(x, n) end

--- Bitwise not.
---@param x number
---@return integer
function bit.bnot(x) end

--- Bitwise and of all arguments.
---@param x number
---@param ... number
---@return integer
function bit.band(x, ...) end

--- Bitwise or of all arguments.
---@param x number
---@param ... number
---@return integer
function bit.bor(x, ...) end

--- Bitwise exclusive or of all arguments.
---@param x number
---@param ... number
---@return integer
function bit.bxor(x, ...) end

--- Shift left by `n` (0 to 31, taken modulo 32).
---@param x number
---@param n integer
---@return integer
function bit.lshift(x, n) end

--- Logical shift right.
---@param x number
---@param n integer
---@return integer
function bit.rshift(x, n) end

--- Arithmetic shift right (the sign bit is kept).
---@param x number
---@param n integer
---@return integer
function bit.arshift(x, n) end

--- Rotate left.
---@param x number
---@param n integer
---@return integer
function bit.rol(x, n) end

--- Rotate right.
---@param x number
---@param n integer
---@return integer
function bit.ror(x, n) end

--- Swaps the four bytes.
---@param x number
---@return integer
function bit.bswap(x) end

xml = {}

--- Parses the text and returns the root element's table; nothing when the text holds no
--- element. `text` must be a string.
---@param text string
---@return table|nil
function xml.eval(text) end

--- Reads the file at `path` (used as given), descrambling it when it starts with "QMD#", and
--- parses it as `xml.eval` does; nil when the file cannot be opened (no message: a save that does
--- not exist yet is no error). `path` must be a string.
---
--- Only what can safely be a data file is read, so a damaged or hostile file at the path can
--- neither hang the game nor take all its memory:
---
--- - It must be a regular file. The path is opened without waiting, so a FIFO never blocks the
---   game (a signal such as SIGTERM is handled as usual); a FIFO, a device such as `/dev/zero`
---   (also behind a symbolic link), a directory or a socket is refused unread.
--- - It may hold at most 16 MiB (the same cap as every data file the engine reads); a larger
---   file, also a sparse one, is refused before it is read.
--- - Its elements may nest at most 256 deep (the root is at depth 1). The depth is checked while
---   the text is read, so a huge nested file is refused at its 257th level, long before a tree
---   would be built. (`xml.eval` on a string has no such limit.)
---
--- A refused file gives nil and the reason ("not a regular file", "larger than 16 MiB", "nested
--- deeper than 256 elements", or the system's text for a read error), and writes one line to
--- standard error: `quelmarind: cannot load PATH: REASON`. A file without elements gives nothing
--- at all, so the three outcomes can be told apart:
---
--- ```lua
--- -- The root element, or nil and "missing", the reason of a refusal, or "no element".
--- local function readData(path)
---     local function results(...)
---         local root, why = ...
---         if type(root) == "table" then return root end
---         if select("#", ...) == 1 then return nil, "missing" end
---         return nil, why or "no element"
---     end
---     return results(xml.load(path))
--- end
--- ```
---@param path string
---@return table|nil
---@return string|nil
function xml.load(path) end

--- Writes the scrambled ("QMD#") form of the text to `path` and returns true once it is safely
--- on the disk; only with exactly two arguments (otherwise nothing happens and nothing is
--- returned); both must be strings.
---
--- The write is durable and atomic: the text goes to a temporary file in the same directory
--- (`.NAME.tmp-...`, with the permissions of the file it replaces), which is written in full,
--- flushed to the disk (`fsync`) and renamed over `path` (a symbolic link there is replaced, not
--- followed); then the directory is flushed, so the rename survives a power cut as well. At any
--- moment the path holds either the old file or the whole new one. When a step fails the result
--- is false, one line goes to standard error (`quelmarind: cannot save PATH: REASON`), the
--- temporary file is removed and the old file stays as it was (when only the last flush of the
--- directory fails, the new file is in place but may not survive a power cut; that is reported as
--- a failure too).
---
--- The save directory (`QMD_Get_Save_Path()`, the application directory's `conf/`) is created
--- (mode 0755) when a game has none yet. Only that directory, and only its last component: a path
--- in any other missing directory fails. For an installed game (its directory not writable) the save
--- directory lies in the player's data directory and is created with its missing parents, mode
--- 0700.
---@param text string
---@param path string
---@return boolean
function xml._save(text, path) end

--- The text with the code table's characters replaced by their entities (`<` becomes `&lt;`
--- ...). Only with exactly one argument, which must be a string; otherwise nothing is returned.
---
--- ```lua
--- if not xml._save("<save score=\"" .. xml.encode(tostring(score)) .. "\"/>",
---                  QMD_Get_Save_Path() .. "save.xml") then
---     LOG("the score was not saved")
--- end
--- ```
---@param text string
---@return string
function xml.encode(text) end

--- Adds an entity: `encoded` (such as `&copy;`) reads as `decoded`, and `xml.encode` writes
--- `decoded` as `encoded`. Raises "xml ERROR: code already exists." when `decoded` has an entity
--- already. Both arguments must be strings.
---@param decoded string
---@param encoded string
function xml.registerCode(decoded, encoded) end

--- Loads sprite sheets and keeps their pictures and sprite definitions. Widgets take their
--- sprites from it by name. Widgets do not keep their manager alive: a manager held only by
--- widgets (a `local` of a script that has ended) is collected, and their sprites vanish. Keep it
--- in a global or a table that lives as long as the widgets.
---
--- ```lua
--- local sprites = SpriteManager()
--- if not sprites:LoadXml("xml/ui.xml") then
---     LOG("cannot load the sheet")
--- end
--- local w, h = sprites:getSpriteSize("ok_button")
--- ```
---@class SpriteManager
---@overload fun(): SpriteManager
SpriteManager = {}

--- A manager without sheets. Arguments are ignored.
---@return SpriteManager
function SpriteManager:new() end

--- Loads a sheet file and adds its sprites; a name this manager has loaded before keeps its
--- first definition (and picture). True when the sheet was read. `loadImages` counts only when exactly two arguments are given: false defers
--- loading the pictures to a later `ReloadImageMemory` or `changeLang`. `path` must be a string.
--- A sheet may be loaded before the video mode is set: its pictures keep their pixels as loaded
--- and are converted to the screen's format (key colour included) when first drawn after it.
---@param path string
---@param loadImages? boolean
---@return boolean
function SpriteManager:LoadXml(path, loadImages) end

--- Releases every picture's pixels (the definitions stay); widgets then draw nothing for these
--- sprites until `ReloadImageMemory`.
function SpriteManager:FreeImageMemory() end

--- Loads every picture again from its file; nothing when the manager has no pictures.
function SpriteManager:ReloadImageMemory() end

--- The size of the named sprite (after zooming); no results for an unknown name. `name` must be a
--- string.
---@param name string
---@return integer width
---@return integer height
function SpriteManager:getSpriteSize(name) end

--- Switches the pictures to the language variant `code` (the sheet's "pic_<code>" attributes);
--- nil or "" selects the base pictures.
---@param code string|nil
function SpriteManager:changeLang(code) end

--- Releases the pixels of the picture registered under `name`, if any. `name` must be a string.
---@param name string
function SpriteManager:FreeImage(name) end

--- The methods of every widget that shows a sprite: `SpriteContain`, `Window`, `SpriteIcon`,
--- `SpriteButton`, `RadioButton`, `SpriteProcess` and `FindDiffContainer`. Methods that change the
--- sprite do nothing while the widget has none.
---
--- A widget given a sprite (`SpriteIcon(sprites, "coin")`, `SetSprite`) **draws nothing until
--- `ShowAction`** plays one of its actions: call `ShowAction` for every sprite you show. Only a
--- `RadioButton` (which plays "unchecked" when it is made) and a `SpriteSlider` (its bar "pic",
--- its thumb "unpress") start by themselves; a `SpriteButton` shows nothing until `ShowAction`
--- (usually "unpress") or until the stylus first passes over it or it takes the focus. The
--- frame is drawn at its own size with its top-left corner at the widget's (plus the frame's
--- offsets); the widget's size does not cut or scale it, but it is the area that reacts to taps,
--- so give a `SpriteIcon` a size (`icon:setSize(sprites:getSpriteSize("coin"))`).
---
--- ```lua
--- local icon = SpriteIcon(sprites, "coin")
--- icon:ShowAction("spin")          -- plays forever
--- icon:SetZoom(64, 64)
--- icon:SetAngle(45)
--- ```
---@class SpriteHolder
local SpriteHolder = {}

--- Replaces the sprite by a new one of that name from the manager; a name the manager does not
--- define leaves the widget without a sprite (and is warned of). Only with exactly two arguments;
--- a value that is not a manager, or a name that is not a string, keeps the old sprite.
---@param manager SpriteManager
---@param name string
function SpriteHolder:SetSprite(manager, name) end

--- Removes the sprite; the widget shows nothing of it.
function SpriteHolder:CleanSprite() end

--- Plays the named action: `loops` further repetitions after the first play (default -1:
--- forever); the last frame stays when it ends. A sprite plays while its widget is drawn: the
--- action of a hidden widget, or of one outside the screen's widget tree, does not advance. An
--- action the sprite does not have changes nothing (and is warned of, see above). `name` must be
--- a string, `loops` a number.
---
--- When the widget has an action event (`CreateActionEvent`), the calling coroutine waits in
--- `ShowAction` until the action ends, and goes on (with no values) in the frame after that.
--- This is how a script waits for an animation. The action ends when:
---
--- - its last repetition has played (an endless play, `loops` -1, never ends by itself);
--- - another action replaces it: `ShowAction` again (from another coroutine), or the widget
---   changing its own state picture (a button's press or focus);
--- - its sprite goes away: `SetSprite`, `CleanSprite`, the widget's deletion, the manager's
---   collection;
--- - the script sets the event (`lua_set_event`) or deletes it (`lua_del_event`,
---   `DelActionEvent`).
---
--- When nothing starts playing (an action the sprite does not have, a one-frame action, which
--- shows as a still picture, or a widget without a sprite) the coroutine goes on in the next
--- frame. The engine resumes the coroutine once for each `ShowAction`; do not resume it yourself
--- (`coroutine.resume`): the engine's resume would come later anyway, unless the coroutine has
--- begun another wait (`ShowAction`, `lua_sleep`) by then. Without an action event `ShowAction` returns at once. On a thread that cannot yield (the main thread:
--- callbacks, timer functions) the call raises "attempt to yield across metamethod/C-call
--- boundary" once the action has started: wait from a coroutine.
---
--- ```lua
--- coroutine.wrap(function()
---     chest:CreateActionEvent("chest")
---     chest:ShowAction("open", 0)       -- plays "open" once; waits until it has played
---     LOG("the chest is open")
---     chest:ShowAction("glow", 2)       -- three times, then goes on
---     chest:DelActionEvent("chest")
---     chest:ShowAction("idle")          -- endless; returns at once
--- end)()
--- ```
---@param name string
---@param loops? integer
function SpriteHolder:ShowAction(name, loops) end

--- Creates a named script event (as `lua_create_event`) owned by the calling coroutine and binds
--- it to the widget: from then on `ShowAction` waits for the end of the action it plays, and the
--- end of every action the widget plays sets the event. False when the name is not a string or an
--- event of that name exists.
---@param name string
---@return boolean
function SpriteHolder:CreateActionEvent(name) end

--- Deletes the script event of that name (true when it existed; a coroutine waiting for it goes
--- on in the next frame) and unbinds the widget's action event, whatever name was bound, so that
--- `ShowAction` returns at once again. False, with nothing changed, when the name is not a
--- string.
---@param name string
---@return boolean
function SpriteHolder:DelActionEvent(name) end

--- Scales the sprite to `width` x `height` pixels; -1 in either returns to the sheet's size.
--- Both must be numbers.
---@param width integer
---@param height integer
function SpriteHolder:SetZoom(width, height) end

--- The sprite's opacity, 0 (invisible) to 255 (opaque, the start value). Must be a number.
---@param alpha integer
function SpriteHolder:SetAlpha(alpha) end

--- Rotates the sprite, counter-clockwise for positive angles; 0 draws it unrotated. Must be a
--- number.
---@param degrees number
function SpriteHolder:SetAngle(degrees) end

--- The sprite's rotation angle (0 without a sprite).
---@return number
function SpriteHolder:GetAngle() end

--- The thirty methods every widget class has.
---
--- ```lua
--- local box = Container()
--- box:setDimension(10, 20, 100, 50)
--- box:setBaseColor(0, 0, 128)
--- box:setActionEventId("box")
--- box:addMouseListener(GetMouseListener())
--- box:moveTo(10, 200, 500)        -- slides down in half a second
--- ```
---@class Widget
local Widget = {}

--- Stops a running motion, then moves the widget. Both must be numbers.
---@param x integer
---@param y integer
function Widget:setPosition(x, y) end

--- The x position.
---@return integer
function Widget:getX() end

--- The y position.
---@return integer
function Widget:getY() end

--- The screen position of the widget's top-left corner.
---@return number x
---@return number y
function Widget:getAbsolutePosition() end

--- Both must be numbers.
---@param width integer
---@param height integer
function Widget:setSize(width, height) end

--- Position and size at once. All four must be numbers.
---@param x integer
---@param y integer
---@param width integer
---@param height integer
function Widget:setDimension(x, y, width, height) end

--- The widget's rectangle.
---@return integer x
---@return integer y
---@return integer width
---@return integer height
function Widget:getDimension() end

--- The width of the frame drawn around the widget; 0 or a negative size draws none. Must be a
--- number.
---@param size integer
function Widget:setFrameSize(size) end

--- The base colour; the alpha is the fourth argument only when exactly four are given, else 255.
--- The first three must be numbers.
---@param r integer
---@param g integer
---@param b integer
---@param a? integer
function Widget:setBaseColor(r, g, b, a) end

--- As `setBaseColor`, for the background colour.
---@param r integer
---@param g integer
---@param b integer
---@param a? integer
function Widget:setBackgroundColor(r, g, b, a) end

--- As `setBaseColor`, for the foreground colour.
---@param r integer
---@param g integer
---@param b integer
---@param a? integer
function Widget:setForegroundColor(r, g, b, a) end

--- Shows or hides the widget (a hidden focused widget loses the focus).
---@param visible boolean
function Widget:setVisible(visible) end

--- True when the widget and all its ancestors are visible.
---@return boolean
function Widget:isVisible() end

--- A disabled widget takes no input.
---@param enabled boolean
function Widget:setEnable(enabled) end

--- Whether the widget can take the focus; turning it off drops the focus first.
---@param focusable boolean
function Widget:setFocusable(focusable) end

--- Asks for the focus (only a focusable widget gets it).
function Widget:requestFocus() end

--- Whether the widget has the focus.
---@return boolean
function Widget:isFocused() end

--- The widget's id: the focus-lost callback names the widget by it. Must be a string (or number).
---@param id string
function Widget:setId(id) end

--- The id the action, key, mouse and focus-gained callbacks pass for this widget. Must be a
--- string (or number).
---@param id string
function Widget:setActionEventId(id) end

--- The action event id.
---@return string
function Widget:getActionEventId() end

--- Adds a listener (`GetActionListener()`): the widget's actions then call `OnAction`. Anything
--- but exactly one light userdata does nothing, as for the other listener methods.
---@param listener lightuserdata
function Widget:addActionListener(listener) end

--- Adds a key listener (`GetKeyListener()`): key input then calls `OnKeyAction`. Adding it twice
--- delivers twice.
---@param listener lightuserdata
function Widget:addKeyListener(listener) end

--- Removes every occurrence of the key listener.
---@param listener lightuserdata
function Widget:removeKeyListener(listener) end

--- Adds a mouse listener (`GetMouseListener()`): mouse input then calls `OnMousePress` and
--- friends.
---@param listener lightuserdata
function Widget:addMouseListener(listener) end

--- Adds a focus listener (`GetFocusListener()`): focus changes then call `OnFocusAction`.
---@param listener lightuserdata
function Widget:addFocusListener(listener) end

--- Removes every occurrence of the focus listener.
---@param listener lightuserdata
function Widget:removeFocusListener(listener) end

--- Delivers a key press and a key release with that key value to the widget's own key listeners
--- (nothing when the widget or a parent is hidden or disabled). A non-number reads as 0.
---@param key integer
function Widget:sendKeyEvent(key) end

--- Starts a motion from (x, y) to the current position, taking `ms` milliseconds; the widget is
--- hidden at the end when `hide` is true (read only when exactly four arguments are given). The
--- first three must be numbers. A running motion is cut short first.
---@param x integer
---@param y integer
---@param ms integer
---@param hide? boolean
function Widget:moveFrom(x, y, ms, hide) end

--- Starts a motion from the current position to (x, y); otherwise as `moveFrom`.
---@param x integer
---@param y integer
---@param ms integer
---@param hide? boolean
function Widget:moveTo(x, y, ms, hide) end

--- Ends a running motion where the widget stands (it is not hidden).
function Widget:moveStop() end

--- The child-list methods of `Container`, `SpriteContain` and `FindDiffContainer` (`Window` has
--- only `add`). Children are bound widget objects; a container does not keep a child's script
--- value alive, so keep your own reference while it is shown.
---@class WidgetContainer
local WidgetContainer = {}

--- A container does not keep its children alive: a widget held only by a container (a `local` of
--- a script or function that has ended) is collected at a moment the collector chooses and
--- disappears from the screen. Keep every widget a screen shows in a global or a table.
---
--- Appends the widget to the children (drawn last, on top); with x and y it is first placed there
--- (which stops its motion). Only with one or three arguments and a bound widget; otherwise
--- nothing. With three arguments x and y must be numbers.
---
--- ```lua
--- local screen = Container()
--- screen:setSize(240, 320)
--- local title = Label()
--- title:setCaption("Level 1")
--- title:adjustSize()
--- screen:add(title, 20, 10)
--- ```
---@param widget Widget
---@param x? integer
---@param y? integer
function WidgetContainer:add(widget, x, y) end

--- Removes a child; raises "There is no such widget in this container." for anything else.
---@param widget Widget
function WidgetContainer:remove(widget) end

--- Makes the child drawn last; the same error for a widget that is not a child; a value that is
--- not a widget does nothing.
---@param widget Widget
function WidgetContainer:moveToTop(widget) end

--- Makes the child drawn first; as `moveToTop` otherwise.
---@param widget Widget
function WidgetContainer:moveToBottom(widget) end

--- Gives the focus to the next focusable child, wrapping round.
function WidgetContainer:focusNext() end

--- The same, backwards.
function WidgetContainer:focusPrevious() end

--- Whether the container fills its background (`Container`); a `SpriteContain` reads the
--- argument the same way and draws no background. nil or no argument raises `bad argument #1 to
--- 'setOpaque' (boolean expected, got nil)` (`got no value`); any other value counts by its
--- truth.
---@param opaque boolean
function WidgetContainer:setOpaque(opaque) end

--- A plain container, transparent until `setOpaque(true)`, at (0, 0) with size 0 x 0.
---@class Container : Widget, WidgetContainer
---@overload fun(): Container
Container = {}

--- Arguments are ignored.
---@return Container
function Container:new() end

--- A container that shows a sprite behind its children.
---
--- ```lua
--- local board = SpriteContain(sprites, "board")
--- board:setSize(240, 320)
--- board:add(SpriteIcon(sprites, "star"), 100, 40)
--- ```
---@class SpriteContain : Widget, SpriteHolder, WidgetContainer
---@overload fun(): SpriteContain
---@overload fun(manager: SpriteManager, name: string): SpriteContain
SpriteContain = {}

--- With exactly two arguments, the sprite of that name from the manager (the size stays 0 x 0).
---@param manager? SpriteManager
---@param name? string
---@return SpriteContain
function SpriteContain:new(manager, name) end

--- The GUI's window, showing a sprite.
---@class Window : Widget, SpriteHolder
---@overload fun(): Window
---@overload fun(manager: SpriteManager, name: string): Window
Window = {}

--- With exactly two arguments, the sprite is set, the window takes the sprite's size and draws no
--- frame.
---
--- A window's children do not start at its top-left corner: they are placed in its children area,
--- which begins 2 pixels from the left and 16 pixels from the top (below the title bar) and is 4
--- pixels narrower and 18 pixels lower than the window; `add(widget, 0, 0)` puts a child at (2,
--- 16) of the window, and children are cut to that area. The top 16 pixels are the title bar: a
--- press there and a drag move the window (a press on the window itself, not on a child, brings
--- it in front of its siblings). Draw the sprite with this in mind.
---@param manager? SpriteManager
---@param name? string
---@return Window
function Window:new(manager, name) end

--- As `WidgetContainer:add`.
---@param widget Widget
---@param x? integer
---@param y? integer
function Window:add(widget, x, y) end

--- A widget showing a sprite; the two-argument form also reacts to taps (its action event on
--- release). It draws nothing until `ShowAction` plays one of the sprite's actions; its size (0 x 0
--- until `setSize`) is the area that reacts to taps, not the size the sprite is drawn at.
---
--- ```lua
--- local coin = SpriteIcon(sprites, "coin")
--- coin:setSize(sprites:getSpriteSize("coin"))
--- coin:ShowAction("spin")
--- coin:setActionEventId("coin")
--- coin:addActionListener(GetActionListener())
--- ```
---@class SpriteIcon : Widget, SpriteHolder
---@overload fun(): SpriteIcon
---@overload fun(manager: SpriteManager, name: string): SpriteIcon
SpriteIcon = {}

--- With exactly two arguments, the sprite is set (when both are valid) and the icon listens to
--- the stylus; the size stays 0 x 0.
---@param manager? SpriteManager
---@param name? string
---@return SpriteIcon
function SpriteIcon:new(manager, name) end

--- Sets the sprite (when both are valid); the size does not change. Only with exactly two
--- arguments.
---@param manager SpriteManager
---@param name string
function SpriteIcon:setSprite(manager, name) end

--- Whether the base colour fills the widget behind the sprite; nil or no argument raises the
--- "boolean expected" argument error.
---@param opaque boolean
function SpriteIcon:setOpaque(opaque) end

--- The font methods of the widgets that draw text (`Label`, `ScoreLabel`, `TextField`,
--- `TextBox`, `SpriteButton`, `RadioButton`).
---@class TextWidget
local TextWidget = {}

--- The widget's font becomes the given font object; any other value does nothing. Keep the font
--- object alive while widgets use it: when it is collected, the widgets that used it fall back to
--- the GUI's built-in font.
---@param font ImageFont|TrueType_Font
function TextWidget:setImageFont(font) end

--- The same operation as `setImageFont`.
---@param font ImageFont|TrueType_Font
function TextWidget:setTrueTypeFont(font) end

--- The methods `SpriteButton` and `RadioButton` share. A button's sprite plays the actions
--- "focus", "press" and "unpress" (a radio button: "focus", "checked" and "unchecked") as its
--- state changes. "Numbers" here use the plain conversion: anything else reads as 0.
---@class ButtonBase
local ButtonBase = {}

--- Sets the state sprite and makes the button the sprite's size. Only with exactly two arguments.
---@param manager SpriteManager
---@param name string
function ButtonBase:setSprite(manager, name) end

--- The caption's alignment: 0 left, 1 centre (the start value), 2 right.
---@param alignment integer
function ButtonBase:setAlignment(alignment) end

--- Moves the caption right by `x` pixels.
---@param x integer
function ButtonBase:setCaptionOffsetX(x) end

--- Moves the caption down by `y` pixels.
---@param y integer
function ButtonBase:setCaptionOffsetY(y) end

--- The caption colours: normal, focused and pressed red, green, blue (each cut to 8 bits).
---@param nr integer
---@param ng integer
---@param nb integer
---@param fr integer
---@param fg integer
---@param fb integer
---@param pr integer
---@param pg integer
---@param pb integer
function ButtonBase:setCaptionColor(nr, ng, nb, fr, fg, fb, pr, pg, pb) end

--- The icon drawn over the button (a `SpriteButton` only). Only with exactly two arguments.
---@param manager SpriteManager
---@param name string
function ButtonBase:setIconSprite(manager, name) end

--- Plays the icon's named action forever. `name` must be a string.
---@param name string
function ButtonBase:showIconAction(name) end

--- The icon's offset; it takes effect at the next `setIconAlign` or `setIconVAlign`.
---@param x integer
---@param y integer
function ButtonBase:setIconPosition(x, y) end

--- A push button drawn with a sprite, a caption and an optional icon; a tap (press and release
--- on it, while its parent is not moving) or Enter or Space sends its action event. Its sprite
--- shows nothing until `ShowAction("unpress")`, or until the stylus first passes over it or it
--- takes the focus; from then on it plays "press", "unpress" and "focus" itself.
---
--- ```lua
--- local play = SpriteButton(sprites, "button")
--- play:ShowAction("unpress")
--- play:setCaption("Play")
--- play:setImageFont(font)
--- play:setCaptionColor(255, 255, 255, 255, 255, 0, 200, 200, 200)
--- play:setActionEventId("play")
--- play:addActionListener(GetActionListener())
--- screen:add(play, 60, 200)
--- ```
---@class SpriteButton : Widget, SpriteHolder, TextWidget, ButtonBase
---@overload fun(): SpriteButton
---@overload fun(manager: SpriteManager, name: string): SpriteButton
SpriteButton = {}

--- The GUI's plain button (focusable, frame size 1).
---
--- With exactly two arguments and a name that is not nil: the sprite (when both are valid), the
--- sprite's size and no frame.
---@param manager? SpriteManager
---@param name? string
---@return SpriteButton
function SpriteButton:new(manager, name) end

--- The caption drawn on the button. Must be a string (or number).
---@param text string
function SpriteButton:setCaption(text) end

--- The caption.
---@return string
function SpriteButton:getCaption() end

--- Lays the icon out horizontally: 0 at the offset, 1 centred, 2 at the right edge (plus the
--- offset). Must be a number.
---@param align integer
function SpriteButton:setIconAlign(align) end

--- Vertically: 0 top, 1 middle, 2 bottom. Must be a number.
---@param align integer
function SpriteButton:setIconVAlign(align) end

--- A button that stays selected; selecting one button of a group deselects the others. A tap,
--- Enter or Space selects it and sends its action event. Its caption is kept but not drawn.
---
--- A tap sends the action event twice: on the release, while the button is not yet selected, and
--- on the click, after it is; read `isSelected` in the handler rather than counting calls. A tapped
--- button also takes the focus, and while it has the focus its sprite plays the "focus" action
--- instead of "checked" or "unchecked" (and the focus sprite, when set, is drawn over it). So the
--- "focus" picture is what a player sees right after choosing a button: draw it in the checked
--- state.
---
--- ```lua
--- local easy, hard = RadioButton(sprites, "radio"), RadioButton(sprites, "radio")
--- easy:setGroup("level"); hard:setGroup("level")
--- easy:setSelected(true)
--- hard:setSelected(true)       -- easy is deselected
--- LOG(easy:isSelected())       -- false
--- ```
---@class RadioButton : Widget, SpriteHolder, TextWidget, ButtonBase
---@overload fun(): RadioButton
---@overload fun(manager: SpriteManager, name: string): RadioButton
RadioButton = {}

--- As `SpriteButton`'s forms; the new button is not selected (it plays "unchecked").
---@param manager? SpriteManager
---@param name? string
---@return RadioButton
function RadioButton:new(manager, name) end

--- Keeps a text (not drawn). Must be a string (or number).
---@param text string
function RadioButton:setCaption(text) end

--- The kept text.
---@return string
function RadioButton:getCaption() end

--- Selects (deselecting the other selected buttons of the group) or deselects the button.
---@param selected boolean
function RadioButton:setSelected(selected) end

--- Whether the button is selected.
---@return boolean
function RadioButton:isSelected() end

--- Puts the button in the named group ("" for none); the selection does not change. Must be a
--- string (or number).
---@param name string
function RadioButton:setGroup(name) end

--- A sprite drawn over the button while it has the focus (its "focus" action plays). Only with
--- exactly two arguments.
---@param manager SpriteManager
---@param name string
function RadioButton:setFocusSprite(manager, name) end

--- A progress bar: shows the part (value - min) / (max - min) of its sprite, filling from the
--- bottom (vertical, the start) or from the left.
---
--- ```lua
--- local bar = SpriteProcess(sprites, "energy")
--- bar:setSize(sprites:getSpriteSize("energy"))
--- bar:setType("horizontal")
--- bar:setMinMax(0, 100)
--- bar:setValue(75)
--- ```
---@class SpriteProcess : Widget, SpriteHolder
---@overload fun(): SpriteProcess
---@overload fun(manager: SpriteManager, name: string): SpriteProcess
SpriteProcess = {}

--- With exactly two arguments, the sprite of that name.
---@param manager? SpriteManager
---@param name? string
---@return SpriteProcess
function SpriteProcess:new(manager, name) end

--- Sets the sprite; the size stays. Only with exactly two arguments, both valid.
---@param manager SpriteManager
---@param name string
function SpriteProcess:setSprite(manager, name) end

--- The values shown as empty and full. Both must be numbers.
---@param min integer
---@param max integer
function SpriteProcess:setMinMax(min, max) end

--- The value shown. Must be a number.
---@param value integer
function SpriteProcess:setValue(value) end

--- Vertical when the text starts with "v", else horizontal; a non-string changes nothing.
---@param kind string
function SpriteProcess:setType(kind) end

--- Whether the base colour fills the widget; nil or no argument raises the "boolean expected"
--- argument error.
---@param opaque boolean
function SpriteProcess:setOpaque(opaque) end

--- A slider with a bar and a thumb sprite. Dragging or tapping it, or the arrow keys, change the
--- value within its scale; when the stylus is released and after every key press, the global
--- function named by `setCallback` is called with the value (truncated to an integer).
---
--- ```lua
--- local volume = SpriteSlider(sprites, "slider_bar", "slider_thumb")
--- volume:setScale(0, 128)
--- volume:setValue(64)
--- volume:setCallback("OnVolume")
--- function OnVolume(value) S_Mix_Volume(value) end
--- ```
---@class SpriteSlider : Widget
---@overload fun(): SpriteSlider
---@overload fun(manager: SpriteManager, bar: string, thumb: string): SpriteSlider
SpriteSlider = {}

--- With exactly three valid arguments, the bar and thumb sprites; otherwise a slider without
--- sprites.
---@param manager? SpriteManager
---@param bar? string
---@param thumb? string
---@return SpriteSlider
function SpriteSlider:new(manager, bar, thumb) end

--- The range of values. Both must be numbers; the value is not clamped again.
---@param first integer
---@param last integer
function SpriteSlider:setScale(first, last) end

--- The value, clamped to the scale. Must be a number.
---@param value integer
function SpriteSlider:setValue(value) end

--- The value.
---@return number
function SpriteSlider:getValue() end

--- The step of the arrow keys; a non-number reads as 0.
---@param step integer
function SpriteSlider:setStepLength(step) end

--- The global function called with the value when it changes (at most 255 characters); a
--- non-string changes nothing.
---@param name string
function SpriteSlider:setCallback(name) end

--- A line of text; it registers itself as its own mouse listener.
---
--- ```lua
--- local title = Label()
--- title:setImageFont(font)
--- title:setCaption("Spot the difference")
--- title:setAlignment(1)
--- title:adjustSize()
--- ```
---@class Label : Widget, TextWidget
---@overload fun(): Label
Label = {}

--- An empty label. Arguments are ignored.
---@return Label
function Label:new() end

--- The text. Must be a string (or number).
---@param text string
function Label:setCaption(text) end

--- The text.
---@return string
function Label:getCaption() end

--- 0 left, 1 centre, 2 right. Must be a number.
---@param alignment integer
function Label:setAlignment(alignment) end

--- Makes the label as wide as its text and as high as its font.
function Label:adjustSize() end

--- The text colour (each cut to 8 bits; a non-number reads as 0).
---@param r integer
---@param g integer
---@param b integer
function Label:setCaptionColor(r, g, b) end

--- As `Widget:moveTo`, but the hide flag is read whenever more than three arguments are given.
---@param x integer
---@param y integer
---@param ms integer
---@param hide? boolean
function Label:moveTo(x, y, ms, hide) end

--- A number shown as rolling digits from a strip sprite, with optional first and third sprites.
--- The strip is a column of cells, one for each character of the character set in order **and
--- one more** at the bottom that shows the first character again (a digit rolling on from the
--- last character to the first passes through it): a strip for "0123456789" has 11 cells, 0 to 9
--- and 0. The cell width is the strip sprite's declared width (`w`) and the cell height its
--- declared height (`h`) divided by the number of characters plus one; cells are cut from the top
--- left of the strip's picture (the sprite's frames are not used). It has `Label`'s methods; the
--- differences are below (`moveFrom` does nothing either).
---
--- ```lua
--- local score = ScoreLabel(sprites, nil, nil, "digits", "0123456789")
--- score:setPosition(180, 4)
--- score:setCaption("120")         -- the changed digits roll to their new values
--- ```
---@class ScoreLabel : Label
---@overload fun(): ScoreLabel
---@overload fun(manager: SpriteManager, first: string|nil, third: string|nil, strip: string, characters: string): ScoreLabel
ScoreLabel = {}

--- An empty score label (also for any arguments but the five below).
---
--- Exactly five arguments with a strip name: the first and third sprites when named, the strip
--- sprite, and the character set; the cell size comes from the strip's size.
---@param manager? SpriteManager
---@param first? string|nil
---@param third? string|nil
---@param strip? string
---@param characters? string
---@return ScoreLabel
function ScoreLabel:new(manager, first, third, strip, characters) end

--- Rolls the characters that changed to their new cells; a character outside the set shows a
--- cut-off cell. Must be a string (or number).
---@param text string
function ScoreLabel:setCaption(text) end

--- Always "" (the rolled text is not kept as a caption).
---@return string
function ScoreLabel:getCaption() end

--- Does nothing (the arguments are still checked as for `Label:moveTo`).
---@param x integer
---@param y integer
---@param ms integer
---@param hide? boolean
function ScoreLabel:moveTo(x, y, ms, hide) end

--- The GUI's one-line text entry.
---
--- ```lua
--- local name = TextField()
--- name:setSize(120, 18)
--- name:setText("Player")
--- name:setCaretPosition(6)
--- ```
---@class TextField : Widget, TextWidget
---@overload fun(): TextField
TextField = {}

--- An empty field. Arguments are ignored.
---@return TextField
function TextField:new() end

--- The text; a value that is not a string or number does nothing.
---@param text string
function TextField:setText(text) end

--- The same as `setText`.
---@param text string
function TextField:setCaption(text) end

--- The text.
---@return string
function TextField:getText() end

--- Moves the caret (clamped to the text). Must be a number.
---@param position integer
function TextField:setCaretPosition(position) end

--- Text on several lines, editable unless turned off, transparent until `setOpaque(true)`.
---
--- ```lua
--- local help = TextBox()
--- help:setText("Tap the differences.\nYou have 60 seconds.")
--- help:setEditable(false)
--- help:setCaptionColor(255, 255, 0)
--- ```
---@class TextBox : Widget, TextWidget
---@overload fun(): TextBox
TextBox = {}

--- An empty, editable, focusable text box. Arguments are ignored.
---@return TextBox
function TextBox:new() end

--- The text ("\n" separates the lines). Must be a string (or number).
---@param text string
function TextBox:setText(text) end

--- The same as `setText`.
---@param text string
function TextBox:setCaption(text) end

--- The lines joined with "\n".
---@return string
function TextBox:getText() end

--- Whether the background is filled (by truth; nil is false).
---@param opaque boolean
function TextBox:setOpaque(opaque) end

--- Whether the user can edit the text.
---@param editable boolean
function TextBox:setEditable(editable) end

--- The text colour (each cut to 8 bits; a non-number reads as 0).
---@param r integer
---@param g integer
---@param b integer
function TextBox:setCaptionColor(r, g, b) end

--- 0 left, 1 centre, 2 right. Must be a number.
---@param alignment integer
function TextBox:setAlignment(alignment) end

--- A bitmap font: an image with the glyphs in a row, separated by columns of the colour of the
--- top-left pixel, and the string of characters they show, in order. Text is 8-bit: each byte
--- selects one glyph; glyphs keep the image's colours.
---
--- ```lua
--- local font = ImageFont(QMD_GetPathWithFileName("img/font.png"),
---                        " abcdefghijklmnopqrstuvwxyz0123456789")
--- local label = Label()
--- label:setImageFont(font)
--- ```
---@class ImageFont
---@overload fun(): ImageFont
---@overload fun(image: string, glyphs: string): ImageFont
ImageFont = {}

--- A font without glyphs (load them with `load`).
---
--- With exactly two arguments: a font loaded as by `load`. Both must be strings; a load error
--- raises a script error and no font is made.
---@param image? string
---@param glyphs? string
---@return ImageFont
function ImageFont:new(image, glyphs) end

--- Loads the glyphs from the image file. Only with exactly two arguments, which must be strings.
--- A missing or corrupt image ("Corrupt image."), or an image that does not hold the glyphs,
--- raises a script error with the GUI's message and leaves the font as it was. It needs
--- `init_gui` (the GUI's image loader) but not a video mode: loaded before one, the image keeps
--- its pixels and is converted to the screen's format when the first glyph is drawn.
---@param image string
---@param glyphs string
function ImageFont:load(image, glyphs) end

--- A TrueType font drawn with SDL_ttf; text is UTF-8.
---
--- ```lua
--- local ttf = TrueType_Font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12, 255, 255, 255)
--- if ttf:load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 14, 1) then
---     title:setTrueTypeFont(ttf)
--- end
--- ```
---@class TrueType_Font
---@overload fun(path: string|nil, size: integer): TrueType_Font
---@overload fun(path: string|nil, size: integer, style: integer): TrueType_Font
---@overload fun(path: string|nil, size: integer, red: integer, green: integer, blue: integer): TrueType_Font
TrueType_Font = {}

--- A font object on which `load` has run with the same arguments (so the size is required: a
--- non-number raises the argument error; a path that is not nil must be a string).
---@param path string|nil
---@param size integer
---@param style_or_red? integer
---@param green? integer
---@param blue? integer
---@return TrueType_Font
function TrueType_Font:new(path, size, style_or_red, green, blue) end

--- Closes the open font and opens `path` (used as given) at `size` points; with three arguments
--- the style is set (as `setStyle`), with five the text colour (each cut to 8 bits; black at
--- first). A nil path returns false and keeps the open font. Returns whether a font is open.
--- `size` must be a number and a path that is not nil a string. A font that does not open is
--- warned of on standard error, once per path and reason, with the path relative to the game
--- directory when it lies there: `quelmarind: warning: cannot open the font fonts/title.ttf: No
--- such file or directory` (or SDL_ttf's reason, such as "Couldn't load font file", or a size
--- outside 1 to 10000 points).
---@param path string|nil
---@param size integer
---@param style_or_red? integer
---@param green? integer
---@param blue? integer
---@return boolean
function TrueType_Font:load(path, size, style_or_red, green, blue) end

--- Closes the font; text then draws nothing until the next `load`.
function TrueType_Font:close() end

--- The style of the open font: 0 normal, 1 bold, 2 italic, 4 underline, or their sum. Must be a
--- number.
---@param style integer
function TrueType_Font:setStyle(style) end

--- A music stream (one plays at a time), loaded with SDL_mixer (Ogg Vorbis, WAV, ...).
---
--- ```lua
--- S_Mix_OpenAudio(22050, 2, 1024)
--- local music = Music()
--- if music:load("sound/theme.ogg") then music:play() end
--- -- later
--- music:stop(1000)     -- fades out over a second
--- ```
---@class Music
---@overload fun(): Music
Music = {}

--- Nothing loaded. Arguments are ignored.
---@return Music
function Music:new() end

--- Stops and frees the loaded music, then loads the file; true when it loaded. Nil (or no
--- argument) returns nothing and changes nothing; another non-string raises the argument error.
--- A WAV or AIFF file whose header is damaged does not load: `load` returns false, as for a
--- missing file. The header is checked as for `Sound:load`; music has no size limit.
---@param name string
---@return boolean
function Music:load(name) end

--- Plays the music `loops` times (default 9999; -1 forever). A second argument must be a number
--- and changes nothing. Non-numbers raise `(bad argument)`.
---@param loops? integer
---@param unused? integer
function Music:play(loops, unused) end

--- Fades the music out over `ms` milliseconds (default 500; read only when exactly one argument
--- is given; 0 or less stops at once). A non-number raises `(bad argument)`.
---@param ms? integer
function Music:stop(ms) end

--- Pauses the music.
function Music:pause() end

--- Resumes paused music.
function Music:resume() end

--- Stops the music and frees it.
function Music:free() end

--- A sound effect, played on the first free mixer channel.
---
--- ```lua
--- local click = Sound()
--- click:load("sound/click.wav")
--- click:play()        -- once
--- click:play(2)       -- three times
--- ```
---@class Sound
---@overload fun(): Sound
Sound = {}

--- Nothing loaded. Arguments are ignored.
---@return Sound
function Sound:new() end

--- Frees the loaded sample and loads the file; true when it loaded. Nil (or no argument)
--- returns nothing and changes nothing; another non-string raises the argument error.
---
--- `load` returns false, as for a missing file, for a file larger than 16 MiB and for a WAV, AIFF
--- or VOC file whose header is damaged: the header is checked before the mixer reads the file. It
--- must describe PCM samples of 8 or 16 bits, mono or stereo, at a sample rate within a factor of
--- 16 of the mixer's (for `S_Mix_OpenAudio(22050, ...)`: 1379 to 352800 Hz), and every chunk or
--- block up to the samples, and the samples themselves, must lie within the file (a file cut short
--- does not load). Ogg Vorbis files are left to their decoder.
---@param name string
---@return boolean
function Sound:load(name) end

--- Plays the sample on the first free channel, `loops` further times after the first (default 0,
--- -1 forever). A non-number raises `(bad argument)`.
---@param loops? integer
function Sound:play(loops) end

--- Pauses the channel of the last `play`.
function Sound:pause() end

--- Resumes it.
function Sound:resume() end

--- Fades the channel of the last `play` out over `ms` milliseconds. A non-number raises `(bad
--- argument)`.
---@param ms integer
function Sound:fadeOut(ms) end

--- Frees the sample.
function Sound:free() end

--- The picture widget of the puzzle. The picture pair and its regions are shared by all
--- `FindDiffPic` widgets: the one on which `setPic` read the regions shows the picture plain, the
--- others show it with the differences and mark each found or hinted difference. A tap within 15
--- pixels of a region that is neither found nor hinted marks it found; any other tap is a miss
--- and both pictures tremble for 200 ms.
---@class FindDiffPic : Widget
---@overload fun(): FindDiffPic
FindDiffPic = {}

--- Arguments are ignored.
---@return FindDiffPic
function FindDiffPic:new() end

--- Loads the picture `path`, the difference picture (the path with "_diff" before its
--- extension) and the regions file (the path with ".xml" instead of its extension); the regions
--- are laid out for the widget's current height, so size the widget first. Always returns false;
--- a non-string does nothing.
---
--- Every file must be a regular file of at most 16 MiB: a FIFO, a device or a directory is
--- refused without being read (the call never waits on it). `checkPic` tells whether the puzzle
--- loaded.
---@param path string
---@return boolean
function FindDiffPic:setPic(path) end

--- After a `setPic` (on any `FindDiffPic`: the widgets share the pair) that loaded both pictures
--- and read the regions file: the number of differences in play. Otherwise nil and why, for
--- example "picture img/a.png: not a regular file", "difference picture img/a_diff.png: 10x10,
--- the picture 240x150", "difference file img/a.xml: not well-formed: Error reading end tag." or
--- "no picture loaded". A game checks it before it starts a level, so that it never deals a
--- puzzle that cannot be solved:
---
--- ```lua
--- top:setPic("img/level1.png")
--- local count, why = top:checkPic()
--- if not count or count == 0 then
---     io.stderr:write("skipping level1: " .. (why or "no differences") .. "\n")
--- end
--- ```
---@return integer|nil
---@return string|nil
function FindDiffPic:checkPic() end

--- Loads the game's pictures from the directory: "line.png" (the bottom line) and the markers
--- "target_corner.png", "target_line.png", "target_vline.png", "help_corner.png",
--- "help_line.png", "help_vline.png"; the first that fails stops the sequence. A non-string does
--- nothing.
---@param directory string
function FindDiffPic:setGameImgPath(directory) end

--- Keeps `n` regions chosen at random (by the generator `math.random` uses) and drops the
--- others; -1, a negative `n` or more than there are keeps all. Nothing in debug mode. Must be a
--- number.
---@param n integer
function FindDiffPic:setDiffNumber(n) end

--- Hints the first region that is neither found nor hinted (its marker shows).
function FindDiffPic:help() end

--- Debug mode shows every region as found and makes `setDiffNumber` do nothing.
---@param on boolean
function FindDiffPic:setDebugMode(on) end

--- Accepted for old scripts; nothing depends on it.
---@param widget Widget
function FindDiffPic:setOtherPicControl(widget) end

--- A `SpriteContain` (all its methods and the same constructor forms) with the game's
--- additions.
---@class FindDiffContainer : SpriteContain
---@overload fun(): FindDiffContainer
---@overload fun(manager: SpriteManager, name: string|nil): FindDiffContainer
FindDiffContainer = {}

--- With exactly two arguments, the sprite of that name (a non-string name: none).
---@param manager? SpriteManager
---@param name? string|nil
---@return FindDiffContainer
function FindDiffContainer:new(manager, name) end

--- Places the container at (-5, 0) and, a little over 50 ms later, at (0, -5) (absolute
--- positions); a shake during a shake is ignored.
function FindDiffContainer:shake() end

--- Links a `SpriteProcess` as the time bar (nil, or anything else, unlinks it). `n` must be a
--- number and has no effect. The container does not keep the bar alive.
---@param bar SpriteProcess|nil
---@param n integer
function FindDiffContainer:set_time_process_object(bar, n) end

--- The time span in engine ticks (`GetTickCount()`): while active, the linked bar shows the part
--- of the span still to go, full at `start` and empty from `finish` on. A -1 switches the time
--- bar off; a `start` of 0 prints "m_nTimeProcessStart == 0" and the bar then stays as it is.
--- Both must be numbers.
---
--- ```lua
--- local now = GetTickCount()
--- game:set_time_process_object(timeBar, 0)
--- game:set_time_process(now, now + 60000)
--- game:set_time_process_active(true)
--- ```
---@param start integer
---@param finish integer
function FindDiffContainer:set_time_process(start, finish) end

--- Switches the time bar's updates on or off.
---@param active boolean
function FindDiffContainer:set_time_process_active(active) end

--- Empties the pool and fills it with 1 to `n` (below 1, or a non-number: an empty pool); true,
--- or false (with an empty pool) for more than 16777216 numbers or when memory runs out.
---@param n integer
---@return boolean
function FindDiffContainer:init_random_index(n) end

--- Draws one number of the pool at random (each once), or nil when the pool is empty.
---@return integer|nil
function FindDiffContainer:pop_random_index() end
