/*
 * Makes a starter game in a directory that is missing or empty. It creates the sc, img, xml and
 * conf directories, a Lua game script, a sprite sheet XML, and two PNG pictures drawn here pixel
 * by pixel. create checks the directory with usable, makes the directories, writes the two texts
 * with writeNewFile, then draws and saves the star and the button. It stops at the first step that
 * fails, prints that step, and returns 1, or 0 on success. The sheet's frame rectangles match the
 * pictures' layouts, and the script loads that sheet, so the three change together.
 */
#include "runtime/NewGame.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/Platform.h"
#include "sprites/PngWriter.h"

namespace {

// Each star frame is a 32-pixel square centred on (16, 16); the star's outer radius of 14.5 keeps
// it inside.
constexpr int kStarSize = 32;
constexpr int kStarFrames = 4;
constexpr int kButtonWidth = 112;
constexpr int kButtonHeight = 32;
constexpr int kSamples = 4;  // per pixel and axis: the edges get partial coverage

// The pictures are 32-bit with an alpha mask, so putPixel can address pixels as Uint32 and the
// PNGs keep per-pixel transparency.
SDL_Surface* newPicture(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                0x00FF0000, 0xFF000000);
}

void putPixel(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    // pitch is in bytes; dividing it by 4 gives the row length in Uint32 pixels, which may be
    // wider than the picture.
    auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
    row[x] = SDL_MapRGBA(s->format, r, g, b, a);
}

// Whether (x, y) lies inside the five-pointed star around (cx, cy) turned by angle radians.
bool insideStar(double x, double y, double cx, double cy, double angle) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kOuter = 14.5;
    constexpr double kInner = 6.0;
    const double dx = x - cx;
    const double dy = y - cy;
    const double radius = std::sqrt(dx * dx + dy * dy);
    if (radius > kOuter) {
        return false;
    }
    // Within one of the ten wedges, the edge runs from an outer point to an inner one.
    double a = std::atan2(dy, dx) - angle + kPi / 2;
    const double wedge = kPi / 5;
    // Adding pi/2 puts a point straight up at angle 0, since screen y grows downward. The double
    // fmod folds any angle, negative ones included, into [0, 72 degrees): one point and its two
    // half-edges.
    a = std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * wedge);
    // t mirrors the second half of the wedge onto the first. The inner corner at 36 degrees gives
    // t = 1, and both half-edges are tested against the same line.
    const double t = a <= wedge ? a / wedge : (2 * wedge - a) / wedge;  // 0 at a point
    // The edge between the points, as a straight line in polar form.
    const double px = kOuter, py = 0;
    const double qx = kInner * std::cos(wedge), qy = kInner * std::sin(wedge);
    const double rx = radius * std::cos(t * wedge), ry = radius * std::sin(t * wedge);
    // The sign of the cross product shows on which side of the edge from the outer point P to the
    // inner corner Q the folded point lies. The centre gives a positive value, so >= 0 is inside.
    // Radius 10 on a point's axis gives about 15.9, inside; radius 10 toward an inner corner gives
    // about -34, outside.
    return (qx - px) * (ry - py) - (qy - py) * (rx - px) >= 0;
}

// The star's frames side by side, each turned a further 18 degrees: a loop, since the star
// looks the same after 72.
SDL_Surface* drawStar() {
    SDL_Surface* s = newPicture(kStarSize * kStarFrames, kStarSize);
    if (s == nullptr) {
        return nullptr;
    }
    for (int frame = 0; frame < kStarFrames; ++frame) {
        // pi/10 is 18 degrees, so the four frames are turned 0, 18, 36 and 54 degrees.
        const double angle = frame * 3.14159265358979323846 / 10;
        for (int y = 0; y < kStarSize; ++y) {
            for (int x = 0; x < kStarSize; ++x) {
                int covered = 0;
                // The 4 x 4 samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel. Alpha is
                // the covered share of 16: a pixel half inside, 8 samples, gets 8 * 255 / 16 =
                // 127.
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        covered += insideStar(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples,
                                              16, 16, angle);
                    }
                }
                const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                // Brightness falls by 4 per pixel of distance: 58 beside the centre, about 2 at
                // the tips (14.5 away) and -27 in a corner. So green, 195 + light / 2, and blue,
                // 40 + light, stay within 0..255.
                const int light = 60 - static_cast<int>(std::sqrt(dx * dx + dy * dy) * 4);
                putPixel(s, frame * kStarSize + x, y, 255, static_cast<Uint8>(195 + light / 2),
                         static_cast<Uint8>(40 + light),
                         static_cast<Uint8>(covered * 255 / (kSamples * kSamples)));
            }
        }
    }
    return s;
}

