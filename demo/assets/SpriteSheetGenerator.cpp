/*
 * Draws the game's interface and effect pictures with Canvas, saves them as PNG files under an app
 * directory, and describes them as sprite sheets in XML. writeAll drives the work: each block
 * paints cells side by side with paintStrip, saves the strip with savePicture, which frees the
 * surface, and appends a Sprite to the ui or game Sheet whose actions point at rectangles in that
 * picture. The two effect animations are also split into one PNG per frame by saveFrames, which
 * has to run before savePicture because that call frees the strip. Any failure sets error and
 * returns false at once, and both sheets are written as XML only after every picture has been
 * saved.
 */
#include "SpriteSheetGenerator.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "Canvas.h"
#include "FontGenerator.h"
#include "SceneArt.h"
#include "sprites/PngWriter.h"

namespace {

// Used to turn degrees into radians, as angle * kPi / 180, in every shape below.
constexpr double kPi = 3.14159265358979323846;

// Shared colours; kGlow marks the focus state of buttons, radios and the slider thumb, and is also
// used for the sparkle.
const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kOrange = hex(0xFF9F1C);
const Rgb kTeal = hex(0x2BB3A3);
const Rgb kGlow = hex(0xFFE45C);
const Rgb kPlum = hex(0x4A3868);

using SheetSprite = SpriteSheetGenerator::Sprite;
using SheetAction = SpriteSheetGenerator::Action;
using Frame = SpriteSheetGenerator::Frame;

// Draws one cell of a sprite picture.
using CellPainter = std::function<void(Canvas&, int cell)>;

// One painted picture and the size of one cell in it. Whoever receives a Strip owns the surface,
// and savePicture frees it. saveFrames counts cells as surface->w / cellW, so it expects the cells
// to be laid out side by side.
struct Strip {
    SDL_Surface* surface;
    int cellW;
    int cellH;
};

// Draws cells side by side into one picture.
Strip paintStrip(int cellW, int cellH, int cells, const CellPainter& paint) {
    // A 32-bit surface with the red byte lowest and alpha highest, cellW * cells wide; three
    // 120-wide button cells give 360. It is filled with 0 so any pixel no cell covers stays fully
    // transparent.
    SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, cellW * cells, cellH, 32, 0x000000FF,
                                              0x0000FF00, 0x00FF0000, 0xFF000000);
    SDL_FillRect(strip, nullptr, 0);
    for (int i = 0; i < cells; ++i) {
        Canvas canvas(cellW, cellH);
        paint(canvas, i);
        SDL_Surface* cell = canvas.toSurface();
        // With source alpha turned off, the SDL 1.2 blit copies the cell's alpha channel into the
        // strip instead of blending the cell over the strip's zero alpha, which would lose the
        // cell's transparency.
        SDL_SetAlpha(cell, 0, 255);
        // Only x and y of a destination rectangle are used; cell i lands at x = i * cellW, so cell
        // 2 of a 24-wide strip starts at x 48.
        SDL_Rect at{static_cast<Sint16>(i * cellW), 0, 0, 0};
        SDL_BlitSurface(cell, nullptr, strip, &at);
        // Each cell surface is freed here, while the strip itself goes to the caller.
        SDL_FreeSurface(cell);
    }
    return Strip{strip, cellW, cellH};
}

// A sprite whose actions are single cells of a strip, in the order of names.
SheetSprite stillsSprite(const std::string& name, const std::string& pic, int w, int h,
                         const std::vector<std::string>& actions) {
    // Action i gets one frame at x = i * w, with an fps of 1. For a 120-wide button, "unpress",
    // "focus" and "press" sit at x 0, 120 and 240.
    SheetSprite s{name, pic, w, h, {}};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        s.actions.push_back(SheetAction{actions[i], 1, {Frame{static_cast<int>(i) * w, 0, w, h}}});
    }
    return s;
}

// A sprite with one action whose frames are all cells of a strip.
SheetSprite animatedSprite(const std::string& name, const std::string& pic, int w, int h,
                           const std::string& action, double fps, int frames) {
    // The single action gets frames at x = 0, w, 2w and so on, in cell order.
    SheetSprite s{name, pic, w, h, {SheetAction{action, fps, {}}}};
    for (int i = 0; i < frames; ++i) {
        s.actions[0].frames.push_back(Frame{i * w, 0, w, h});
    }
    return s;
}

// ---- buttons ----

enum ButtonState { kUnpress = 0, kFocus = 1, kPress = 2 };

// Paints layers in order: a glow rim when focused, a drop shadow, a dark rim, the gradient face,
// and a translucent white highlight over the top half. Pressing darkens the face by 0.12 and
// focusing lightens it by 0.12. Pressing also shifts everything except the glow and the shadow
// down 1.5 pixels and weakens the shadow and the highlight, so the button looks pushed in.
void roundButton(Canvas& c, double x, double y, double w, double h, double r, Rgb base, int state) {
    const double dy = state == kPress ? 1.5 : 0;
    if (state == kFocus) {
        c.roundRect(x - 1, y - 1, w + 2, h + 2, r + 1, kGlow, 0.9);
    }
    // The shadow ignores dy, so on press the face moves 1.5 pixels toward it and the gap below
    // closes.
    c.roundRect(x + 1, y + 2.5, w - 2, h - 2.5, r, kBlack, state == kPress ? 0.15 : 0.3);
    const Rgb body = state == kPress   ? darker(base, 0.12)
                     : state == kFocus ? lighter(base, 0.12)
                                       : base;
    // The rim is 2.5 shorter than the button, and the face inside it is inset by 1 and 4.5 shorter
    // still, so the rim shows around the face and is thickest below it.
    c.roundRect(x, y + dy, w, h - 2.5, r, darker(base, 0.45));
    c.gradientPolygon(Canvas::roundRectPoints(x + 1, y + 1 + dy, w - 2, h - 4.5, r - 1),
                      lighter(body, 0.25), darker(body, 0.08), y + dy, y + h - 3 + dy);
    // The highlight spans about the top half of the face. Its radius is clamped to at least 1, so
    // r = 9 gives 7 and a small r cannot go below 1.
    c.roundRect(x + 3, y + 2 + dy, w - 6, (h - 4.5) / 2 - 1, std::max(1.0, r - 2), kWhite,
                state == kPress ? 0.12 : 0.28);
}

