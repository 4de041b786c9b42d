/*
 * Draws filled shapes into a supersampled buffer of premultiplied RGBA floats and reduces it to an
 * SDL surface. Each drawing call turns its shape into polygons (ellipses, rounded boxes, or
 * capsules around line segments). fillShapes scans every sample row at its centre, pairs edge
 * crossings per shape into column spans, unites the spans of all shapes and hands each to
 * blendSpan, which composites the colour over the samples already there. Calls accumulate in
 * mSamples in call order, later shapes over earlier ones, until toSurface averages each scale x
 * scale block into one pixel.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A half-open range of sample columns in one row.
struct Span {
    int x0;
    int x1;  // exclusive
};

int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

// The sample columns whose centres lie in [a, b) at the given scale.
Span sampleSpan(double a, double b, int scale) {
    // A column's centre lies at (col + 0.5) / scale, so ceil(v * scale - 0.5) is the first column
    // whose centre is at or past v. For a = 1.2, b = 2.0 and scale 4 this gives 5 and 8: columns 5
    // to 7, with centres 1.375 to 1.875.
    int x0 = static_cast<int>(std::ceil(a * scale - 0.5));
    int x1 = static_cast<int>(std::ceil(b * scale - 0.5));
    return Span{x0, x1};
}

// Points where a horizontal line at y crosses the polygon's edges.
void crossings(const std::vector<Pt>& poly, double y, std::vector<double>& out) {
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Pt& a = poly[i];
        const Pt& b = poly[(i + 1) % n];
        // A horizontal edge never crosses a row's centre line and would divide by zero below.
        if (a.y == b.y) {
            continue;
        }
        const double lo = std::min(a.y, b.y);
        const double hi = std::max(a.y, b.y);
        // The half-open test counts a vertex once where the outline passes through it and zero or
        // two times at a peak or dip, so the number of crossings stays even.
        if (y >= lo && y < hi) {
            out.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
}

// Spans of one row: even-odd pairs of the crossings.
void pairSpans(std::vector<double>& xs, int scale, std::vector<Span>& out) {
    // After sorting, the first and second crossings bound the inside, as do the third and fourth,
    // and so on. A lone last crossing is ignored by the i + 1 test.
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        Span s = sampleSpan(xs[i], xs[i + 1], scale);
        // Spans that contain no sample centre are dropped.
        if (s.x1 > s.x0) {
            out.push_back(s);
        }
    }
}

// Sorts spans and joins the overlapping ones.
void mergeSpans(std::vector<Span>& spans) {
    // A span that starts at or before the end of the previous one is joined to it. Because x1 is
    // exclusive, spans that only touch are joined too. The result is disjoint, so overlapping
    // shapes are blended once per sample and not twice.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.x0 <= merged.back().x1) {
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        } else {
            merged.push_back(s);
        }
    }
    spans.swap(merged);
}

int segmentsFor(double radius, int scale) {
    // The count is chosen so that each side is about 3 samples long, clamped to 12..720. For
    // radius 10 at scale 4: 2π·40/3 ≈ 83.8, giving 84.
    const int n = static_cast<int>(std::ceil(2 * kPi * radius * scale / 3.0));
    return clampInt(n, 12, 720);
}

// A capsule around the segment a-b (round ends), as one convex polygon.
std::vector<Pt> capsule(Pt a, Pt b, double radius, int scale) {
    std::vector<Pt> pts;
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    // Half a circle around a is traced from the left of the direction of travel, round the back,
    // then half a circle around b. Together these make one convex outline. Each end has at least 7
    // points. A zero-length segment gives atan2(0, 0) = 0, so the result is a full circle.
    const int half = std::max(6, segmentsFor(radius, scale) / 2);
    for (int i = 0; i <= half; ++i) {
        const double t = angle + kPi / 2 + kPi * i / half;
        pts.push_back(Pt{a.x + radius * std::cos(t), a.y + radius * std::sin(t)});
    }
    for (int i = 0; i <= half; ++i) {
        const double t = angle - kPi / 2 + kPi * i / half;
        pts.push_back(Pt{b.x + radius * std::cos(t), b.y + radius * std::sin(t)});
    }
    return pts;
}

}  // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    // Each channel is x + (y - x)·t, rounded half away from zero and clamped, so t outside 0..1
    // saturates. For example, mixing 0 and 255 at t = 0.5 gives 127.5, which rounds to 128.
    auto m = [t](int x, int y) {
        return clampInt(static_cast<int>(std::lround(x + (y - x) * t)), 0, 255);
    };
    return Rgb{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

Rgb lighter(Rgb c, double t) {
    return mix(c, Rgb{255, 255, 255}, t);
}

Rgb darker(Rgb c, double t) {
    return mix(c, Rgb{0, 0, 0}, t);
}

// Takes bits 16–23, 8–15 and 0–7 as red, green and blue; 0x336699 gives (51, 102, 153).
Rgb hex(unsigned value) {
    return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF)};
}

// Samples start at zero, which means transparent. The buffer holds four floats per sample. For
// example, 100 x 50 at scale 4 is 400 x 200 samples, or 320000 floats. The size is multiplied in
// size_t so large canvases don't overflow int.
Canvas::Canvas(int width, int height, int scale)
    : mWidth(width),
      mHeight(height),
      mScale(scale),
      mSampleWidth(width * scale),
      mSampleHeight(height * scale),
      mSamples(static_cast<std::size_t>(mSampleWidth) * mSampleHeight * 4, 0.0f) {}

// Columns are clipped to the buffer and rows outside it are ignored, so shapes may extend past the
// edges. The premultiplied "over" rule dst = src + dst·(1 - srcA) applies; at alpha 1 the samples
// are simply replaced.
void Canvas::blendSpan(int row, int x0, int x1, const float* p) {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, mSampleWidth);
    if (row < 0 || row >= mSampleHeight || x1 <= x0) {
        return;
    }
    const float keep = 1.0f - p[3];
    float* s = &mSamples[(static_cast<std::size_t>(row) * mSampleWidth + x0) * 4];
    for (int x = x0; x < x1; ++x, s += 4) {
        s[0] = p[0] + s[0] * keep;
        s[1] = p[1] + s[1] * keep;
        s[2] = p[2] + s[2] * keep;
        s[3] = p[3] + s[3] * keep;
    }
}

namespace {

// Alpha is clamped to 0..1 and scales the colour. Opaque red at alpha 0.5 becomes (0.5, 0, 0,
// 0.5).
void premultiply(Rgb c, double alpha, float* out) {
    const float a = static_cast<float>(std::max(0.0, std::min(1.0, alpha)));
    out[0] = static_cast<float>(c.r / 255.0) * a;
    out[1] = static_cast<float>(c.g / 255.0) * a;
    out[2] = static_cast<float>(c.b / 255.0) * a;
    out[3] = a;
}

// Fills shapes: each shape by the even-odd rule over its own contours, the shapes united.
template <typename Blend>
void fillShapes(const std::vector<std::vector<std::vector<Pt>>>& shapes, int scale,
                int sampleHeight, Blend blend) {
    // The bounding rows come from all points. With no points, top stays above bottom and nothing
    // is drawn.
    double top = 1e9;
    double bottom = -1e9;
    for (const auto& shape : shapes) {
        for (const auto& poly : shape) {
            for (const Pt& p : poly) {
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        }
    }
    if (top > bottom) {
        return;
    }
    // The row range is padded by one row on each side and clamped to the buffer.
    const int row0 = clampInt(static_cast<int>(std::floor(top * scale)) - 1, 0, sampleHeight);
    const int row1 = clampInt(static_cast<int>(std::ceil(bottom * scale)) + 1, 0, sampleHeight);
    std::vector<double> xs;
    std::vector<Span> spans;
    for (int row = row0; row < row1; ++row) {
        const double y = (row + 0.5) / scale;
        spans.clear();
        for (const auto& shape : shapes) {
            // The crossings of one shape's contours are paired together, so inner contours cut
            // holes. Pairing shapes separately lets overlapping shapes unite instead of cancelling
            // under even-odd.
            xs.clear();
            for (const auto& poly : shape) {
                crossings(poly, y, xs);
            }
            pairSpans(xs, scale, spans);
        }
        if (spans.empty()) {
            continue;
        }
        mergeSpans(spans);
        for (const Span& s : spans) {
            blend(row, s.x0, s.x1);
        }
    }
}

}  // namespace

// At alpha 1, every sample is replaced.
void Canvas::fill(Rgb c) {
    rect(0, 0, mWidth, mHeight, c, 1.0);
}

void Canvas::polygon(const std::vector<Pt>& points, Rgb c, double alpha) {
    contours({points}, c, alpha);
}

void Canvas::contours(const std::vector<std::vector<Pt>>& shapes, Rgb c, double alpha) {
    float p[4];
    premultiply(c, alpha, p);
    // The braces wrap all contours into one shape, so they are paired together and inner ones
    // become holes.
    fillShapes({shapes}, mScale, mSampleHeight,
               [&](int row, int x0, int x1) { blendSpan(row, x0, x1, p); });
}

void Canvas::rect(double x, double y, double w, double h, Rgb c, double alpha) {
    polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c, alpha);
}

std::vector<Pt> Canvas::roundRectPoints(double x, double y, double w, double h, double radius) {
    // The radius is clamped to 0 up to half the shorter side. Four 11-point quarter arcs (44
    // points) run from the right edge over the top-right corner, then top-left, bottom-left and
    // bottom-right. With radius 0 the points collapse onto the corners.
    radius = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    std::vector<Pt> pts;
    const int quarter = 10;
    const Pt centres[4] = {{x + w - radius, y + radius},
                           {x + radius, y + radius},
                           {x + radius, y + h - radius},
                           {x + w - radius, y + h - radius}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= quarter; ++i) {
            const double t = -kPi / 2 * k - kPi / 2 * i / quarter;
            pts.push_back(
                Pt{centres[k].x + radius * std::cos(t), centres[k].y + radius * std::sin(t)});
        }
    }
    return pts;
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Rgb c, double alpha) {
    polygon(roundRectPoints(x, y, w, h, radius), c, alpha);
}

std::vector<Pt> Canvas::ellipsePoints(double cx, double cy, double rx, double ry) {
    // Uses a fixed scale of 4, since this static function has no canvas and so no mScale.
    const int n = segmentsFor(std::max(rx, ry), 4);
    std::vector<Pt> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        pts.push_back(Pt{cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return pts;
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgb c, double alpha) {
    polygon(ellipsePoints(cx, cy, rx, ry), c, alpha);
}

void Canvas::ring(double cx, double cy, double inner, double outer, Rgb c, double alpha) {
    // Both circles are contours of one shape, so the even-odd rule leaves the inner disc empty.
    contours({ellipsePoints(cx, cy, outer, outer), ellipsePoints(cx, cy, inner, inner)}, c, alpha);
}

void Canvas::pie(double cx, double cy, double r, double from, double to, Rgb c, double alpha) {
    std::vector<Pt> pts{{cx, cy}};
    // The segment count is the full circle's count scaled by the arc's share and truncated, with a
    // minimum of 4. Radius 10 at scale 4 over 90° gives 84·0.25 = 21. y is subtracted so angles
    // turn counter-clockwise on screen.
    const int n = std::max(4, static_cast<int>(segmentsFor(r, mScale) * (to - from) / 360.0));
    for (int i = 0; i <= n; ++i) {
        const double t = (from + (to - from) * i / n) * kPi / 180.0;
        pts.push_back(Pt{cx + r * std::cos(t), cy - r * std::sin(t)});
    }
    polygon(pts, c, alpha);
}

void Canvas::line(double x1, double y1, double x2, double y2, double width, Rgb c, double alpha) {
    polyline({{x1, y1}, {x2, y2}}, width, c, alpha);
}

void Canvas::polyline(const std::vector<Pt>& points, double width, Rgb c, double alpha,
                      bool closed) {
    std::vector<std::vector<std::vector<Pt>>> shapes;
    const std::size_t n = points.size();
    // With n = 0, n - 1 would wrap, but the n >= 2 test stops the loop before any segment.
    // `closed` adds the segment from the last point back to the first.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; n >= 2 && i < segments; ++i) {
        // Each segment is its own capsule shape. Filling all of them in one pass blends the
        // overlapping round joints once.
        shapes.push_back({capsule(points[i], points[(i + 1) % n], width / 2, mScale)});
    }
    float p[4];
    premultiply(c, alpha, p);
    fillShapes(shapes, mScale, mSampleHeight,
               [&](int row, int x0, int x1) { blendSpan(row, x0, x1, p); });
}

void Canvas::curve(Pt a, Pt control, Pt b, double width, Rgb c, double alpha) {
    std::vector<Pt> pts;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        // The quadratic Bézier is u²a + 2ut·control + t²b at 17 points. At t = 0.5 the point is (a
        // + 2·control + b) / 4.
        pts.push_back(Pt{u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                         u * u * a.y + 2 * u * t * control.y + t * t * b.y});
    }
    polyline(pts, width, c, alpha);
}

void Canvas::verticalGradient(double x, double y, double w, double h, Rgb top, Rgb bottom,
                              double alpha) {
    // Rows whose centres lie in [y, y + h) are included, using the same rounding as sampleSpan for
    // columns. Each row is blended directly, without a polygon pass.
    const int row0 = clampInt(static_cast<int>(std::ceil(y * mScale - 0.5)), 0, mSampleHeight);
    const int row1 =
        clampInt(static_cast<int>(std::ceil((y + h) * mScale - 0.5)), 0, mSampleHeight);
    const Span cols = sampleSpan(x, x + w, mScale);
    for (int row = row0; row < row1; ++row) {
        // t is the fraction of the row's centre down the box. When h <= 0, t is 0 and the row
        // range is empty anyway.
        const double t = h > 0 ? ((row + 0.5) / mScale - y) / h : 0;
        const Rgb c = mix(top, bottom, std::max(0.0, std::min(1.0, t)));
        float p[4];
        premultiply(c, alpha, p);
        blendSpan(row, cols.x0, cols.x1, p);
    }
}

void Canvas::gradientPolygon(const std::vector<Pt>& points, Rgb top, Rgb bottom, double y0,
                             double y1, double alpha) {
    fillShapes({{points}}, mScale, mSampleHeight, [&](int row, int x0, int x1) {
        const double y = (row + 0.5) / mScale;
        // Rows above y0 take the top colour and rows below y1 the bottom one. If y1 <= y0, the top
        // colour is used throughout.
        const double t = y1 > y0 ? std::max(0.0, std::min(1.0, (y - y0) / (y1 - y0))) : 0.0;
        float p[4];
        premultiply(mix(top, bottom, t), alpha, p);
        blendSpan(row, x0, x1, p);
    });
}

void Canvas::outlinedEllipse(double cx, double cy, double rx, double ry, Rgb fill, Rgb outline,
                             double ow) {
    // Both are opaque: the outline disc, grown by ow, is covered by the fill except for a band ow
    // wide.
    ellipse(cx, cy, rx + ow, ry + ow, outline);
    ellipse(cx, cy, rx, ry, fill);
}

void Canvas::outlinedRoundRect(double x, double y, double w, double h, double radius, Rgb fill,
                               Rgb outline, double ow) {
    // The radius grows by ow too, so the outline's corners stay concentric with the fill's.
    roundRect(x - ow, y - ow, w + 2 * ow, h + 2 * ow, radius + ow, outline);
    roundRect(x, y, w, h, radius, fill);
}

void Canvas::outlinedPolygon(const std::vector<Pt>& points, Rgb fill, Rgb outline, double ow) {
    // The outline is the polygon united with capsules of radius ow along every edge, including the
    // closing one. It reaches ow outside the edges, and the fill drawn afterwards covers the part
    // inside.
    std::vector<std::vector<std::vector<Pt>>> shapes{{points}};
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        shapes.push_back({capsule(points[i], points[(i + 1) % n], ow, mScale)});
    }
    float p[4];
    premultiply(outline, 1.0, p);
    fillShapes(shapes, mScale, mSampleHeight,
               [&](int row, int x0, int x1) { blendSpan(row, x0, x1, p); });
    polygon(points, fill);
}

SDL_Surface* Canvas::toSurface() const {
    // The masks put red in the lowest byte and alpha in the highest. Returns nullptr if the
    // surface cannot be created.
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, mWidth, mHeight, 32, 0x000000FF,
                                          0x0000FF00, 0x00FF0000, 0xFF000000);
    if (s == nullptr) {
        return nullptr;
    }
    SDL_LockSurface(s);
    const double n = static_cast<double>(mScale) * mScale;
    for (int y = 0; y < mHeight; ++y) {
        // Rows are found through the pitch, which can exceed width·4.
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < mWidth; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < mScale; ++sy) {
                const float* p =
                    &mSamples[(static_cast<std::size_t>(y * mScale + sy) * mSampleWidth +
                               static_cast<std::size_t>(x) * mScale) *
                              4];
                for (int sx = 0; sx < mScale; ++sx, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            Uint32 pixel = 0;
            if (sum[3] > 0) {
                auto channel = [&](double v) {
                    return static_cast<Uint32>(clampInt(static_cast<int>(std::lround(v)), 0, 255));
                };
                // Alpha is the mean coverage. Colour is divided by the summed alpha, so edge
                // pixels keep full colour. At scale 4 with 8 of 16 samples opaque red: alpha =
                // 8/16·255 = 127.5, giving 128, and red = 8/8·255 = 255.
                const Uint32 a = channel(sum[3] / n * 255.0);
                if (a > 0) {
                    pixel = channel(sum[0] / sum[3] * 255.0) |
                            channel(sum[1] / sum[3] * 255.0) << 8 |
                            channel(sum[2] / sum[3] * 255.0) << 16 | a << 24;
                }
            }
            out[x] = pixel;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}
