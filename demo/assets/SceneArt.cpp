/*
 * Paints scene pictures: ten backdrops that cover the canvas, and a catalogue of things drawn
 * around an item's anchor. SceneArt::background dispatches on Backdrop; SceneArt::draw wraps the
 * item in a Pen, which maps item-relative units to canvas coordinates through the anchor, the
 * scale s and a horizontal flip, then dispatches on Thing. Most things colour themselves from the
 * item's c1 and c2, and some change shape by variant. Later shapes overwrite earlier ones, so
 * outlines are usually laid down as larger shapes first and fills on top. Backdrop details come
 * from a Dice with a fixed seed per backdrop, so a backdrop comes out the same on every run.
 */
#include "SceneArt.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kWhite{255, 255, 255};
const Rgb kInk{40, 34, 48};
const Rgb kLeaf = hex(0x3F9A3A);
const Rgb kBark = hex(0x7A5230);

// Outline colour of a fill colour.
Rgb edge(Rgb c) {
    // Shared outline rule: every o-prefixed Pen call and most explicit outlines use this darkened
    // copy of the fill.
    return darker(c, 0.55);
}

// A small deterministic random source for background details.
class Dice {
  public:
    // An all-zero xorshift state stays zero forever, so a zero seed is replaced by 1.
    explicit Dice(std::uint32_t seed) : mState(seed ? seed : 1) {}
    // Xorshift with shifts 13, 17 and 5; the sequence depends only on the seed and on how many
    // numbers were drawn before, so changing the number of draws in a backdrop moves every later
    // detail.
    std::uint32_t next() {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // A number in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * (next() % 10000) / 10000.0; }

  private:
    std::uint32_t mState;
};

// Draws in coordinates relative to an item's anchor, scaled by its size and mirrored when
// it is flipped.
class Pen {
  public:
    Pen(Canvas& canvas, const SceneItem& item)
        : c(canvas), mX(item.x), mY(item.y), mS(item.s), mFlip(item.flip) {}
    Pen(Canvas& canvas, double x, double y, double s, bool flip)
        : c(canvas), mX(x), mY(y), mS(s), mFlip(flip) {}

    // Flipping mirrors offsets about the anchor: anchor 100, scale 2, dx 5 gives 110, or 90 when
    // flipped. Y never flips.
    double X(double dx) const { return mX + (mFlip ? -dx : dx) * mS; }
    double Y(double dy) const { return mY + dy * mS; }
    // Scales lengths such as radii and stroke widths; sign and flip do not apply.
    double S(double d) const { return d * mS; }
    Pt P(double dx, double dy) const { return Pt{X(dx), Y(dy)}; }
    std::vector<Pt> pts(std::initializer_list<Pt> rel) const {
        std::vector<Pt> out;
        for (const Pt& p : rel) {
            out.push_back(P(p.x, p.y));
        }
        return out;
    }

    void circle(double dx, double dy, double r, Rgb col, double a = 1) {
        c.circle(X(dx), Y(dy), S(r), col, a);
    }
    void ocircle(double dx, double dy, double r, Rgb col, double ow = 0.8) {
        c.outlinedCircle(X(dx), Y(dy), S(r), col, edge(col), ow);
    }
    void ellipse(double dx, double dy, double rx, double ry, Rgb col, double a = 1) {
        c.ellipse(X(dx), Y(dy), S(rx), S(ry), col, a);
    }
    void oellipse(double dx, double dy, double rx, double ry, Rgb col, double ow = 0.8) {
        c.outlinedEllipse(X(dx), Y(dy), S(rx), S(ry), col, edge(col), ow);
    }
    void rect(double dx, double dy, double w, double h, Rgb col, double a = 1) {
        // Flipping swaps which edge of the box lies left, so the smaller of the two mapped edges
        // is used: dx -24 and w 48 flipped map to x + 24s and x - 24s, and the rectangle starts at
        // x - 24s.
        c.rect(std::min(X(dx), X(dx + w)), Y(dy), S(w), S(h), col, a);
    }
    void rrect(double dx, double dy, double w, double h, double r, Rgb col, double a = 1) {
        c.roundRect(std::min(X(dx), X(dx + w)), Y(dy), S(w), S(h), S(r), col, a);
    }
    void orrect(double dx, double dy, double w, double h, double r, Rgb col, double ow = 0.8) {
        c.outlinedRoundRect(std::min(X(dx), X(dx + w)), Y(dy), S(w), S(h), S(r), col, edge(col),
                            ow);
    }
    void poly(std::initializer_list<Pt> rel, Rgb col, double a = 1) { c.polygon(pts(rel), col, a); }
    void opoly(std::initializer_list<Pt> rel, Rgb col, double ow = 0.8) {
        c.outlinedPolygon(pts(rel), col, edge(col), ow);
    }
    void line(double x1, double y1, double x2, double y2, double w, Rgb col, double a = 1) {
        c.line(X(x1), Y(y1), X(x2), Y(y2), S(w), col, a);
    }
    void curve(Pt a, Pt ctl, Pt b, double w, Rgb col, double alpha = 1) {
        c.curve(P(a.x, a.y), P(ctl.x, ctl.y), P(b.x, b.y), S(w), col, alpha);
    }

    // Public so shape functions can call Canvas directly with already-mapped points, as star,
    // moon, planet and others do.
    Canvas& c;