// The round version of roundButton: the same glow, shadow, rim, gradient face and highlight, with
// the same state rules.
void circleButton(Canvas& c, double cx, double cy, double r, Rgb base, int state) {
    const double dy = state == kPress ? 1.5 : 0;
    if (state == kFocus) {
        c.circle(cx, cy, r + 1.5, kGlow, 0.9);
    }
    // The shadow sits 2 below the centre and ignores dy, while the face is drawn 1 above the
    // centre, so a strip of shadow shows beneath the face until it is pressed.
    c.circle(cx, cy + 2, r - 0.5, kBlack, state == kPress ? 0.15 : 0.3);
    const Rgb body = state == kPress   ? darker(base, 0.12)
                     : state == kFocus ? lighter(base, 0.12)
                                       : base;
    c.circle(cx, cy - 1 + dy, r, darker(base, 0.45));
    c.gradientPolygon(Canvas::ellipsePoints(cx, cy - 1 + dy, r - 1.2, r - 1.2), lighter(body, 0.25),
                      darker(body, 0.08), cy - r + dy, cy + r + dy);
    // A flattened ellipse in the upper part of the face acts as the shine.
    c.ellipse(cx, cy - r * 0.45 + dy, r * 0.62, r * 0.36, kWhite, state == kPress ? 0.12 : 0.28);
}

// ---- icons ----

using IconShape = std::function<void(Canvas&, double ox, double oy, Rgb, double alpha)>;

// Takes the points by value and returns them shifted. Icons are written in a 24 by 24 box at the
// origin and moved by (ox, oy), which lets the shadow pass reuse the same shape 1.2 pixels lower.
std::vector<Pt> moved(std::vector<Pt> pts, double ox, double oy) {
    for (Pt& p : pts) {
        p.x += ox;
        p.y += oy;
    }
    return pts;
}