// The button in its states "unpress", "focus" and "press": a rounded box with a border.
SDL_Surface* drawButton() {
    // The three states are stacked downward, 32 rows each: rows 0, 32 and 64 start unpress, focus
    // and press, the rectangles the sprite sheet names.
    SDL_Surface* s = newPicture(kButtonWidth, kButtonHeight * 3);
    if (s == nullptr) {
        return nullptr;
    }
    const Uint8 fills[3][3] = {{52, 101, 164}, {79, 135, 206}, {32, 74, 135}};
    for (int state = 0; state < 3; ++state) {
        for (int y = 0; y < kButtonHeight; ++y) {
            for (int x = 0; x < kButtonWidth; ++x) {
                // Distance outside the box rounded by 6 pixels at its corners.
                const int cx = x < 6 ? 6 - x : x >= kButtonWidth - 6 ? x - (kButtonWidth - 7) : 0;
                const int cy = y < 6 ? 6 - y : y >= kButtonHeight - 6 ? y - (kButtonHeight - 7) : 0;
                const int d2 = cx * cx + cy * cy;
                // Pixels with d2 > 36 lie outside the radius-6 corner circle and are transparent:
                // (0, 0) gives 72 and (1, 1) gives 50, both clear, while (2, 2) gives 32, opaque.
                Uint8 a = d2 > 36 ? 0 : 255;
                // The border is the ring with d2 from 21 to 36 in the corners plus the outermost
                // rows and columns elsewhere: (2, 2) is border, and (3, 3), with d2 18, is fill.
                const bool border =
                    d2 > 20 || x == 0 || y == 0 || x == kButtonWidth - 1 || y == kButtonHeight - 1;
                const Uint8* c = fills[state];
                if (border) {
                    putPixel(s, x, state * kButtonHeight + y, 20, 30, 60, a);
                } else {
                    putPixel(s, x, state * kButtonHeight + y, c[0], c[1], c[2], a);
                }
            }
        }
    }
    return s;
}

bool savePicture(SDL_Surface* picture, const std::string& path) {
    // The surface is handed to SDL_FreeSurface whether or not the save worked, so callers pass
    // ownership of a freshly drawn picture.
    const bool saved = picture != nullptr && PngWriter::save(picture, path);
    SDL_FreeSurface(picture);
    return saved;
}

// Writes a new file; false with errno set when it cannot (an existing file is left alone).
bool writeNewFile(const std::string& path, const char* text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = Platform::writeAll(fd, text, std::strlen(text));
    // The errno from the write is kept across close, so create's message gives the reason the
    // write failed rather than what close left.
    const int saved = errno;
    close(fd);
    errno = saved;
    return written;
}