  private:
    double mX;
    double mY;
    double mS;
    bool mFlip;
};

// A regular star polygon.
std::vector<Pt> starPoints(double cx, double cy, double outer, double inner, int points,
                           double turn = -90) {
    // Makes 2 × points vertices alternating outer and inner radius, 180 / points degrees apart;
    // with turn -90 the first outer point is straight up, so a five-point star has its tips at
    // -90, -18, 54, 126 and 198 degrees.
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double t = (turn + 180.0 * i / points) * kPi / 180.0;
        pts.push_back(Pt{cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

// ---- things ----

void cloud(Pen& p, const SceneItem& it) {
    // Each blob is {dx, dy, radius}. Three passes over all blobs: a shaded rim 0.9 larger, a mid
    // layer shifted 1.2 down, then the lit top shifted up-left and 1.2 smaller; finishing a pass
    // before the next keeps every blob's rim under every blob's fill.
    const double blobs[][3] = {{-13, 2, 8}, {-3, -3, 11}, {9, -1, 9}, {17, 4, 6}, {3, 4, 8}};
    const Rgb shade = mix(it.c1, hex(0x9DB8D8), 0.45);
    for (const auto& b : blobs) {
        p.circle(b[0], b[1], b[2] + 0.9, shade);
    }
    for (const auto& b : blobs) {
        p.circle(b[0], b[1] + 1.2, b[2], mix(it.c1, shade, 0.5));
    }
    for (const auto& b : blobs) {
        p.circle(b[0] - 0.8, b[1] - 0.6, b[2] - 1.2, it.c1);
    }
}

void sun(Pen& p, const SceneItem& it) {
    // Four faint halo discs from radius 27 down to 16.5, largest first, so the glow thickens
    // toward the centre.
    for (int i = 4; i >= 1; --i) {
        p.circle(0, 0, 13 + i * 3.5, it.c1, 0.08);
    }
    // Twelve ray triangles, one every 30 degrees, with a base at radius 15 spanning ±0.13 radians
    // and a tip at radius 22; the disc of radius 13 drawn next hides their bases.
    for (int i = 0; i < 12; ++i) {
        const double t = i * kPi / 6;
        const double u = t + 0.13;
        const double v = t - 0.13;
        p.poly({{15 * std::cos(v), 15 * std::sin(v)},
                {22 * std::cos(t), 22 * std::sin(t)},
                {15 * std::cos(u), 15 * std::sin(u)}},
               it.c2);
    }
    p.ocircle(0, 0, 13, it.c1, 1.0);
    p.circle(-3, -3, 8, lighter(it.c1, 0.35), 0.7);
}

// The run of points, in order round the outline, for which keep is true (the outline is
// convex and the run is one piece).
template <typename Keep>
std::vector<Pt> arcWhere(const std::vector<Pt>& outline, Keep keep) {
    // Finds the first point that is kept after one that is not and starts the run there; if every
    // point or no point is kept, start stays 0. The run stops at the first rejected point and
    // never takes more than n points, so an empty outline or one with nothing kept gives an empty
    // vector.
    const std::size_t n = outline.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!keep(outline[i]) && keep(outline[(i + 1) % n])) {
            start = (i + 1) % n;
            break;
        }
    }
    std::vector<Pt> out;
    for (std::size_t k = 0; k < n && keep(outline[(start + k) % n]); ++k) {
        out.push_back(outline[(start + k) % n]);
    }
    return out;
}

void moon(Pen& p, const SceneItem& it) {
    p.circle(0, 0, 22, it.c1, 0.07);
    p.circle(0, 0, 16, it.c1, 0.08);
    // The crescent is the moon circle minus a cut circle of radius 10.5 centred 6 right and 3 up;
    // both centres go through the Pen, so a flipped item mirrors the crescent.
    const Pt o = p.P(0, 0);
    const Pt cut = p.P(6, -3);
    const double r = p.S(12);
    const double rc = p.S(10.5);
    auto inside = [](Pt q, Pt c, double radius) {
        return (q.x - c.x) * (q.x - c.x) + (q.y - c.y) * (q.y - c.y) < radius * radius;
    };
    // Outline of the crescent: the moon's rim outside the cut, then the cut's rim inside the moon
    // in reverse order, so the polygon walks back along the inner edge and closes into one shape.
    std::vector<Pt> crescent =
        arcWhere(Canvas::ellipsePoints(o.x, o.y, r, r), [&](Pt q) { return !inside(q, cut, rc); });
    std::vector<Pt> inner = arcWhere(Canvas::ellipsePoints(cut.x, cut.y, rc, rc),
                                     [&](Pt q) { return inside(q, o, r); });
    crescent.insert(crescent.end(), inner.rbegin(), inner.rend());
    p.c.outlinedPolygon(crescent, it.c1, darker(it.c1, 0.15), 0.6);
}

void star(Pen& p, const SceneItem& it) {
    // The larger star in the outline colour first, then a slightly smaller fill, leaves a thin rim
    // round the tips.
    p.c.polygon(starPoints(p.X(0), p.Y(0), p.S(4.6), p.S(2.0), 5), edge(it.c1));
    p.c.polygon(starPoints(p.X(0), p.Y(0), p.S(3.8), p.S(1.6), 5), it.c1);
}

void bird(Pen& p, const SceneItem& it) {
    // Two strokes, each bent by one control point, meet at (0, 1) to form the wings.
    p.curve({-7, -2}, {-3, -4}, {0, 1}, 1.5, it.c1);
    p.curve({0, 1}, {3, -4}, {7, -2}, 1.5, it.c1);
}

void tree(Pen& p, const SceneItem& it) {
    p.opoly({{-3.5, 0}, {3.5, 0}, {2.5, -20}, {-2.5, -20}}, kBark);
    p.line(0, -14, 6, -20, 2, kBark);
    // Each crown blob is {dx, dy, radius}; all outline discs go down before any fill so the blobs
    // merge into one crown.
    const double crown[][3] = {{-9, -25, 10}, {9, -26, 10}, {0, -33, 12}, {0, -22, 10}};
    for (const auto& b : crown) {
        p.circle(b[0], b[1], b[2] + 0.9, edge(it.c1));
    }
    for (const auto& b : crown) {
        p.circle(b[0], b[1], b[2], it.c1);
    }
    p.circle(-4, -36, 5, lighter(it.c1, 0.2));
    p.circle(-11, -28, 3.5, lighter(it.c1, 0.15));
    // Only variant 1 adds the five c2 fruits with a white glint each.
    if (it.variant == 1) {
        const double fruit[][2] = {{-8, -22}, {6, -30}, {9, -20}, {-2, -27}, {-12, -31}};
        for (const auto& f : fruit) {
            p.ocircle(f[0], f[1], 2.4, it.c2, 0.6);
            p.circle(f[0] - 0.7, f[1] - 0.8, 0.8, kWhite, 0.8);
        }
    }
}

void pine(Pen& p, const SceneItem& it) {
    p.opoly({{-3, 0}, {3, 0}, {3, -10}, {-3, -10}}, kBark);
    // Each tier is {base y, half width, height}; the lowest goes first, so upper tiers overlap the
    // ones below. The first spans x ±18 at y -8 with its apex at -28.
    const double tiers[][3] = {{-8, 18, 20}, {-20, 14, 17}, {-31, 10, 14}};
    for (const auto& t : tiers) {
        p.opoly({{-t[1], t[0]}, {t[1], t[0]}, {0, t[0] - t[2]}}, it.c1);
        p.poly({{0, t[0] - t[2]}, {t[1] * 0.35, t[0] - 1}, {0, t[0] - 1}}, lighter(it.c1, 0.12));
        // Variant 1 puts a jagged white snow cap on the upper part of each tier, ending at its
        // apex.
        if (it.variant == 1) {
            p.poly({{-t[1] * 0.45, t[0] - t[2] * 0.45},
                    {t[1] * 0.45, t[0] - t[2] * 0.45},
                    {t[1] * 0.2, t[0] - t[2] * 0.35},
                    {0, t[0] - t[2] * 0.42},
                    {-t[1] * 0.25, t[0] - t[2] * 0.33},
                    {0, t[0] - t[2]}},
                   kWhite);
        }
    }
}

void palm(Pen& p, const SceneItem& it) {
    std::vector<Pt> trunk;
    // The trunk follows x = 10t², y = -50t in sixths of t, bending right: t 0.5 gives (2.5, -25),
    // and the last point (10, -50) is the top used by the fronds.
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        trunk.push_back(Pt{10 * t * t, -50 * t});
    }
    for (int i = 0; i < 6; ++i) {
        // Segments narrow by 0.35 each, from 4.2 to 2.45, and each is stroked 1.2 wider in the
        // outline colour before its fill.
        const double w = 4.2 - i * 0.35;
        p.line(trunk[i].x, trunk[i].y, trunk[i + 1].x, trunk[i + 1].y, w + 1.2, edge(kBark));
        p.line(trunk[i].x, trunk[i].y, trunk[i + 1].x, trunk[i + 1].y, w, hex(0xA0743F));
    }
    const Pt top{10, -50};
    // End point and bend of each frond, relative to the top of the trunk.
    const double leaves[][4] = {{-26, 10, -14, -8}, {-20, 18, -12, 0},  {26, 12, 14, -8},
                                {24, 20, 18, 2},    {-8, -12, -6, -12}, {12, -12, 6, -12}};
    // Pass 0 strokes every frond wide in the outline colour and pass 1 draws every fill over them,
    // so no frond's outline cuts across another's fill.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& l : leaves) {
            p.curve(top, {top.x + l[2], top.y + l[3]}, {top.x + l[0], top.y + l[1]},
                    pass == 0 ? 4.2 : 3.0, pass == 0 ? edge(it.c1) : it.c1);
        }
    }
    p.ocircle(8, -48, 2.6, hex(0x6B4A2A), 0.6);
    p.ocircle(12, -47, 2.6, hex(0x6B4A2A), 0.6);
}

void house(Pen& p, const SceneItem& it) {
    const Rgb wall = it.c1;
    const Rgb roof = it.c2;
    // The chimney is drawn before the walls and roof so they hide its lower part.
    p.opoly({{14, -40}, {20, -40}, {20, -52}, {14, -52}}, hex(0x9C5B43));
    p.orrect(-24, -34, 48, 34, 0.5, wall, 1.0);
    p.rect(-24, -34, 48, 4, darker(wall, 0.12));
    p.opoly({{-30, -32}, {0, -56}, {30, -32}}, roof, 1.0);
    p.poly({{-24, -36}, {0, -53}, {0, -49}, {-19, -36}}, lighter(roof, 0.15));
    // Variant bits act independently: bit 2 adds snow on the roof and bit 1 lights the windows, so
    // variant 3 gives both.
    if (it.variant & 2) {
        p.poly({{-30, -32},
                {0, -56},
                {30, -32},
                {25, -33},
                {18, -37},
                {12, -35},
                {4, -41},
                {-6, -38},
                {-14, -41},
                {-22, -35}},
               hex(0xFAFCFF));
    }
    const Rgb glass = (it.variant & 1) ? hex(0xFFD75A) : hex(0xA8D8F0);
    for (int i = 0; i < 2; ++i) {
        const double wx = i == 0 ? -19 : 8;
        p.orrect(wx, -27, 11, 10, 0.5, glass, 1.0);
        p.line(wx + 5.5, -27, wx + 5.5, -17, 1, kWhite);
        p.line(wx, -22, wx + 11, -22, 1, kWhite);
    }
    p.orrect(-5, -20, 10, 20, 2, hex(0x8A4B2A), 1.0);
    p.circle(3, -10, 0.9, hex(0xF2C94C));
    p.circle(0, -43, 3.4, glass);
    // The round gable window's frame is a raw canvas ring between radius 3.4 and 4.3.
    p.c.ring(p.X(0), p.Y(-43), p.S(3.4), p.S(4.3), edge(roof));
}