// Ten points that alternate between outer and inner radius every 36 degrees, starting at -90,
// which with y pointing down is straight up. Point 0 is the top tip: centre (12, 12.5) with outer
// 10.5 gives (12, 2).
std::vector<Pt> starPoints(double cx, double cy, double outer, double inner) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double t = (-90 + 36.0 * i) * kPi / 180;
        pts.push_back(Pt{cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

// An arc band between two radii, angles in degrees clockwise from the right (y down).
std::vector<Pt> arcBand(double cx, double cy, double inner, double outer, double from, double to) {
    std::vector<Pt> pts;
    // Traces 25 points along the outer radius from `from` to `to`, then 25 points back along the
    // inner radius, so together they close one band polygon.
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const double t = (from + (to - from) * i / n) * kPi / 180;
        pts.push_back(Pt{cx + outer * std::cos(t), cy + outer * std::sin(t)});
    }
    for (int i = n; i >= 0; --i) {
        const double t = (from + (to - from) * i / n) * kPi / 180;
        pts.push_back(Pt{cx + inner * std::cos(t), cy + inner * std::sin(t)});
    }
    return pts;
}

// The order of this list fixes each icon's cell in the icon strip and its name in iconNames, so
// both must read it. Each shape draws in a 24 by 24 cell offset by (x, y) with the given colour
// and alpha, and writeAll calls it twice per cell, once for the shadow and once for the white
// icon.
std::vector<std::pair<std::string, IconShape>> iconShapes() {
    std::vector<std::pair<std::string, IconShape>> icons;
    icons.emplace_back("play", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(moved({{8, 5}, {19.5, 12}, {8, 19}}, x, y), col, a);
    });
    icons.emplace_back("pause", [](Canvas& c, double x, double y, Rgb col, double a) {
        // Both bars are passed in one contours call, so they are filled together with the given
        // colour and alpha.
        c.contours({Canvas::roundRectPoints(6 + x, 5 + y, 4.5, 14, 1),
                    Canvas::roundRectPoints(13.5 + x, 5 + y, 4.5, 14, 1)},
                   col, a);
    });
    icons.emplace_back("hint", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.contours({Canvas::ellipsePoints(12 + x, 10 + y, 6.5, 6.5),
                    moved({{9, 14}, {15, 14}, {15, 17.5}, {9, 17.5}}, x, y)},
                   col, a);
        c.roundRect(9.5 + x, 18.5 + y, 5, 2.5, 1, col, a);
    });
    icons.emplace_back("sound_on", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(moved({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}, x, y), col, a);
        // Two stroked curves of width 2 through a middle control point; the second is wider and
        // further right, giving two sound waves.
        c.curve({15 + x, 8.5 + y}, {18.5 + x, 12 + y}, {15 + x, 15.5 + y}, 2, col, a);
        c.curve({17.5 + x, 5 + y}, {23.5 + x, 12 + y}, {17.5 + x, 19 + y}, 2, col, a);
    });
    icons.emplace_back("sound_off", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(moved({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}, x, y), col, a);
        c.line(15 + x, 9 + y, 21 + x, 15 + y, 2.2, col, a);
        c.line(21 + x, 9 + y, 15 + x, 15 + y, 2.2, col, a);
    });
    icons.emplace_back("music", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.contours({Canvas::ellipsePoints(7.5 + x, 18 + y, 3.5, 2.7),
                    Canvas::ellipsePoints(17 + x, 16 + y, 3.5, 2.7),
                    moved({{9.5, 18}, {11, 18}, {11, 7}, {9.5, 7}}, x, y),
                    moved({{19, 16}, {20.5, 16}, {20.5, 5}, {19, 5}}, x, y),
                    moved({{9.5, 5}, {20.5, 2.5}, {20.5, 6.5}, {9.5, 9}}, x, y)},
                   col, a);
    });
    icons.emplace_back("home", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(moved({{2.5, 12}, {12, 3.5}, {21.5, 12}, {19, 12}, {12, 6.5}, {5, 12}}, x, y),
                  col, a);
        c.contours({moved({{6, 11}, {12, 6}, {18, 11}, {18, 20}, {6, 20}}, x, y),
                    moved({{10, 14}, {14, 14}, {14, 20}, {10, 20}}, x, y)},
                   col, a);
    });
    icons.emplace_back("retry", [](Canvas& c, double x, double y, Rgb col, double a) {
        // The band runs from -30 to 250 degrees, leaving an 80-degree gap across the top. The
        // arrowhead triangle sits at the upper right, at the end of that gap.
        c.polygon(arcBand(12 + x, 12.5 + y, 5, 8, -30, 250), col, a);
        c.polygon(moved({{14, 2}, {21.5, 4.5}, {16, 10}}, x, y), col, a);
    });
    icons.emplace_back("next", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(
            moved({{4, 10}, {12, 10}, {12, 5}, {20.5, 12}, {12, 19}, {12, 14}, {4, 14}}, x, y), col,
            a);
    });
    icons.emplace_back("back", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polygon(
            moved({{20, 10}, {12, 10}, {12, 5}, {3.5, 12}, {12, 19}, {12, 14}, {20, 14}}, x, y),
            col, a);
    });
    icons.emplace_back("settings", [](Canvas& c, double x, double y, Rgb col, double a) {
        std::vector<Pt> gear;
        // Eight teeth, one every 45 degrees. Each tooth adds four points at angle offsets -17,
        // -11, 11 and 17 with radii 7, 9.5, 9.5 and 7, so the outline climbs from root to tip and
        // back down. The 3.2-radius circle is passed as a second contour.
        for (int i = 0; i < 8; ++i) {
            const double t = i * 45.0;
            const double steps[4][2] = {{-17, 7}, {-11, 9.5}, {11, 9.5}, {17, 7}};
            for (const auto& s : steps) {
                const double u = (t + s[0]) * kPi / 180;
                gear.push_back(Pt{12 + x + s[1] * std::cos(u), 12 + y + s[1] * std::sin(u)});
            }
        }
        c.contours({gear, Canvas::ellipsePoints(12 + x, 12 + y, 3.2, 3.2)}, col, a);
    });
    icons.emplace_back("star", [](Canvas& c, double x, double y, Rgb, double a) {
        // Always gold: the shadow pass only darkens.
        if (a < 1) {
            // The colour is ignored here: any call with alpha below 1, which is the 0.35 shadow
            // pass in writeAll, draws a black star silhouette at that alpha.
            c.polygon(starPoints(12 + x, 12.5 + y, 10.5, 4.6), kBlack, a);
            return;
        }
        // The full-alpha pass uses fixed colours: an outer star, a smaller star inside it, and a
        // translucent facet on the upper centre.
        c.polygon(starPoints(12 + x, 12.5 + y, 10.5, 4.6), hex(0xD9822B));
        c.polygon(starPoints(12 + x, 12.5 + y, 8.8, 3.9), hex(0xFFD54A));
        c.polygon(moved({{12, 5}, {14, 10}, {12, 12}}, x, y), hex(0xFFF1A8), 0.8);
    });
    icons.emplace_back("star_empty", [](Canvas& c, double x, double y, Rgb col, double a) {
        // Two nested star outlines: the outer one matches the gold star's size and the inner one
        // has radii 7 and 3.
        c.contours({starPoints(12 + x, 12.5 + y, 10.5, 4.6), starPoints(12 + x, 12.5 + y, 7, 3)},
                   col, a);
    });
    icons.emplace_back("close", [](Canvas& c, double x, double y, Rgb col, double a) {
        // Two crossing strokes of width 3.6 from corner to corner of the 6–18 square.
        c.polyline({{6 + x, 6 + y}, {18 + x, 18 + y}}, 3.6, col, a);
        c.polyline({{18 + x, 6 + y}, {6 + x, 18 + y}}, 3.6, col, a);
    });
    icons.emplace_back("clock", [](Canvas& c, double x, double y, Rgb col, double a) {
        // Two circles of radius 9.5 and 7.3 and the hands shape, all passed as contours of one
        // fill.
        c.contours({Canvas::ellipsePoints(12 + x, 12 + y, 9.5, 9.5),
                    Canvas::ellipsePoints(12 + x, 12 + y, 7.3, 7.3),
                    moved({{11, 6}, {13, 6}, {13, 11}, {17, 11}, {17, 13}, {11, 13}}, x, y)},
                   col, a);
    });
    icons.emplace_back("check", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.polyline({{4.5 + x, 12.5 + y}, {9.5 + x, 17.5 + y}, {19.5 + x, 6 + y}}, 3.6, col, a);
    });
    icons.emplace_back("lock", [](Canvas& c, double x, double y, Rgb col, double a) {
        // With y pointing down, 180 to 360 degrees is the upper half, so this band is the arched
        // shackle above the 14 by 10 body below it.
        c.polygon(arcBand(12 + x, 10 + y, 3.5, 5.8, 180, 360), col, a);
        c.contours({moved({{6.2, 10}, {8.5, 10}, {8.5, 12}, {6.2, 12}}, x, y),
                    moved({{15.5, 10}, {17.8, 10}, {17.8, 12}, {15.5, 12}}, x, y)},
                   col, a);
        c.contours({Canvas::roundRectPoints(5 + x, 11 + y, 14, 10, 2),
                    Canvas::ellipsePoints(12 + x, 15.5 + y, 1.6, 1.6)},
                   col, a);
    });
    icons.emplace_back("menu", [](Canvas& c, double x, double y, Rgb col, double a) {
        c.contours({Canvas::roundRectPoints(4 + x, 5 + y, 16, 3, 1.5),
                    Canvas::roundRectPoints(4 + x, 10.5 + y, 16, 3, 1.5),
                    Canvas::roundRectPoints(4 + x, 16 + y, 16, 3, 1.5)},
                   col, a);
    });
    return icons;
}