// Whether dir is missing or an empty directory; otherwise why not in reason.
bool usable(const std::string& dir, std::string& reason) {
    struct stat info;
    // A missing directory is accepted because create's first mkdir makes it; any other stat
    // failure is reported with errno's text.
    if (stat(dir.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        reason = "it exists and is not a directory";
        return false;
    }
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    bool empty = true;
    while (dirent* entry = readdir(handle)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    closedir(handle);
    if (!empty) {
        reason = "it already holds files: choose a new directory";
    }
    return empty;
}

}  // namespace

int NewGame::create(const std::string& dir, std::FILE* out, std::FILE* err) {
    std::string reason;
    if (!usable(dir, reason)) {
        std::fprintf(err, "quelmarind: cannot make a new game in %s: %s\n", dir.c_str(),
                     reason.c_str());
        return 1;
    }
    const char* step = nullptr;
    std::string failed;
    // The empty suffix makes dir itself first. EEXIST is accepted because usable allows an
    // existing empty directory.
    for (const char* sub : {"", "/sc", "/img", "/xml", "/conf"}) {
        const std::string path = dir + sub;
        if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            step = "create the directory";
            failed = path;
            break;
        }
    }
    if (step == nullptr) {
        const struct {
            const char* name;
            const char* text;
        } files[] = {{"/sc/game.sc", gameScript()}, {"/xml/sprites.xml", spriteSheet()}};
        for (const auto& file : files) {
            if (!writeNewFile(dir + file.name, file.text)) {
                step = "write";
                failed = dir + file.name;
                break;
            }
        }
    }
    if (step == nullptr && !savePicture(drawStar(), dir + "/img/star.png")) {
        step = "write";
        failed = dir + "/img/star.png";
    }
    if (step == nullptr && !savePicture(drawButton(), dir + "/img/button.png")) {
        step = "write";
        failed = dir + "/img/button.png";
    }
    if (step != nullptr) {
        std::fprintf(err, "quelmarind: cannot %s %s: %s\n", step, failed.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::fprintf(out,
                 "quelmarind: a new game is in %s\n"
                 "  run it:              quelmarind --dev %s\n"
                 "  edit and see it:     quelmarind --dev --watch %s\n",
                 dir.c_str(), dir.c_str(), dir.c_str());
    return 0;
}

const char* NewGame::spriteSheet() {
    // The frame rectangles repeat drawStar's four 32-pixel frames side by side and drawButton's
    // three states 32 rows apart. A change to either picture's layout means changing these
    // numbers.
    return R"(<?xml version="1.0"?>
<!-- The game's sprites: each names its picture (relative to the game directory) and the
     frames of its actions in it (x, y, w, h in the picture's pixels). See
     docs/formats/sprite-sheet.md. -->
<Game>
  <Sprites>
    <sprite name="star" pic="img/star.png" alpha_channel="1" w="32" h="32">
      <action name="spin" fps="8">
        <frame x="0" y="0" w="32" h="32"/>
        <frame x="32" y="0" w="32" h="32"/>
        <frame x="64" y="0" w="32" h="32"/>
        <frame x="96" y="0" w="32" h="32"/>
      </action>
    </sprite>
    <sprite name="button" pic="img/button.png" alpha_channel="1" w="112" h="32">
      <action name="unpress" fps="1">
        <frame x="0" y="0" w="112" h="32"/>
      </action>
      <action name="focus" fps="1">
        <frame x="0" y="32" w="112" h="32"/>
      </action>
      <action name="press" fps="1">
        <frame x="0" y="64" w="112" h="32"/>
      </action>
    </sprite>
  </Sprites>
</Game>
)";
}

const char* NewGame::gameScript() {
    // The lua delimiter ends the raw string only at )lua", so the script may contain )" freely.
    // The script opens a 240x320 video mode and loads xml/sprites.xml. It uses the sprites star
    // and button, matching the names and paths that create writes.
    return R"lua(-- A new Quelmarind game, made by quelmarind --new. Run it with
--
--     quelmarind --dev THIS_DIRECTORY
--
-- and add --watch while you edit: each time a file of the game changes, the game starts again
-- in the same window. An error shows on the screen with where it happened.
--
-- The game: tap the spinning star as often as you can in 15 seconds; the best score is kept
-- in conf/. The engine's functions and classes: docs/script-api.md. The modules required
-- below (scenes, attached callbacks, timers, tweens): docs/script-api/stdlib.md.
local scene = require("scene")
local events = require("events")
local timer = require("timer")
local transition = require("transition")

local SDL_INIT_VIDEO = 0x20
S_Init(SDL_INIT_VIDEO)
if not S_SetVideoMode(240, 320, 16, 0) then
    error("the 240x320 screen could not be opened", 0)
end
S_WM_SetCaption("New game", "New game")
init_gui()

local sprites = SpriteManager()
sprites:LoadXml("xml/sprites.xml")
local font = TrueType_Font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 16,
                           255, 255, 255)

local SAVE = QMD_Get_Save_Path() .. "best.xml"
local ROUND_SECONDS = 15

-- The best score: conf/best.xml holds <best score="N"/>.
local function readBest()
    local saved = xml.load(SAVE)
    return saved and tonumber(saved.score) or 0
end

local function label(text, y)
    local l = Label()
    l:setTrueTypeFont(font)
    l:setCaption(text)
    l:setCaptionColor(255, 255, 255)
    l:setAlignment(1)
    l:setSize(240, 24)
    l:setPosition(0, y)
    return l
end

local function screen(r, g, b)
    local c = Container()
    c:setSize(240, 320)
    c:setBaseColor(r, g, b)
    c:setOpaque(true)
    return c
end

local best = readBest()
local bestLabel

scene.define("title", {
    create = function()
        local c = screen(24, 32, 64)
        c:add(label("Catch the star", 80))
        bestLabel = label("", 120)
        c:add(bestLabel)
        local play = SpriteButton(sprites, "button")
        play:setCaption("Play")
        play:setTrueTypeFont(font)
        play:setCaptionColor(255, 255, 255, 255, 240, 160, 200, 200, 200)
        play:ShowAction("unpress") -- a sprite draws nothing before its first action
        c:add(play, 64, 200)
        events.on(play, "action", function()
            scene.go("play", {effect = "slide", time = 300})
        end)
        return c
    end,
    enter = function()
        bestLabel:setCaption("Best: " .. best)
    end,
})

local score, left, star, scoreLabel, clock

scene.define("play", {
    create = function()
        local c = screen(16, 48, 40)
        scoreLabel = label("", 8)
        c:add(scoreLabel)
        star = SpriteIcon(sprites, "star")
        star:setSize(sprites:getSpriteSize("star")) -- an icon starts at 0 x 0: no taps
        c:add(star, 104, 144)
        star:ShowAction("spin")
        events.on(star, "press", function()
            score = score + 1
            scoreLabel:setCaption("Score " .. score .. "   Time " .. left)
            transition.to(star, {x = math.random(0, 208), y = math.random(40, 288),
                                 time = 250, easing = "outBack"})
        end)
        return c
    end,
    enter = function()
        score, left = 0, ROUND_SECONDS
        star:setPosition(104, 144)
        scoreLabel:setCaption("Score 0   Time " .. left)
        clock = timer.every(1000, function()
            left = left - 1
            scoreLabel:setCaption("Score " .. score .. "   Time " .. left)
            if left == 0 then
                if score > best then
                    best = score
                    xml._save('<best score="' .. best .. '"/>', SAVE)
                end
                scene.go("title", {effect = "fade", time = 400})
            end
        end, ROUND_SECONDS)
    end,
    leave = function()
        timer.cancel(clock)
        transition.cancelAll(star)
    end,
})

scene.go("title")
)lua";
}