void flower(Pen& p, const SceneItem& it) {
    p.line(0, 0, 0, -10, 1.3, hex(0x3E8E2F));
    p.ellipse(2.5, -5, 2.2, 1.0, hex(0x4FAA3A));
    // Five petals 72 degrees apart, starting straight up, round the centre (0, -12); outline discs
    // for all petals first, then the fills, then the c2 centre.
    for (int i = 0; i < 5; ++i) {
        const double t = -kPi / 2 + i * 2 * kPi / 5;
        p.circle(2.4 * std::cos(t), -12 + 2.4 * std::sin(t), 2.1, edge(it.c1));
    }
    for (int i = 0; i < 5; ++i) {
        const double t = -kPi / 2 + i * 2 * kPi / 5;
        p.circle(2.4 * std::cos(t), -12 + 2.4 * std::sin(t), 1.6, it.c1);
    }
    p.circle(0, -12, 1.4, it.c2);
}

void bush(Pen& p, const SceneItem& it) {
    const double blobs[][3] = {{-9, -7, 7}, {0, -11, 9}, {9, -7, 7}, {-2, -5, 8}};
    for (const auto& b : blobs) {
        p.circle(b[0], b[1], b[2] + 0.8, edge(it.c1));
    }
    for (const auto& b : blobs) {
        p.circle(b[0], b[1], b[2], it.c1);
    }
    p.circle(-3, -14, 3.5, lighter(it.c1, 0.18));
    // Only variant 1 adds the four c2 berries.
    if (it.variant == 1) {
        const double berries[][2] = {{-8, -8}, {4, -12}, {8, -5}, {-1, -6}};
        for (const auto& b : berries) {
            p.ocircle(b[0], b[1], 1.5, it.c2, 0.5);
        }
    }
}

void fence(Pen& p, const SceneItem& it) {
    // Rails go down first so the six pickets, at x -20 to 20 in steps of 8 with a point at -17,
    // cover them.
    p.orrect(-22, -12, 44, 2.5, 0.5, it.c1, 0.7);
    p.orrect(-22, -6, 44, 2.5, 0.5, it.c1, 0.7);
    for (int i = 0; i < 6; ++i) {
        const double x = -20 + i * 8;
        p.opoly({{x, 0}, {x + 4, 0}, {x + 4, -14}, {x + 2, -17}, {x, -14}}, it.c1, 0.7);
    }
}

void rock(Pen& p, const SceneItem& it) {
    p.opoly({{-13, 0}, {-11, -7}, {-4, -12}, {5, -11}, {12, -5}, {13, 0}}, it.c1, 0.9);
    p.poly({{-9, -6}, {-4, -10}, {3, -9}, {-2, -6}}, lighter(it.c1, 0.25));
}

void butterfly(Pen& p, const SceneItem& it) {
    // side takes -1 and 1, mirroring each wing pair about the body.
    for (int side = -1; side <= 1; side += 2) {
        p.oellipse(side * 4.5, -2.5, 4.2, 3.6, it.c1, 0.6);
        p.oellipse(side * 3.5, 3, 3, 2.6, lighter(it.c1, 0.2), 0.6);
        p.circle(side * 5, -2.8, 1.3, it.c2);
    }
    p.ellipse(0, 0, 1.1, 5, kInk);
    p.curve({0, -4}, {-1, -7}, {-3, -8}, 0.6, kInk);
    p.curve({0, -4}, {1, -7}, {3, -8}, 0.6, kInk);
}

void balloon(Pen& p, const SceneItem& it) {
    p.curve({0, 10}, {-4, 16}, {1, 24}, 0.7, hex(0x6D6D6D));
    // The knot is drawn before the body, so only its lower tip shows under the balloon.
    p.poly({{-1.8, 11}, {1.8, 11}, {0, 8}}, edge(it.c1));
    p.c.outlinedEllipse(p.X(0), p.Y(0), p.S(8), p.S(10), it.c1, edge(it.c1), 0.8);
    p.ellipse(-3, -4, 2, 3, kWhite, 0.6);
}

void kite(Pen& p, const SceneItem& it) {
    p.curve({0, 14}, {6, 24}, {-2, 34}, 0.8, hex(0x555555));
    // Each bow is two crossing strokes about a centre on the tail, drawn as one four-point polygon
    // in c2.
    const double bows[][2] = {{2.5, 21}, {1.5, 28}};
    for (const auto& b : bows) {
        p.poly({{b[0] - 2.5, b[1] - 1.5},
                {b[0] + 2.5, b[1] + 1.5},
                {b[0] + 2.5, b[1] - 1.5},
                {b[0] - 2.5, b[1] + 1.5}},
               it.c2);
    }
    // A diamond in c1 with the upper-right and lower-left quarters painted c2, then two cross
    // struts.
    p.opoly({{0, -14}, {10, -2}, {0, 14}, {-10, -2}}, it.c1, 0.9);
    p.poly({{0, -14}, {10, -2}, {0, -2}}, it.c2);
    p.poly({{0, 14}, {-10, -2}, {0, -2}}, it.c2);
    p.line(0, -14, 0, 14, 0.6, edge(it.c1));
    p.line(-10, -2, 10, -2, 0.6, edge(it.c1));
}

void fish(Pen& p, const SceneItem& it) {
    // Tail and fin come first so the body ellipse covers their inner ends.
    p.opoly({{-10, 0}, {-18, -8}, {-16, 0}, {-18, 8}}, darker(it.c1, 0.1), 0.8);
    p.opoly({{-2, -7}, {4, -12}, {6, -7}}, darker(it.c1, 0.1), 0.7);
    p.oellipse(0, 0, 12, 7.5, it.c1, 0.9);
    p.rect(-5, -6.8, 2.6, 13.6, it.c2, 0.95);
    p.rect(1, -7.3, 2.6, 14.6, it.c2, 0.95);
    p.ellipse(0, 3.5, 9, 2.5, lighter(it.c1, 0.35), 0.6);
    p.circle(7, -2, 2.4, kWhite);
    p.circle(7.6, -2, 1.3, kInk);
    p.curve({9, 2.5}, {10.5, 3.5}, {11.5, 2}, 0.6, edge(it.c1));
}

void seaweed(Pen& p, const SceneItem& it) {
    // Three stems: the middle one 40 high, the side ones 30, each swaying by 3·sin(7t + k). The
    // points are mapped through the Pen, so the polyline calls take canvas coordinates and scaled
    // widths.
    for (int k = -1; k <= 1; ++k) {
        std::vector<Pt> stem;
        const double h = 40 - std::abs(k) * 10;
        for (int i = 0; i <= 10; ++i) {
            const double t = i / 10.0;
            stem.push_back(p.P(k * 4 + 3 * std::sin(t * 7 + k), -h * t));
        }
        p.c.polyline(stem, p.S(3.6), edge(it.c1));
        p.c.polyline(stem, p.S(2.4), k == 0 ? it.c1 : lighter(it.c1, 0.12));
    }
}

void bubble(Pen& p, const SceneItem& it) {
    p.circle(0, 0, 3, it.c1, 0.25);
    // A raw canvas ring between radius 2.5 and 3.1 gives the bubble its white rim over the faint
    // fill.
    p.c.ring(p.X(0), p.Y(0), p.S(2.5), p.S(3.1), kWhite, 0.8);
    p.circle(-1, -1, 0.8, kWhite, 0.9);
}

void starfish(Pen& p, const SceneItem& it) {
    p.c.outlinedPolygon(starPoints(p.X(0), p.Y(0), p.S(9), p.S(4), 5), it.c1, edge(it.c1), 0.8);
    // Dots at radius 4.5 on the same angles as the five arms, one per arm.
    for (int i = 0; i < 5; ++i) {
        const double t = (-90 + 72 * i) * kPi / 180;
        p.circle(4.5 * std::cos(t), 4.5 * std::sin(t), 0.9, it.c2);
    }
    p.circle(0, 0, 1.4, it.c2);
}

void shell(Pen& p, const SceneItem& it) {
    p.opoly({{-7, -2}, {-5, -9}, {0, -11}, {5, -9}, {7, -2}, {2, 0}, {-2, 0}}, it.c1, 0.7);
    // Five ribs fan out from near the hinge to spots 2.6 apart along the top edge.
    for (int i = -2; i <= 2; ++i) {
        p.line(i * 0.6, -0.5, i * 2.6, -9, 0.6, edge(it.c1));
    }
}

void chest(Pen& p, const SceneItem& it) {
    const Rgb wood = hex(0x8B5A2B);
    p.orrect(-16, -14, 32, 14, 1, wood, 1.0);
    p.opoly({{-16, -14}, {-14, -22}, {14, -22}, {16, -14}}, lighter(wood, 0.1), 1.0);
    // The two c2 straps run from the top of the lid to the base; the two gold coins on the lid
    // come last.
    p.rect(-11, -22, 3, 22, it.c2);
    p.rect(8, -22, 3, 22, it.c2);
    p.orrect(-3, -17, 6, 7, 1, it.c2, 0.6);
    p.circle(0, -13, 1, kInk);
    p.circle(-5, -23, 1.8, hex(0xFFE27A));
    p.circle(2, -24, 1.5, hex(0xFFE27A));
}