// ---- effects ----

// A four-pointed twinkle.
void twinkle(Canvas& c, double cx, double cy, double r, Rgb col, double a) {
    // Eight points: the tips lie at distance r on the four axes, and the waist points lie at 0.22
    // r on each diagonal axis. With r = 10 the waist points are 2.2 off the centre each way.
    c.polygon({{cx, cy - r},
               {cx + r * 0.22, cy - r * 0.22},
               {cx + r, cy},
               {cx + r * 0.22, cy + r * 0.22},
               {cx, cy + r},
               {cx - r * 0.22, cy + r * 0.22},
               {cx - r, cy},
               {cx - r * 0.22, cy - r * 0.22}},
              col, a);
}

// t runs from 0 to 1 as i / (frames - 1), so frames must be at least 2. fade = 1 - t reaches 0 on
// the last frame, which returns early and leaves that cell empty.
void sparkleFrame(Canvas& c, int i, int frames) {
    const double t = static_cast<double>(i) / (frames - 1);
    const double fade = 1 - t;
    if (fade <= 0) {
        return;
    }
    const double cx = 24;
    const double cy = 24;
    // A glow ring grows from radii 4–6 to 19–22 while it fades; centred at 24, it still fits
    // inside the 48-pixel cell.
    c.ring(cx, cy, 4 + 15 * t, 6 + 16 * t, kGlow, 0.8 * fade);
    // A white flash shows only in the first three frames, with radius 9, 6.5 and 4 and alpha 0.8,
    // 0.6 and 0.4.
    if (i < 3) {
        c.circle(cx, cy, 9 - i * 2.5, kWhite, 0.8 - i * 0.2);
    }
    for (int k = 0; k < 6; ++k) {
        // Six twinkles 60 degrees apart turn 12 degrees per frame. Their distance 6 + 15 * sqrt(t)
        // grows fastest early on: with 8 frames, frame 4 has t = 4/7, so d is about 17.3. Their
        // size shrinks from 7.5 toward 2.5, and the colours alternate between white and glow.
        const double angle = (k * 60 + i * 12) * kPi / 180;
        const double d = 6 + 15 * std::sqrt(t);
        const double size = 2.5 + 5 * fade;
        twinkle(c, cx + d * std::cos(angle), cy + d * std::sin(angle), size, k % 2 ? kWhite : kGlow,
                fade);
    }
    // The centre twinkle shrinks from 12 toward 2 as it fades.
    twinkle(c, cx, cy, 10 * fade + 2, kWhite, fade);
}

// Uses the same t and fade timing as sparkleFrame. The scale s grows from 0.7 to 1.1 over the
// first 40% of the animation, since t * 2.5 reaches 1 at t = 0.4, and then stays there. With 6
// frames, frame 1 has t = 0.2, s = 0.9 and r = 9, so the arms run from 7 to 25 in the 32-pixel
// cell.
void missFrame(Canvas& c, int i, int frames) {
    const double t = static_cast<double>(i) / (frames - 1);
    const double fade = 1 - t;
    if (fade <= 0) {
        return;
    }
    const double s = 0.7 + 0.4 * std::min(1.0, t * 2.5);
    const double r = 10 * s;
    // Each diagonal is stroked twice, first wide at 7 in the dark colour and then at 4.4 in the
    // bright one, so the cross gets a dark outline.
    c.polyline({{16 - r, 16 - r}, {16 + r, 16 + r}}, 7, hex(0x7A1010), fade);
    c.polyline({{16 + r, 16 - r}, {16 - r, 16 + r}}, 7, hex(0x7A1010), fade);
    c.polyline({{16 - r, 16 - r}, {16 + r, 16 + r}}, 4.4, hex(0xFF4D4D), fade);
    c.polyline({{16 + r, 16 - r}, {16 - r, 16 + r}}, 4.4, hex(0xFF4D4D), fade);
}

// ---- backgrounds ----

