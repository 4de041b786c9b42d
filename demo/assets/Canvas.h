#pragma once

#include <SDL.h>

#include <vector>

// A colour with components 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colour t of the way from a to b (t from 0 to 1).
Rgb mix(Rgb a, Rgb b, double t);
// a mixed with white / black by t.
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);
// 0xRRGGBB as a colour.
Rgb hex(unsigned value);

struct Pt {
    double x = 0;
    double y = 0;
};

// A picture drawn in pixel coordinates but kept at a higher resolution (each pixel is
// scale x scale samples), so that the shapes come out smoothly edged when the canvas is
// reduced to its real size. Starts fully transparent; shapes are filled polygons (circles,
// ellipses, thick lines and rounded boxes become polygons), composited over what is there
// with an opacity. Pure arithmetic, so the same drawing always gives the same pixels.
class Canvas {
  public:
    Canvas(int width, int height, int scale = 4);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Fills the whole canvas with an opaque colour.
    void fill(Rgb c);
    // A filled polygon (even-odd rule); several contours make holes.
    void polygon(const std::vector<Pt>& points, Rgb c, double alpha = 1.0);
    void contours(const std::vector<std::vector<Pt>>& shapes, Rgb c, double alpha = 1.0);
    void rect(double x, double y, double w, double h, Rgb c, double alpha = 1.0);
    void roundRect(double x, double y, double w, double h, double radius, Rgb c,
                   double alpha = 1.0);
    void ellipse(double cx, double cy, double rx, double ry, Rgb c, double alpha = 1.0);
    void circle(double cx, double cy, double r, Rgb c, double alpha = 1.0) {
        ellipse(cx, cy, r, r, c, alpha);
    }
    // A ring between two radii.
    void ring(double cx, double cy, double inner, double outer, Rgb c, double alpha = 1.0);
    // A pie slice; angles in degrees, counter-clockwise from the positive x axis (y up).
    void pie(double cx, double cy, double r, double from, double to, Rgb c, double alpha = 1.0);
    // A line of the given width with round ends.
    void line(double x1, double y1, double x2, double y2, double width, Rgb c, double alpha = 1.0);
    void polyline(const std::vector<Pt>& points, double width, Rgb c, double alpha = 1.0,
                  bool closed = false);
    // A quadratic curve from a to b bent towards control, drawn as a line.
    void curve(Pt a, Pt control, Pt b, double width, Rgb c, double alpha = 1.0);
    // Rows from top to bottom blend from one colour to the other.
    void verticalGradient(double x, double y, double w, double h, Rgb top, Rgb bottom,
                          double alpha = 1.0);

    // A polygon whose rows blend from top (at y0) to bottom (at y1).
    void gradientPolygon(const std::vector<Pt>& points, Rgb top, Rgb bottom, double y0, double y1,
                         double alpha = 1.0);

    // Shapes with an outline of width ow around them (the outline is drawn first, grown by
    // ow, and the shape on top).
    void outlinedEllipse(double cx, double cy, double rx, double ry, Rgb fill, Rgb outline,
                         double ow = 1.0);
    void outlinedCircle(double cx, double cy, double r, Rgb fill, Rgb outline, double ow = 1.0) {
        outlinedEllipse(cx, cy, r, r, fill, outline, ow);
    }
    void outlinedRoundRect(double x, double y, double w, double h, double radius, Rgb fill,
                           Rgb outline, double ow = 1.0);
    void outlinedPolygon(const std::vector<Pt>& points, Rgb fill, Rgb outline, double ow = 1.0);

    // The canvas at its real size as a 32-bit RGBA surface (the caller frees it). Each pixel
    // is the average of its samples; colours of partly covered pixels are not darkened.
    SDL_Surface* toSurface() const;

    // The outline of shapes as polygons, for callers that compose their own.
    static std::vector<Pt> ellipsePoints(double cx, double cy, double rx, double ry);
    static std::vector<Pt> roundRectPoints(double x, double y, double w, double h, double radius);

  private:
    void blendSpan(int row, int x0, int x1, const float* premultiplied);

    int mWidth;
    int mHeight;
    int mScale;
    int mSampleWidth;
    int mSampleHeight;
    // Premultiplied r, g, b, a per sample, 0 to 1.
    std::vector<float> mSamples;
};