void crab(Pen& p, const SceneItem& it) {
    for (int side = -1; side <= 1; side += 2) {
        for (int l = 0; l < 3; ++l) {
            // Three legs per side, 2 units apart.
            p.line(side * (6 + l * 2), -4, side * (11 + l * 2), 0, 1.2, edge(it.c1));
        }
        p.line(side * 8, -7, side * 12, -12, 1.6, edge(it.c1));
        // The x values are written as doubles, as side is an int and a braced Pt needs no
        // int-to-double narrowing.
        p.opoly({{side * 10.0, -12},
                 {side * 15.0, -16},
                 {side * 15.5, -11},
                 {side * 13.0, -13},
                 {side * 12.0, -10}},
                it.c1, 0.7);
        p.line(side * 2.5, -9, side * 3.5, -13, 0.8, kInk);
        p.circle(side * 3.5, -13.5, 1.6, kWhite);
        p.circle(side * 3.5, -13.5, 0.8, kInk);
    }
    // Body after legs and claws so it covers their inner ends.
    p.oellipse(0, -6, 9, 5.5, it.c1, 0.8);
    p.ellipse(-2, -8, 4, 1.6, lighter(it.c1, 0.3), 0.7);
}

void boat(Pen& p, const SceneItem& it) {
    // Mast first; the two sails meet it at x ±2 and the hull covers its foot.
    p.line(0, -4, 0, -44, 1.6, kBark);
    p.opoly({{2, -42}, {2, -8}, {22, -8}}, it.c2, 0.8);
    p.opoly({{-2, -36}, {-2, -8}, {-15, -8}}, lighter(it.c2, 0.25), 0.8);
    p.opoly({{-26, -6}, {26, -6}, {19, 4}, {-20, 4}}, it.c1, 1.0);
    p.rect(-24, -4, 47, 2, kWhite, 0.85);
    p.poly({{0, -44}, {8, -41}, {0, -38}}, hex(0xE04848));
}

void umbrella(Pen& p, const SceneItem& it) {
    p.line(0, 0, 1, -34, 1.5, hex(0x6B6B6B));
    const Pt top = p.P(1, -34);
    const int panels = 6;
    // A full half-disc of radius 25 in the outline colour goes under six panels of radius 24,
    // leaving a one-unit rim; panels are 30 degrees each, alternating c2 (even) and c1 (odd). The
    // pies are raw canvas calls, so their angles do not follow the flip.
    p.c.pie(top.x, top.y + p.S(6), p.S(25), 0, 180, edge(it.c1));
    for (int i = 0; i < panels; ++i) {
        p.c.pie(top.x, top.y + p.S(6), p.S(24), 180.0 * i / panels, 180.0 * (i + 1) / panels,
                i % 2 ? it.c1 : it.c2);
    }
    p.circle(1, -34 - 18, 1.6, edge(it.c1));
}

void beachBall(Pen& p, const SceneItem& it) {
    const double cx = p.X(0);
    const double cy = p.Y(0);
    const double r = p.S(8);
    // A slightly larger disc in the outline colour, then six 60-degree slices starting at 15
    // degrees in c1, white, c2, white, blue, white.
    p.c.circle(cx, cy, r + p.S(0.8), edge(it.c1));
    const Rgb cols[6] = {it.c1, kWhite, it.c2, kWhite, hex(0x3C8DE0), kWhite};
    for (int i = 0; i < 6; ++i) {
        p.c.pie(cx, cy, r, 60.0 * i + 15, 60.0 * (i + 1) + 15, cols[i]);
    }
    p.c.circle(cx, cy, p.S(1.8), kWhite);
    p.c.circle(cx - p.S(3), cy - p.S(3), p.S(1.6), kWhite, 0.6);
}

void jellyfish(Pen& p, const SceneItem& it) {
    // Tentacles first so the dome covers their tops.
    for (int i = -2; i <= 2; ++i) {
        p.curve({i * 3.0, 0}, {i * 3.0 + 4, 8}, {i * 3.0 - 1, 18}, 1.1, lighter(it.c1, 0.2), 0.85);
    }
    std::vector<Pt> dome;
    // The dome outline is the upper half of an 11 x 10 ellipse (angles π to 2π, 21 points, y
    // pointing down), closed by seven points running back from x 11 to -11 that alternate between
    // y 0 and 2.5 for a frilled edge.
    for (int i = 0; i <= 20; ++i) {
        const double t = kPi + kPi * i / 20;
        dome.push_back(p.P(11 * std::cos(t), 10 * std::sin(t)));
    }
    for (int i = 0; i <= 6; ++i) {
        dome.push_back(p.P(11 - i * 22.0 / 6, (i % 2) ? 2.5 : 0));
    }
    p.c.outlinedPolygon(dome, it.c1, edge(it.c1), 0.8);
    p.ellipse(-4, -6, 3, 2, kWhite, 0.5);
}

void block(Pen& p, const SceneItem& it) {
    // A cube in three faces: the lighter top and darker side first, then the front square over
    // their shared edges.
    p.opoly({{-9, -18}, {-5, -22}, {13, -22}, {9, -18}}, lighter(it.c1, 0.3), 0.8);
    p.opoly({{9, -18}, {13, -22}, {13, -4}, {9, 0}}, darker(it.c1, 0.2), 0.8);
    p.orrect(-9, -18, 18, 18, 0.5, it.c1, 0.8);
    // The emblem cycles with variant: 0 and 3 a star, 1 a c2 ring round a c1 centre, 2 a triangle.
    switch (it.variant % 3) {
        case 0:
            p.c.polygon(starPoints(p.X(0), p.Y(-9), p.S(6), p.S(2.6), 5), it.c2);
            break;
        case 1:
            p.circle(0, -9, 5, it.c2);
            p.circle(0, -9, 2.5, it.c1);
            break;
        default:
            p.poly({{0, -15}, {6, -4}, {-6, -4}}, it.c2);
            break;
    }
}

void ball(Pen& p, const SceneItem& it) {
    p.ocircle(0, 0, 9, it.c1, 0.9);
    // One flat ellipse through the middle, 9 by 3.2, paints the c2 band.
    p.c.contours({Canvas::ellipsePoints(p.X(0), p.Y(0), p.S(9), p.S(3.2))}, it.c2);
    p.circle(-3.5, -4.5, 2.2, kWhite, 0.7);
}

void teddy(Pen& p, const SceneItem& it) {
    const Rgb fur = it.c1;
    const Rgb light = lighter(fur, 0.35);
    // Feet and arms go down before the body and ears before the head, so each is partly covered.
    p.ocircle(-9, -4, 5, fur);
    p.ocircle(9, -4, 5, fur);
    p.oellipse(0, -12, 11, 12, fur, 0.9);
    p.ellipse(0, -10, 6.5, 7.5, light);
    p.ocircle(-11, -17, 4, fur);
    p.ocircle(11, -17, 4, fur);
    p.ocircle(-8, -37, 4.2, fur);
    p.ocircle(8, -37, 4.2, fur);
    p.circle(-8, -37, 2.2, light);
    p.circle(8, -37, 2.2, light);
    p.ocircle(0, -30, 9.5, fur, 0.9);
    p.ellipse(0, -27, 4.5, 3.5, light);
    p.ellipse(0, -28.5, 1.8, 1.2, kInk);
    p.circle(-3.5, -32, 1.2, kInk);
    p.circle(3.5, -32, 1.2, kInk);
    // Two triangles and a knot in c2 form the bow at the neck.
    p.poly({{0, -21}, {-6, -24}, {-6, -18}}, it.c2);
    p.poly({{0, -21}, {6, -24}, {6, -18}}, it.c2);
    p.circle(0, -21, 1.6, darker(it.c2, 0.15));
}

void car(Pen& p, const SceneItem& it) {
    p.opoly(
        {{-23, -5}, {-23, -13}, {-14, -14}, {-8, -22}, {9, -22}, {15, -14}, {23, -12}, {23, -5}},
        it.c1, 1.0);
    p.poly({{-6, -20}, {0, -20}, {0, -14}, {-11, -14}}, hex(0xBFE6F5));
    p.poly({{2, -20}, {8, -20}, {12, -14}, {2, -14}}, hex(0xBFE6F5));
    p.rect(-23, -10, 46, 1.2, lighter(it.c1, 0.3));
    // The headlight sits at x 21, on the right unless the item is flipped.
    p.circle(21, -10, 1.5, hex(0xFFE27A));
    for (int side = -1; side <= 1; side += 2) {
        p.ocircle(side * 13, -5, 5, hex(0x333333), 0.6);
        p.circle(side * 13, -5, 2.2, hex(0xBBBBBB));
    }
}