void menuBackground(Canvas& c) {
    // A full 240 by 320 sky gradient, then 12 rays, each 15 degrees wide and spaced 30 degrees
    // apart, fanning from (120, 70). They are 400 long so they run past every edge, and their 0.08
    // alpha keeps them faint.
    c.verticalGradient(0, 0, 240, 320, hex(0x5DB8F0), hex(0xCDEEFF));
    for (int i = 0; i < 12; ++i) {
        const double a0 = (i * 30) * kPi / 180;
        const double a1 = (i * 30 + 15) * kPi / 180;
        c.polygon({{120, 70},
                   {120 + 400 * std::cos(a0), 70 + 400 * std::sin(a0)},
                   {120 + 400 * std::cos(a1), 70 + 400 * std::sin(a1)}},
                  kWhite, 0.08);
    }
    SceneArt::draw(c, SceneItem{nullptr, Thing::Cloud, 40, 150, 1.1, kWhite, kWhite});
    SceneArt::draw(c, SceneItem{nullptr, Thing::Cloud, 200, 180, 0.9, kWhite, kWhite});
    std::vector<Pt> hill;
    std::vector<Pt> front;
    // Each hill edge has 41 points from x 0 to 240 in steps of 6 along a sine curve. The two
    // points added at y 321, just below the bottom edge, close each polygon so it fills down to
    // the bottom.
    for (int i = 0; i <= 40; ++i) {
        const double x = i * 6.0;
        hill.push_back(Pt{x, 250 - 14 * std::sin(x / 40 + 0.6)});
        front.push_back(Pt{x, 272 - 9 * std::sin(x / 28 + 2.2)});
    }
    hill.push_back(Pt{240, 321});
    hill.push_back(Pt{0, 321});
    front.push_back(Pt{240, 321});
    front.push_back(Pt{0, 321});
    c.polygon(hill, hex(0x8ACB6B));
    c.polygon(front, hex(0x5FAF45));
    SceneArt::draw(c,
                   SceneItem{nullptr, Thing::Tree, 30, 268, 1.2, hex(0x4CA64A), hex(0xE53935), 1});
    SceneArt::draw(c,
                   SceneItem{nullptr, Thing::House, 196, 262, 0.9, hex(0xF5E6C8), hex(0xD9534F)});
    // Ten flowers 24 pixels apart. The petal colour cycles through the five entries, and the y
    // position steps 0, 7, 14 with i % 3 so the row is uneven.
    const unsigned petals[] = {0xF06292, 0xFFEB3B, 0xAB47BC, 0xFF7043, 0x42A5F5};
    for (int i = 0; i < 10; ++i) {
        SceneArt::draw(c, SceneItem{nullptr, Thing::Flower, 12.0 + i * 24, 300.0 + (i % 3) * 7, 1.1,
                                    hex(petals[i % 5]), hex(0xFFF59D)});
    }
}

void gameBackground(Canvas& c) {
    // A dark gradient and 40 faint diagonal stripes, 8 wide every 16 pixels, each slanting 320 to
    // the right by the bottom. Starting at i = -16 puts the first stripe at x = -256, so slanted
    // stripes still reach the left edge. writeAll gives this a 240 by 25 canvas.
    c.verticalGradient(0, 0, 240, 320, hex(0x3B2A5C), hex(0x1E1636));
    for (int i = -16; i < 24; ++i) {
        const double x = i * 16.0;
        c.polygon({{x, 0}, {x + 8, 0}, {x + 8 + 320, 320}, {x + 320, 320}}, kWhite, 0.03);
    }
}

// ---- writing ----

bool savePicture(const Strip& strip, const std::string& appDir, const std::string& pic,
                 std::string& error) {
    // The surface is freed whether or not the save worked, so the Strip must not be used after
    // this call.
    const bool ok = PngWriter::save(strip.surface, appDir + "/" + pic);
    SDL_FreeSurface(strip.surface);
    if (!ok) {
        error = "cannot write " + appDir + "/" + pic;
    }
    return ok;
}

// Default stream formatting gives the short form with up to six significant digits, such as "16"
// for 16.0 rather than "16.000000". It is used for fps in both the XML and the frame-rate files.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Writes each cell of an animation strip as the frame picture an artist would deliver,
// art/frames/<sprite>/<action>_<n>.png (n from 1), with <action>.txt giving the frame rate:
// the input of "qmd-pack sheet". The game itself does not read them.
bool saveFrames(const Strip& strip, const std::string& appDir, const std::string& sprite,
                const std::string& action, double fps, std::string& error) {
    // mkdir creates one level at a time, so each level is made in order from the top. An existing
    // directory (EEXIST) counts as success, so the function can run again over earlier output.
    const std::string dir = appDir + "/art/frames/" + sprite;
    for (const std::string& d : {appDir + "/art", appDir + "/art/frames", dir}) {
        if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot make " + d;
            return false;
        }
    }
    // The sparkle strip is 384 wide with 48-pixel cells, which gives 8 cells.
    const int cells = strip.surface->w / strip.cellW;
    for (int i = 0; i < cells; ++i) {
        SDL_Surface* cell = SDL_CreateRGBSurface(SDL_SWSURFACE, strip.cellW, strip.cellH, 32,
                                                 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
        // Turns off blending on the strip so each blit copies the cell's RGBA, alpha included,
        // into the new transparent surface.
        SDL_SetAlpha(strip.surface, 0, 255);
        // The source rectangle selects cell i: x = i * cellW, at full cell size.
        SDL_Rect from{static_cast<Sint16>(i * strip.cellW), 0, static_cast<Uint16>(strip.cellW),
                      static_cast<Uint16>(strip.cellH)};
        SDL_BlitSurface(strip.surface, &from, cell, nullptr);
        // Files are numbered from 1, so the sparkle gives found_1.png up to found_8.png.
        const std::string file = dir + "/" + action + "_" + std::to_string(i + 1) + ".png";
        const bool ok = PngWriter::save(cell, file);
        SDL_FreeSurface(cell);
        if (!ok) {
            error = "cannot write " + file;
            return false;
        }
    }
    std::ofstream settings(dir + "/" + action + ".txt", std::ios::binary | std::ios::trunc);
    settings << "fps " << number(fps) << "\n";
    // The stream is checked after writing, so a failure to open the file and a failure to write it
    // both land here.
    if (!settings) {
        error = "cannot write " + dir + "/" + action + ".txt";
        return false;
    }
    return true;
}

}  // namespace