void rocket(Pen& p, const SceneItem& it) {
    // Variant 1 adds the flame, drawn first so the body hides its top.
    if (it.variant == 1) {
        p.poly({{-5, -4}, {0, 10}, {5, -4}}, hex(0xFF9A2E));
        p.poly({{-2.5, -4}, {0, 5}, {2.5, -4}}, hex(0xFFE27A));
    }
    // The fins come before the body so it covers their inner edges.
    p.opoly({{-7, -10}, {-14, -2}, {-14, -8}, {-7, -18}}, it.c2, 0.8);
    p.opoly({{7, -10}, {14, -2}, {14, -8}, {7, -18}}, it.c2, 0.8);
    p.opoly({{-7, -4}, {7, -4}, {8, -24}, {5, -36}, {0, -46}, {-5, -36}, {-8, -24}}, it.c1, 1.0);
    p.poly({{-5, -36}, {0, -46}, {5, -36}}, it.c2);
    p.ocircle(0, -24, 4, hex(0x7CC6F0), 0.9);
    p.circle(-1.2, -25.2, 1.3, kWhite, 0.8);
    p.rect(-1, -15, 2, 10, it.c2);
}

void duck(Pen& p, const SceneItem& it) {
    p.oellipse(0, -6, 11, 6.5, it.c1, 0.8);
    p.opoly({{-10, -9}, {-14, -14}, {-8, -11}}, it.c1, 0.7);
    p.ocircle(6, -15, 5.5, it.c1, 0.8);
    p.opoly({{10, -15}, {16, -14}, {10, -12}}, it.c2, 0.6);
    p.circle(7, -16.5, 1.1, kInk);
    p.ellipse(-2, -6, 5, 2.8, darker(it.c1, 0.1));
}

void drum(Pen& p, const SceneItem& it) {
    p.orrect(-12, -18, 24, 18, 1, it.c1, 1.0);
    // Four V shapes 6 units wide zig-zag the c2 cord across the body from x -12 to 12.
    for (int i = 0; i < 4; ++i) {
        const double x = -12 + i * 6;
        p.line(x, -15, x + 3, -3, 1, it.c2);
        p.line(x + 3, -3, x + 6, -15, 1, it.c2);
    }
    p.oellipse(0, -18, 12, 3.5, hex(0xF4EBDD), 0.8);
    p.line(-12, -2, 12, -2, 1.5, darker(it.c1, 0.2));
    p.line(-4, -21, -14, -30, 1.2, kBark);
    p.line(4, -21, 12, -32, 1.2, kBark);
    p.circle(-14, -30, 1.4, kBark);
    p.circle(12, -32, 1.4, kBark);
}

void snowman(Pen& p, const SceneItem& it) {
    // The three snowballs use this fixed white and shade, not c1; c1 is the hat and c2 the scarf.
    const Rgb snow{250, 252, 255};
    const Rgb shade = hex(0xB8C8DC);
    // Arms go down first so the balls cover the shoulders.
    p.line(-9, -26, -19, -32, 1.2, kBark);
    p.line(9, -26, 19, -33, 1.2, kBark);
    p.c.outlinedCircle(p.X(0), p.Y(-10), p.S(11), snow, shade, 0.9);
    p.c.outlinedCircle(p.X(0), p.Y(-27), p.S(8), snow, shade, 0.9);
    p.c.outlinedCircle(p.X(0), p.Y(-40), p.S(6), snow, shade, 0.9);
    p.rrect(-7, -35, 14, 3.5, 1.5, it.c2);
    p.rect(2, -34, 3.5, 8, it.c2);
    p.orrect(-7, -47, 14, 2, 0.5, it.c1, 0.6);
    p.orrect(-4.5, -56, 9, 9, 0.5, it.c1, 0.6);
    p.circle(-2, -41.5, 0.9, kInk);
    p.circle(2, -41.5, 0.9, kInk);
    p.poly({{0, -40}, {6, -38.5}, {0, -38}}, hex(0xF28C28));
    for (int i = 0; i < 3; ++i) {
        p.circle(0, -30 + i * 4, 0.9, kInk);
    }
}

void sled(Pen& p, const SceneItem& it) {
    p.curve({-16, -1}, {18, -1}, {19, -7}, 1.3, hex(0x555555));
    p.line(-10, -1, -10, -6, 1.2, hex(0x555555));
    p.line(8, -1, 8, -6, 1.2, hex(0x555555));
    p.orrect(-16, -9, 30, 3.5, 1, it.c1, 0.8);
}

void snowflake(Pen& p, const SceneItem& it) {
    // Three strokes through the centre, 60 degrees apart and starting upright, give six arms.
    for (int i = 0; i < 3; ++i) {
        const double t = i * kPi / 3 + kPi / 2;
        p.line(-5 * std::cos(t), -5 * std::sin(t), 5 * std::cos(t), 5 * std::sin(t), 1.0, it.c1);
    }
    p.circle(0, 0, 1.3, it.c1);
}

void building(Pen& p, const SceneItem& it) {
    // Only the height follows the item's scale (80 × s); the width of 40, the windows and the door
    // are in canvas pixels, and the flip is ignored.
    const double h = 80 * it.s;
    const double x0 = it.x - 20;
    Canvas& c = p.c;
    c.outlinedRoundRect(x0, it.y - h, 40, h, 0.5, it.c1, edge(it.c1), 0.8);
    c.rect(x0, it.y - h, 40, 3, darker(it.c1, 0.15));
    const Rgb lit = hex(0xFFD75A);
    const Rgb dark = mix(it.c1, hex(0x2A3550), 0.5);
    int k = 0;
    // Window rows start 22 above the base and rise every 10 pixels while they stay more than 3
    // below the roof.
    for (double wy = it.y - 22; wy > it.y - h + 3; wy -= 10) {
        for (int col = 0; col < 4; ++col) {
            // Lighting pattern: with variant 1 a window is dark only where (7k + 3col) % 5 is 0,
            // so in row 0 only column 0 is dark; otherwise only windows with (k + col) % 4 equal
            // to 1 are lit, so in row 0 only column 1.
            const bool on = it.variant == 1 ? ((k * 7 + col * 3) % 5 != 0) : ((k + col) % 4 == 1);
            c.rect(x0 + 4 + col * 9, wy, 5, 6, on ? lit : dark);
        }
        ++k;
    }
    c.rect(it.x - 5, it.y - 10, 10, 10, darker(it.c1, 0.35));
}

void bus(Pen& p, const SceneItem& it) {
    p.orrect(-37, -26, 74, 22, 3, it.c1, 1.0);
    // Six passenger windows 10 apart, then the taller front window at x 28 and the headlight at
    // 35.
    for (int i = 0; i < 6; ++i) {
        p.rrect(-33 + i * 10, -23, 8, 8, 1, hex(0xBFE6F5));
    }
    p.rrect(28, -23, 7, 15, 1, hex(0xBFE6F5));
    p.rect(-37, -13, 74, 2, it.c2);
    p.circle(35, -8, 1.4, hex(0xFFE27A));
    for (int side = -1; side <= 1; side += 2) {
        p.ocircle(side * 24, -4, 5, hex(0x333333), 0.6);
        p.circle(side * 24, -4, 2.2, hex(0xBBBBBB));
    }
}

void trafficLight(Pen& p, const SceneItem& it) {
    p.rect(-1.2, -30, 2.4, 30, hex(0x4A4A4A));
    p.orrect(-5, -52, 10, 24, 2, hex(0x2E2E2E), 0.8);
    const Rgb on[3] = {hex(0xFF3B30), hex(0xFFC107), hex(0x34C759)};
    // Variant 0, 1 or 2 lights red, amber or green with a soft halo; any other variant leaves all
    // three dimmed.
    for (int i = 0; i < 3; ++i) {
        const bool lit = it.variant == i;
        p.circle(0, -47 + i * 7.5, 2.8, lit ? on[i] : darker(on[i], 0.65));
        if (lit) {
            p.circle(0, -47 + i * 7.5, 5.5, on[i], 0.25);
        }
    }
}

void lamp(Pen& p, const SceneItem& it) {
    p.rect(-1.3, -46, 2.6, 46, hex(0x3A3F4A));
    p.rect(-4, -3, 8, 3, hex(0x3A3F4A));
    // Two faint c1 discs give the glow round the lamp head.
    p.circle(0, -48, 12, it.c1, 0.12);
    p.circle(0, -48, 7, it.c1, 0.2);
    p.opoly({{-4, -44}, {4, -44}, {3, -51}, {-3, -51}}, it.c1, 0.7);
    p.poly({{-5, -51}, {5, -51}, {0, -55}}, hex(0x3A3F4A));
}

void planet(Pen& p, const SceneItem& it) {
    const double cx = p.X(0);
    const double cy = p.Y(0);
    const double r = p.S(16);
    // Variant 1 adds a ring in two parts: the whole ring from its outer and inner ellipses before
    // the body, then only the front half after it, so the planet hides the back of the ring.
    if (it.variant == 1) {
        p.c.contours({Canvas::ellipsePoints(cx, cy, r * 1.8, r * 0.5),
                      Canvas::ellipsePoints(cx, cy, r * 1.45, r * 0.32)},
                     it.c2);
    }
    p.c.outlinedCircle(cx, cy, r, it.c1, edge(it.c1), 0.9);
    p.c.ellipse(cx, cy - r * 0.35, r * 0.92, r * 0.16, it.c2, 0.7);
    p.c.ellipse(cx, cy + r * 0.3, r * 0.9, r * 0.12, it.c2, 0.6);
    p.c.circle(cx - r * 0.4, cy - r * 0.4, r * 0.3, kWhite, 0.25);
    if (it.variant == 1) {
        // The front half of the ring.
        std::vector<Pt> outer = Canvas::ellipsePoints(cx, cy, r * 1.8, r * 0.5);
        std::vector<Pt> inner = Canvas::ellipsePoints(cx, cy, r * 1.45, r * 0.32);
        std::vector<Pt> front;
        // The front half is the lower arc of the outer ellipse followed by the lower arc of the
        // inner one in reverse, closing one band below the centre line.
        for (const Pt& q : outer) {
            if (q.y >= cy) {
                front.push_back(q);
            }
        }
        for (auto q = inner.rbegin(); q != inner.rend(); ++q) {
            if (q->y >= cy) {
                front.push_back(*q);
            }
        }
        p.c.polygon(front, it.c2);
    }
}

void ufo(Pen& p, const SceneItem& it) {
    p.oellipse(0, -4, 8, 7, hex(0xA8E6F8), 0.8);
    p.ellipse(-2.5, -6, 2.5, 2, kWhite, 0.6);
    p.oellipse(0, 1, 20, 5.5, it.c1, 0.9);
    // Five c2 lights 7 apart across the rim, from x -14 to 14.
    for (int i = -2; i <= 2; ++i) {
        p.circle(i * 7, 1.5, 1.5, it.c2);
    }
}

void comet(Pen& p, const SceneItem& it) {
    // The tail runs from its far end inward, shrinking and fading outward: i 8 gives radius 1.65
    // at alpha 0.1 at (26, -16), i 1 gives radius about 5.02 at alpha about 0.41.
    for (int i = 8; i >= 1; --i) {
        const double t = i / 8.0;
        p.circle(t * 26, -t * 16, 5.5 * (1 - t * 0.7), it.c2, 0.35 * (1 - t) + 0.1);
    }
    p.circle(0, 0, 7, it.c1, 0.25);
    p.ocircle(0, 0, 4.5, it.c1, 0.7);
}

void owl(Pen& p, const SceneItem& it) {
    p.oellipse(0, -11, 9, 11, it.c1, 0.9);
    p.ellipse(0, -7, 5.5, 6.5, lighter(it.c1, 0.35));
    p.poly({{-8, -19}, {-7, -26}, {-3, -20}}, it.c1);
    p.poly({{8, -19}, {7, -26}, {3, -20}}, it.c1);
    // Each eye is three discs: white, a c2 iris and a dark pupil.
    for (int side = -1; side <= 1; side += 2) {
        p.circle(side * 3.8, -16, 3.5, kWhite);
        p.circle(side * 3.8, -16, 2.1, it.c2);
        p.circle(side * 3.8, -16, 1.1, kInk);
    }
    p.poly({{-1.3, -13}, {1.3, -13}, {0, -10}}, hex(0xF2A33A));
    p.line(-3, 0, -3, -2, 1, hex(0xF2A33A));
    p.line(3, 0, 3, -2, 1, hex(0xF2A33A));
}

void satellite(Pen& p, const SceneItem& it) {
    for (int side = -1; side <= 1; side += 2) {
        p.line(side * 5, 0, side * 8, 0, 1, hex(0x999999));
        // Panels run from x 8 to 20 on the right and -20 to -8 on the left, each crossed by two
        // lighter lines.
        p.orrect(side > 0 ? 8 : -20, -5, 12, 10, 0.5, it.c2, 0.7);
        p.line(side > 0 ? 14 : -14, -5, side > 0 ? 14 : -14, 5, 0.5, lighter(it.c2, 0.4));
        p.line(side > 0 ? 8 : -20, 0, side > 0 ? 20 : -8, 0, 0.5, lighter(it.c2, 0.4));
    }
    p.orrect(-5, -6, 10, 12, 1.5, it.c1, 0.8);
    p.line(0, -6, 0, -12, 0.8, hex(0x999999));
    p.circle(0, -12.5, 1.4, hex(0xFF5A5A));
}

void mushroom(Pen& p, const SceneItem& it) {
    p.orrect(-2.5, -9, 5, 9, 1.5, hex(0xF6EBD8), 0.6);
    std::vector<Pt> cap;
    // The cap is the upper half of an 8 x 7 ellipse centred at (0, -8), 17 points, closed by its
    // flat bottom at y -8; it covers the stem top.
    for (int i = 0; i <= 16; ++i) {
        const double t = kPi + kPi * i / 16;
        cap.push_back(p.P(8 * std::cos(t), -8 + 7 * std::sin(t)));
    }
    p.c.outlinedPolygon(cap, it.c1, edge(it.c1), 0.7);
    p.circle(-3.5, -11.5, 1.3, kWhite);
    p.circle(2.5, -13, 1.6, kWhite);
    p.circle(5, -9.8, 0.9, kWhite);
}

void train(Pen& p, const SceneItem& it) {
    // Wagon on the left, engine on the right.
    p.orrect(-35, -17, 28, 13, 1.5, it.c2, 0.9);
    p.rrect(-31, -14, 8, 5, 1, hex(0xBFE6F5));
    p.rrect(-19, -14, 8, 5, 1, hex(0xBFE6F5));
    p.line(-7, -7, -3, -7, 1.5, hex(0x555555));
    p.orrect(-3, -17, 22, 13, 1.5, it.c1, 0.9);
    p.orrect(-3, -28, 12, 12, 1.5, it.c1, 0.9);
    p.rrect(0, -25, 6, 5, 1, hex(0xBFE6F5));
    p.orrect(12, -24, 4, 7, 0.8, darker(it.c1, 0.3), 0.6);
    p.poly({{19, -4}, {24, -4}, {19, -10}}, hex(0x555555));
    p.circle(15, -31, 2.5, hex(0xEEEEEE), 0.8);
    p.circle(19, -36, 3.2, hex(0xEEEEEE), 0.6);
    // Four wheels: two under the wagon and two under the engine.
    const double wheels[] = {-29, -13, 3, 13};
    for (double w : wheels) {
        p.ocircle(w, -4, 3.6, hex(0x333333), 0.6);
        p.circle(w, -4, 1.3, hex(0xBBBBBB));
    }
}

void bee(Pen& p, const SceneItem& it) {
    // Wings first so the body covers their bases.
    p.ellipse(-1, -4, 3, 2.2, kWhite, 0.8);
    p.ellipse(2, -4.2, 3, 2.2, kWhite, 0.8);
    p.oellipse(0, 0, 5, 3.4, it.c1, 0.6);
    p.rect(-1.8, -3.2, 1.4, 6.4, kInk);
    p.rect(1.2, -3.2, 1.4, 6.4, kInk);
    p.circle(4, -0.8, 0.7, kInk);
}

void heart(Pen& p, const SceneItem& it) {
    std::vector<Pt> pts;
    // The parametric heart x = 16 sin³t, y = 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t, at 40 steps,
    // scaled by 0.32 with y negated as screen y grows downward: t 0 gives the top dip at (0, -1.6)
    // and t π the bottom tip at (0, 5.44).
    for (int i = 0; i < 40; ++i) {
        const double t = 2 * kPi * i / 40;
        const double hx = 16 * std::pow(std::sin(t), 3);
        const double hy =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back(p.P(hx * 0.32, -hy * 0.32));
    }
    p.c.outlinedPolygon(pts, it.c1, edge(it.c1), 0.7);
}

// ---- backgrounds ----

void grassTufts(Canvas& c, Dice& dice, double y0, double y1, Rgb base, int count) {
    // Each tuft is two short strokes leaning apart from one root, darker or lighter than base at
    // random; the rolls come from the caller's Dice, so adding tufts shifts every later random
    // detail.
    for (int i = 0; i < count; ++i) {
        const double x = dice.range(0, c.width());
        const double y = dice.range(y0, y1);
        const Rgb col = dice.next() % 2 ? darker(base, 0.18) : lighter(base, 0.12);
        c.line(x, y, x - 1.2, y - 3, 0.7, col);
        c.line(x, y, x + 1.1, y - 3.4, 0.7, col);
    }
}