// Built from iconShapes on the first call and kept for later calls. Because it follows the same
// order as the icon strip, name i names the cell at x = 24 * i.
const std::vector<std::string>& SpriteSheetGenerator::iconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& icon : iconShapes()) {
            out.push_back(icon.first);
        }
        return out;
    }();
    return names;
}

// Writes one sprite element per Sprite and adds alpha_channel="1" unless the sprite is opaque.
// Inside each sprite it writes one action element per Action with its fps and one frame element
// per rectangle. For example, a button gives three actions, each holding a single frame.
std::string SpriteSheetGenerator::sheetXml(const Sheet& sheet) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Game>\n  <Sprites>\n";
    for (const Sprite& s : sheet.sprites) {
        xml << "    <sprite name=\"" << s.name << "\" pic=\"" << s.pic << "\""
            << (s.opaque ? "" : " alpha_channel=\"1\"") << " w=\"" << s.w << "\" h=\"" << s.h
            << "\">\n";
        for (const Action& a : s.actions) {
            xml << "      <action name=\"" << a.name << "\" fps=\"" << number(a.fps) << "\">\n";
            for (const Frame& f : a.frames) {
                xml << "        <frame x=\"" << f.x << "\" y=\"" << f.y << "\" w=\"" << f.w
                    << "\" h=\"" << f.h << "\"/>\n";
            }
            xml << "      </action>\n";
        }
        xml << "    </sprite>\n";
    }
    xml << "  </Sprites>\n</Game>\n";
    return xml.str();
}

bool SpriteSheetGenerator::writeAll(const std::string& appDir, std::vector<Sheet>& sheets,
                                    std::string& error) {
    // sheets is filled only at the end, so after any early failure it is left empty.
    sheets.clear();
    // File paths are relative to appDir. The ui sheet gets the controls; the game sheet gets the
    // backgrounds, the digits and the effects.
    Sheet ui{"xml/ui.xml", {}};
    Sheet game{"xml/game.xml", {}};
    // The list order matches kUnpress, kFocus and kPress, which are the cell indexes passed as
    // state below.
    const std::vector<std::string> buttonStates{"unpress", "focus", "press"};

    struct ButtonKind {
        const char* name;
        int w;
        int h;
        Rgb base;
        bool round;
    };
    const ButtonKind buttons[] = {
        {"button", 120, 36, kOrange, false},
        {"button_small", 80, 28, kTeal, false},
        {"button_round", 40, 40, kOrange, true},
    };
    for (const ButtonKind& b : buttons) {
        const std::string pic = std::string("img/ui/") + b.name + ".png";
        // The cell index is the button state, so cell 0 is unpressed, cell 1 focused and cell 2
        // pressed, matching buttonStates. A round button has radius w/2 - 2.5, which is 17.5 for
        // the 40-wide one.
        Strip strip = paintStrip(b.w, b.h, 3, [&](Canvas& c, int state) {
            if (b.round) {
                circleButton(c, b.w / 2.0, b.h / 2.0, b.w / 2.0 - 2.5, b.base, state);
            } else {
                // The 1.5 inset leaves room for the focus glow, which roundButton draws 1 pixel
                // outside the button.
                roundButton(c, 1.5, 1.5, b.w - 3, b.h - 3, 9, b.base, state);
            }
        });
        if (!savePicture(strip, appDir, pic, error)) {
            return false;
        }
        ui.sprites.push_back(stillsSprite(b.name, pic, b.w, b.h, buttonStates));
    }

    // Icons: white shapes with a soft shadow (the star is gold).
    const auto icons = iconShapes();
    {
        // Each icon is drawn twice into its cell: first in black at 0.35 alpha, 1.2 pixels lower,
        // as the shadow, then in white at full alpha on top.
        Strip strip = paintStrip(24, 24, static_cast<int>(icons.size()), [&](Canvas& c, int i) {
            icons[i].second(c, 0, 1.2, kBlack, 0.35);
            icons[i].second(c, 0, 0, kWhite, 1.0);
        });
        if (!savePicture(strip, appDir, "img/ui/icons.png", error)) {
            return false;
        }
        // Action names come from iconNames, which follows the same order as the cells.
        ui.sprites.push_back(stillsSprite("icons", "img/ui/icons.png", 24, 24, iconNames()));
    }

    // Radio button: unchecked, checked, focus (checked with a glow); the focus overlay.
    {
        auto radio = [](Canvas& c, bool checked, bool glow) {
            if (glow) {
                c.circle(12, 12, 11.8, kGlow, 0.9);
            }
            c.circle(12, 13, 9.5, kBlack, 0.25);
            c.circle(12, 12, 9.5, hex(0x6E6288));
            c.gradientPolygon(Canvas::ellipsePoints(12, 12, 8.2, 8.2), hex(0xE6E2EE), kWhite, 4,
                              20);
            if (checked) {
                c.circle(12, 12, 5.2, darker(kOrange, 0.35));
                c.gradientPolygon(Canvas::ellipsePoints(12, 12, 4.4, 4.4), lighter(kOrange, 0.3),
                                  kOrange, 7, 17);
                c.circle(10.8, 10.6, 1.4, kWhite, 0.7);
            }
        };
        // Cell 0 is unchecked, cell 1 checked, and cell 2 checked with the glow.
        Strip strip = paintStrip(24, 24, 3, [&](Canvas& c, int i) { radio(c, i >= 1, i == 2); });
        if (!savePicture(strip, appDir, "img/ui/radio.png", error)) {
            return false;
        }
        ui.sprites.push_back(
            stillsSprite("radio", "img/ui/radio.png", 24, 24, {"unchecked", "checked", "focus"}));
        // A separate overlay that is only the glow ring, whose outer radius 11.8 matches the glow
        // in the focus cell.
        Strip ring =
            paintStrip(24, 24, 1, [](Canvas& c, int) { c.ring(12, 12, 9.6, 11.8, kGlow); });
        if (!savePicture(ring, appDir, "img/ui/radio_focus.png", error)) {
            return false;
        }
        ui.sprites.push_back(
            stillsSprite("radio_focus", "img/ui/radio_focus.png", 24, 24, {"focus"}));
    }

    // Toggle switch: unchecked (grey, knob left), checked (green, knob right).
    {
        // Cell 0 is the unchecked look with its knob at x 11; cell 1 is the checked look with its
        // knob at x 29.
        Strip strip = paintStrip(40, 22, 2, [](Canvas& c, int i) {
            const Rgb track = i ? hex(0x4CC35A) : hex(0xA9A3B8);
            c.roundRect(1, 3, 38, 18, 9, kBlack, 0.2);
            c.roundRect(1, 2, 38, 18, 9, darker(track, 0.35));
            c.gradientPolygon(Canvas::roundRectPoints(2, 3, 36, 16, 8), darker(track, 0.1),
                              lighter(track, 0.15), 3, 19);
            const double kx = i ? 29 : 11;
            c.circle(kx, 12, 8, kBlack, 0.25);
            c.circle(kx, 11, 7.8, hex(0x8E86A0));
            c.gradientPolygon(Canvas::ellipsePoints(kx, 11, 6.8, 6.8), kWhite, hex(0xE4E0EC), 4,
                              18);
        });
        if (!savePicture(strip, appDir, "img/ui/toggle.png", error)) {
            return false;
        }
        ui.sprites.push_back(
            stillsSprite("toggle", "img/ui/toggle.png", 40, 22, {"unchecked", "checked"}));
    }

    // Slider: the bar and the thumb.
    {
        Strip bar = paintStrip(160, 16, 1, [](Canvas& c, int) {
            c.roundRect(2, 4, 156, 9, 4.5, kWhite, 0.35);
            c.roundRect(2, 3, 156, 9, 4.5, hex(0x3B2F52));
            c.gradientPolygon(Canvas::roundRectPoints(3, 4, 154, 7, 3.5), hex(0x2A2140),
                              hex(0x5B4B78), 4, 11);
            // Eleven tick marks 14.4 apart, centred from x 8 to x 152 along the track.
            for (int i = 0; i <= 10; ++i) {
                c.rect(8 + i * 14.4 - 0.5, 6.5, 1, 2, kWhite, 0.35);
            }
        });
        if (!savePicture(bar, appDir, "img/ui/slider_bar.png", error)) {
            return false;
        }
        ui.sprites.push_back(stillsSprite("slider_bar", "img/ui/slider_bar.png", 160, 16, {"pic"}));
        // The thumb reuses roundButton's three states and adds two grip lines to each cell.
        Strip thumb = paintStrip(20, 24, 3, [](Canvas& c, int state) {
            roundButton(c, 2, 1.5, 16, 21, 6, kOrange, state);
            c.rect(8, 7, 1, 8, darker(kOrange, 0.4), 0.6);
            c.rect(11, 7, 1, 8, darker(kOrange, 0.4), 0.6);
        });
        if (!savePicture(thumb, appDir, "img/ui/slider_thumb.png", error)) {
            return false;
        }
        ui.sprites.push_back(stillsSprite("slider_thumb", "img/ui/slider_thumb.png", 20, 24,
                                          {"unpress", "focus", "press"}));
    }

    // Progress and time bars: an empty track and the fill drawn over it.
    struct BarKind {
        const char* name;
        int w;
        int h;
        Rgb from;
        Rgb to;
    };
    const BarKind bars[] = {
        {"progress", 200, 14, hex(0x9BE564), hex(0x3FAE49)},
        {"timebar", 236, 8, hex(0xFFE066), hex(0xFF8C1A)},
    };
    for (const BarKind& b : bars) {
        // A radius of half the height makes fully round ends: 7 for the progress bar and 4 for the
        // time bar.
        const double r = b.h / 2.0;
        Strip back = paintStrip(b.w, b.h, 1, [&](Canvas& c, int) {
            c.roundRect(0, 0, b.w, b.h, r, hex(0x2A2140));
            c.roundRect(1, 1, b.w - 2, b.h - 2, r - 1, hex(0x45385F));
            c.roundRect(1, 1, b.w - 2, (b.h - 2) / 2.0, r - 1, kBlack, 0.25);
        });
        Strip fill = paintStrip(b.w, b.h, 1, [&](Canvas& c, int) {
            c.gradientPolygon(Canvas::roundRectPoints(1, 1, b.w - 2, b.h - 2, r - 1), b.from, b.to,
                              1, b.h - 1);
            // The highlight radius is r - 2 but at least 1; for the time bar that gives 2.
            c.roundRect(3, 2, b.w - 6, (b.h - 4) / 2.0, std::max(1.0, r - 2), kWhite, 0.35);
        });
        const std::string backPic = std::string("img/ui/") + b.name + "_back.png";
        const std::string fillPic = std::string("img/ui/") + b.name + "_fill.png";
        if (!savePicture(back, appDir, backPic, error) ||
            !savePicture(fill, appDir, fillPic, error)) {
            return false;
        }
        ui.sprites.push_back(
            stillsSprite(std::string(b.name) + "_back", backPic, b.w, b.h, {"pic"}));
        ui.sprites.push_back(
            stillsSprite(std::string(b.name) + "_fill", fillPic, b.w, b.h, {"pic"}));
    }

    // A panel for dialogs: a heading band over a light body. The band covers the top of a
    // window's children area (which starts 16 pixels down), so a heading label fits in it.
    {
        const int pw = 200;
        const int ph = 180;
        Strip panel = paintStrip(pw, ph, 1, [&](Canvas& c, int) {
            c.roundRect(2, 4, pw - 4, ph - 4, 12, kBlack, 0.3);
            c.roundRect(0, 0, pw, ph - 4, 12, kPlum);
            c.gradientPolygon(Canvas::roundRectPoints(3, 3, pw - 6, ph - 10, 10), hex(0xFFF8EA),
                              hex(0xF6E6C8), 3, ph - 7);
            c.roundRect(3, 3, pw - 6, 40, 10, hex(0xFFD27A), 0.6);
        });
        if (!savePicture(panel, appDir, "img/ui/panel.png", error)) {
            return false;
        }
        ui.sprites.push_back(stillsSprite("panel", "img/ui/panel.png", pw, ph, {"pic"}));
    }

    // Screen backgrounds. On the playing screen the pictures cover all but the strip above
    // them (25 rows: the container rests 5 rows above the screen), so its background is just
    // that strip and the hidden part is never drawn.
    {
        Strip menu = paintStrip(240, 320, 1, [](Canvas& c, int) { menuBackground(c); });
        Strip play = paintStrip(240, 25, 1, [](Canvas& c, int) { gameBackground(c); });
        if (!savePicture(menu, appDir, "img/ui/bg_menu.png", error) ||
            !savePicture(play, appDir, "img/ui/bg_game.png", error)) {
            return false;
        }
        game.sprites.push_back(stillsSprite("bg_menu", "img/ui/bg_menu.png", 240, 320, {"pic"}));
        game.sprites.push_back(stillsSprite("bg_game", "img/ui/bg_game.png", 240, 25, {"pic"}));
        // The two sprites just pushed are bg_menu at size() - 2 and bg_game at the back. Marking
        // both opaque makes sheetXml leave out alpha_channel for them.
        game.sprites[game.sprites.size() - 2].opaque = true;
        game.sprites.back().opaque = true;
    }

    // Digit strips for score labels: one cell per character and the first one again.
    struct DigitKind {
        const char* name;
        FontGenerator::Style style;
        int cellW;
        int cellH;
    };
    const DigitKind digits[] = {
        {"digits", FontGenerator::bigStyle(), 14, 20},
        {"digits_small", FontGenerator::smallStyle(), 8, 12},
    };
    for (const DigitKind& d : digits) {
        const std::string chars = digitCharacters();
        // One more cell than there are characters; the index wraps with the modulo below, so the
        // last cell repeats character 0.
        const int cells = static_cast<int>(chars.size()) + 1;
        // Unlike paintStrip, this strip is stacked vertically: one cell wide and cellH * cells
        // tall.
        SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, d.cellW, d.cellH * cells, 32,
                                                  0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
        SDL_FillRect(strip, nullptr, 0);
        // Digits are 7 rows high plus the outline; centre that in the cell.
        const int inkHeight = 7 * d.style.scale + (d.style.outline ? 2 : 0);
        for (int i = 0; i < cells; ++i) {
            const std::string ch(1, chars[static_cast<std::size_t>(i) % chars.size()]);
            const int w = FontGenerator::textWidth(ch, d.style);
            // Each character is centred horizontally with integer division and placed at the top
            // of cell i plus the vertical offset.
            FontGenerator::drawText(strip, (d.cellW - w) / 2,
                                    i * d.cellH + (d.cellH - inkHeight) / 2, ch, d.style);
        }
        const std::string pic = std::string("img/ui/") + d.name + ".png";
        // The Strip's cellH is the whole height here, which matches the single "pic" action
        // covering the whole picture.
        if (!savePicture(Strip{strip, d.cellW, d.cellH * cells}, appDir, pic, error)) {
            return false;
        }
        game.sprites.push_back(stillsSprite(d.name, pic, d.cellW, d.cellH * cells, {"pic"}));
    }

    // The "found" sparkle and the "miss" cross; their last frame is empty.
    {
        const int frames = 8;
        Strip sparkle =
            paintStrip(48, 48, frames, [&](Canvas& c, int i) { sparkleFrame(c, i, frames); });
        // saveFrames must come before savePicture, because savePicture frees the sparkle surface.
        if (!saveFrames(sparkle, appDir, "sparkle", "found", 16, error) ||
            !savePicture(sparkle, appDir, "img/ui/sparkle.png", error)) {
            return false;
        }
        game.sprites.push_back(
            animatedSprite("sparkle", "img/ui/sparkle.png", 48, 48, "found", 16, frames));
        const int missFrames = 6;
        Strip miss =
            paintStrip(32, 32, missFrames, [&](Canvas& c, int i) { missFrame(c, i, missFrames); });
        if (!saveFrames(miss, appDir, "miss", "miss", 12, error) ||
            !savePicture(miss, appDir, "img/ui/miss.png", error)) {
            return false;
        }
        game.sprites.push_back(
            animatedSprite("miss", "img/ui/miss.png", 32, 32, "miss", 12, missFrames));
    }

    // The two sheets are added ui first and game second; each is then written to appDir plus its
    // file path, and the stream is checked after writing.
    sheets.push_back(ui);
    sheets.push_back(game);
    for (const Sheet& sheet : sheets) {
        std::ofstream out(appDir + "/" + sheet.file, std::ios::binary | std::ios::trunc);
        out << sheetXml(sheet);
        if (!out) {
            error = "cannot write " + appDir + "/" + sheet.file;
            return false;
        }
    }
    return true;
}