void hills(Canvas& c, double base, double amp, double phase, Rgb top, Rgb bottom) {
    std::vector<Pt> pts;
    const double w = c.width();
    // 49 crest points across the width at base − amp·(0.6 sin(x/37 + phase) + 0.4 sin(x/17 +
    // 2·phase)), so the crest stays within base ± amp.
    for (int i = 0; i <= 48; ++i) {
        const double x = w * i / 48;
        pts.push_back(Pt{
            x, base - amp * (0.6 * std::sin(x / 37 + phase) + 0.4 * std::sin(x / 17 + phase * 2))});
    }
    // Two corners one pixel below the bottom edge close the shape, so the hill fills to the
    // bottom.
    pts.push_back(Pt{w, c.height() + 1.0});
    pts.push_back(Pt{0, c.height() + 1.0});
    c.polygon(pts, top);
    // Shade the lower part of the hill with a soft band.
    std::vector<Pt> band;
    for (const Pt& p : pts) {
        // The same outline moved 6 pixels down at half alpha darkens everything from 6 pixels
        // below the crest.
        band.push_back(Pt{p.x, p.y + 6});
    }
    c.polygon(band, bottom, 0.5);
}

// A soft round glow: nested discs, faint at the rim.
void glow(Canvas& c, double cx, double cy, double r, Rgb col, double alpha) {
    // Ten discs from the full radius down to a tenth of it, each at alpha/10: the rim gets one
    // faint layer, the centre all ten.
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        c.circle(cx, cy, r * (steps - i) / steps, col, alpha / steps);
    }
}

void skyWithGlow(Canvas& c, Rgb top, Rgb bottom, double horizon) {
    // Paints only a vertical gradient from the top down to horizon; the rest of the canvas is left
    // for the caller.
    c.verticalGradient(0, 0, c.width(), horizon, top, bottom);
}

void meadow(Canvas& c) {
    // Layer order matters: sky, far hills, nearer hills, the ground band from y 112, low hills,
    // tufts, then the path on top.
    skyWithGlow(c, hex(0x5BA8E6), hex(0xCDEBFA), 110);
    hills(c, 82, 10, 0.5, hex(0x8ACB6B), hex(0x7BBE5E));
    hills(c, 100, 6, 2.0, hex(0x6DB84F), hex(0x5FAA44));
    c.verticalGradient(0, 112, c.width(), 38, hex(0x5FAF45), hex(0x4C9A38));
    hills(c, 118, 3, 4.0, hex(0x58A740), hex(0x4E9A39));
    Dice dice(11);
    grassTufts(c, dice, 105, 150, hex(0x4E9A39), 90);
    // A path winding towards the house.
    c.polygon({{104, 150}, {134, 150}, {128, 128}, {120, 112}, {114, 112}, {112, 128}},
              hex(0xD9C08A));
}

void beach(Canvas& c) {
    // The sea band starts at 70, over the lower sky, and runs to 110.
    skyWithGlow(c, hex(0x4FA3E0), hex(0xFBE7C6), 78);
    c.verticalGradient(0, 70, c.width(), 40, hex(0x2E8BC0), hex(0x49B4D6));
    Dice dice(23);
    for (int i = 0; i < 26; ++i) {
        const double x = dice.range(0, c.width());
        const double y = dice.range(74, 104);
        c.line(x, y, x + dice.range(4, 10), y, 0.8, hex(0xBDEBF7), 0.7);
    }
    std::vector<Pt> shore;
    for (int i = 0; i <= 40; ++i) {
        const double x = c.width() * i / 40.0;
        shore.push_back(Pt{x, 106 + 3 * std::sin(x / 19)});
    }
    shore.push_back(Pt{240, 151});
    shore.push_back(Pt{0, 151});
    std::vector<Pt> foam;
    // The foam outline is the shore lifted 2 pixels and is drawn first, so a white strip shows
    // above the sand.
    for (const Pt& p : shore) {
        foam.push_back(Pt{p.x, p.y - 2});
    }
    c.polygon(foam, hex(0xEAF8FC));
    c.polygon(shore, hex(0xF1D9A0));
    // Sand grains use the same Dice after the wave lines, so changing the wave count moves them.
    c.verticalGradient(0, 112, c.width(), 38, hex(0xF1D9A0), hex(0xE5C584), 0.8);
    for (int i = 0; i < 60; ++i) {
        c.circle(dice.range(0, 240), dice.range(112, 150), 0.5, hex(0xC9A766), 0.7);
    }
}

void reef(Canvas& c) {
    c.verticalGradient(0, 0, c.width(), c.height(), hex(0x49B9E0), hex(0x0F4C81));
    // Five slanting light shafts at alpha 0.06, 52 apart, widening from 14 at the top to 24 at y
    // 150.
    for (int i = 0; i < 5; ++i) {
        const double x = 20 + i * 52;
        c.polygon({{x, 0}, {x + 14, 0}, {x + 44, 150}, {x + 20, 150}}, kWhite, 0.06);
    }
    std::vector<Pt> floor;
    for (int i = 0; i <= 40; ++i) {
        const double x = c.width() * i / 40.0;
        floor.push_back(Pt{x, 128 + 4 * std::sin(x / 23 + 1) + 2 * std::sin(x / 9)});
    }
    floor.push_back(Pt{240, 151});
    floor.push_back(Pt{0, 151});
    c.polygon(floor, hex(0xD9C28A));
    Dice dice(37);
    for (int i = 0; i < 50; ++i) {
        c.circle(dice.range(0, 240), dice.range(130, 150), 0.6, hex(0xB89C62), 0.8);
    }
}

void toyroom(Canvas& c) {
    c.fill(hex(0xF6E3C9));
    // Wallpaper stripes 8 wide every 20 pixels down to the floor line at 104.
    for (int i = 0; i < 12; ++i) {
        c.rect(i * 20 + 4, 0, 8, 104, hex(0xEFD3B0));
    }
    Dice dice(41);
    for (int i = 0; i < 24; ++i) {
        c.circle(dice.range(0, 240), dice.range(4, 98), 1.1, hex(0xF4B8A8), 0.7);
    }
    // Window with a blue sky.
    c.outlinedRoundRect(150, 12, 60, 44, 2, hex(0x9ED7F5), hex(0xB98453), 2.5);
    c.circle(196, 24, 6, hex(0xFFF1A8));
    c.circle(166, 40, 6, kWhite, 0.9);
    c.circle(174, 37, 7, kWhite, 0.9);
    c.rect(179, 12, 2, 44, hex(0xB98453));
    c.rect(150, 33, 60, 2, hex(0xB98453));
    // Shelf.
    c.outlinedRoundRect(14, 56, 96, 5, 1, hex(0xC48A55), hex(0x7A5230), 0.8);
    c.line(24, 61, 30, 68, 2, hex(0x7A5230));
    c.line(100, 61, 94, 68, 2, hex(0x7A5230));
    // Floor boards.
    c.verticalGradient(0, 104, 240, 46, hex(0xC99466), hex(0xB07A4C));
    c.rect(0, 104, 240, 2, hex(0x8F5F38));
    // Board lines every 9 pixels below the floor edge.
    for (int i = 0; i < 5; ++i) {
        c.rect(0, 112 + i * 9, 240, 0.8, hex(0x9C6A40), 0.7);
    }
    // A round rug.
    c.ellipse(118, 134, 74, 13, hex(0x6FA8DC), 0.95);
    c.ellipse(118, 134, 66, 10, hex(0x9CC4E8), 0.95);
    c.ellipse(118, 134, 56, 7, hex(0x6FA8DC), 0.6);
}

void winter(Canvas& c) {
    skyWithGlow(c, hex(0x8FB8DE), hex(0xE6F0FA), 100);
    hills(c, 78, 10, 1.3, hex(0xDCE8F4), hex(0xC9DAEC));
    hills(c, 98, 7, 3.1, hex(0xF2F7FC), hex(0xDDE7F2));
    c.verticalGradient(0, 114, 240, 36, hex(0xFAFCFF), hex(0xE3ECF6));
    Dice dice(53);
    // Seventy snowflake dots of radius 0.5 to 1.2 across the sky above 110.
    for (int i = 0; i < 70; ++i) {
        c.circle(dice.range(0, 240), dice.range(0, 110), dice.range(0.5, 1.2), kWhite, 0.85);
    }
}

void night(Canvas& c) {
    c.verticalGradient(0, 0, 240, 120, hex(0x0B1030), hex(0x2F3A78));
    Dice dice(67);
    // Eighty star dots above y 95 with random size and brightness, drawn before the hills so the
    // hills cover any that fall low.
    for (int i = 0; i < 80; ++i) {
        const double x = dice.range(0, 240);
        const double y = dice.range(0, 95);
        c.circle(x, y, dice.range(0.3, 0.8), hex(0xFFF6D5), dice.range(0.5, 1.0));
    }
    hills(c, 104, 8, 0.7, hex(0x1E3A3A), hex(0x183030));
    c.verticalGradient(0, 118, 240, 32, hex(0x24463A), hex(0x183226));
    hills(c, 122, 3, 2.2, hex(0x24463A), hex(0x1F3D32));
}

void city(Canvas& c) {
    skyWithGlow(c, hex(0x7EC3EF), hex(0xE3F3FC), 118);
    Dice dice(71);
    // Twelve pale skyline blocks 19 wide every 21 pixels from x -4, with random heights of 40 to
    // 80, so their tops lie between 32 and 72.
    for (int i = 0; i < 12; ++i) {
        const double x = i * 21 - 4;
        const double h = dice.range(40, 80);
        c.rect(x, 112 - h, 19, h, hex(0xA9C2D8));
    }
    c.rect(0, 112, 240, 8, hex(0xBDBDBD));
    c.rect(0, 112, 240, 1, hex(0x9A9A9A));
    c.verticalGradient(0, 120, 240, 30, hex(0x55595F), hex(0x45484D));
    // Eight lane dashes 16 long, 32 apart, on the road at y 134.
    for (int i = 0; i < 8; ++i) {
        c.rect(8 + i * 32, 134, 16, 2, hex(0xF3F3F3));
    }
}

void space(Canvas& c) {
    c.verticalGradient(0, 0, 240, 150, hex(0x0A0620), hex(0x2A1450));
    // Three soft nebula glows under the stars.
    glow(c, 60, 110, 70, hex(0x8A4DC4), 0.5);
    glow(c, 190, 40, 60, hex(0x3F7FC0), 0.45);
    glow(c, 150, 125, 40, hex(0xC05A9A), 0.35);
    Dice dice(83);
    for (int i = 0; i < 110; ++i) {
        c.circle(dice.range(0, 240), dice.range(0, 150), dice.range(0.3, 0.9), kWhite,
                 dice.range(0.4, 1.0));
    }
}

void garden(Canvas& c) {
    skyWithGlow(c, hex(0x86C5F0), hex(0xE8F6E0), 70);
    // A hedge along the back.
    for (int i = 0; i < 14; ++i) {
        // Fourteen discs of radius 14 every 19 pixels form the hedge top; the band below fills
        // between their centres and the lawn.
        c.circle(i * 19 + 2, 64, 14, hex(0x2F7D32));
    }
    c.rect(0, 64, 240, 10, hex(0x2F7D32));
    c.verticalGradient(0, 72, 240, 78, hex(0x7CC35A), hex(0x5EA743));
    // A pond.
    c.ellipse(150, 118, 58, 17, hex(0x3C7F9E));
    c.ellipse(150, 116, 55, 14.5, hex(0x6FB6D8));
    c.ellipse(136, 112, 22, 4, hex(0xBCE3F2), 0.6);
    Dice dice(97);
    grassTufts(c, dice, 76, 150, hex(0x5EA743), 80);
}

void farm(Canvas& c) {
    skyWithGlow(c, hex(0x6FB2E8), hex(0xFFF0D0), 96);
    hills(c, 86, 8, 1.7, hex(0x9CCB62), hex(0x8DBE55));
    c.verticalGradient(0, 100, 240, 50, hex(0xD9B56B), hex(0xC49A4F));
    // Eight furrows run from 36-pixel spacing at the bottom to 22-pixel spacing at y 100,
    // narrowing toward the field's far edge.
    for (int i = 0; i < 8; ++i) {
        c.line(-20 + i * 36, 150, 60 + i * 22, 100, 1.2, hex(0xB88A44), 0.8);
    }
    // A red barn.
    c.outlinedPolygon({{150, 100}, {150, 62}, {176, 44}, {202, 62}, {202, 100}}, hex(0xC0392B),
                      hex(0x6E1F17), 1.0);
    // A white trim strip follows the barn's roof line just above it.
    c.polygon({{144, 64}, {176, 41}, {208, 64}, {204, 66}, {176, 46}, {148, 66}}, hex(0xF4F4F4));
    c.outlinedRoundRect(166, 74, 20, 26, 1, hex(0x8E2A20), hex(0x6E1F17), 0.8);
    c.line(166, 74, 186, 100, 1.2, hex(0xF4F4F4));
    c.line(186, 74, 166, 100, 1.2, hex(0xF4F4F4));
    c.outlinedRoundRect(171, 54, 10, 8, 0.5, hex(0xFFE7A3), hex(0x6E1F17), 0.8);
}

}  // namespace

void SceneArt::background(Canvas& canvas, Backdrop backdrop) {
    // An out-of-range Backdrop matches no case and leaves the canvas untouched; the extents
    // written as 240 and 150 in several backdrops only fill a canvas of that size.
    switch (backdrop) {
        case Backdrop::Meadow:
            meadow(canvas);
            break;
        case Backdrop::Beach:
            beach(canvas);
            break;
        case Backdrop::Reef:
            reef(canvas);
            break;
        case Backdrop::Toyroom:
            toyroom(canvas);
            break;
        case Backdrop::Winter:
            winter(canvas);
            break;
        case Backdrop::Night:
            night(canvas);
            break;
        case Backdrop::City:
            city(canvas);
            break;
        case Backdrop::Space:
            space(canvas);
            break;
        case Backdrop::Garden:
            garden(canvas);
            break;
        case Backdrop::Farm:
            farm(canvas);
            break;
    }
}

void SceneArt::draw(Canvas& canvas, const SceneItem& item) {
    // The Pen is built from the item, so every shape below follows its anchor, scale and flip
    // unless it calls the canvas directly; a Thing with no case draws nothing.
    Pen p(canvas, item);
    switch (item.thing) {
        case Thing::Cloud:
            cloud(p, item);
            break;
        case Thing::Sun:
            sun(p, item);
            break;
        case Thing::Moon:
            moon(p, item);
            break;
        case Thing::Star:
            star(p, item);
            break;
        case Thing::Bird:
            bird(p, item);
            break;
        case Thing::Tree:
            tree(p, item);
            break;
        case Thing::Pine:
            pine(p, item);
            break;
        case Thing::Palm:
            palm(p, item);
            break;
        case Thing::House:
            house(p, item);
            break;
        case Thing::Flower:
            flower(p, item);
            break;
        case Thing::Bush:
            bush(p, item);
            break;
        case Thing::Fence:
            fence(p, item);
            break;
        case Thing::Rock:
            rock(p, item);
            break;
        case Thing::Butterfly:
            butterfly(p, item);
            break;
        case Thing::Balloon:
            balloon(p, item);
            break;
        case Thing::Kite:
            kite(p, item);
            break;
        case Thing::Fish:
            fish(p, item);
            break;
        case Thing::Seaweed:
            seaweed(p, item);
            break;
        case Thing::Bubble:
            bubble(p, item);
            break;
        case Thing::Starfish:
            starfish(p, item);
            break;
        case Thing::Shell:
            shell(p, item);
            break;
        case Thing::Chest:
            chest(p, item);
            break;
        case Thing::Crab:
            crab(p, item);
            break;
        case Thing::Boat:
            boat(p, item);
            break;
        case Thing::Umbrella:
            umbrella(p, item);
            break;
        case Thing::BeachBall:
            beachBall(p, item);
            break;
        case Thing::Jellyfish:
            jellyfish(p, item);
            break;
        case Thing::Block:
            block(p, item);
            break;
        case Thing::Ball:
            ball(p, item);
            break;
        case Thing::Teddy:
            teddy(p, item);
            break;
        case Thing::Car:
            car(p, item);
            break;
        case Thing::Rocket:
            rocket(p, item);
            break;
        case Thing::Duck:
            duck(p, item);
            break;
        case Thing::Drum:
            drum(p, item);
            break;
        case Thing::Snowman:
            snowman(p, item);
            break;
        case Thing::Sled:
            sled(p, item);
            break;
        case Thing::Snowflake:
            snowflake(p, item);
            break;
        case Thing::Building:
            building(p, item);
            break;
        case Thing::Bus:
            bus(p, item);
            break;
        case Thing::TrafficLight:
            trafficLight(p, item);
            break;
        case Thing::Lamp:
            lamp(p, item);
            break;
        case Thing::Planet:
            planet(p, item);
            break;
        case Thing::Ufo:
            ufo(p, item);
            break;
        case Thing::Comet:
            comet(p, item);
            break;
        case Thing::Owl:
            owl(p, item);
            break;
        case Thing::Satellite:
            satellite(p, item);
            break;
        case Thing::Mushroom:
            mushroom(p, item);
            break;
        case Thing::Train:
            train(p, item);
            break;
        case Thing::Bee:
            bee(p, item);
            break;
        case Thing::Heart:
            heart(p, item);
            break;
    }
}
