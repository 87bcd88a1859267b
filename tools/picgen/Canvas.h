#pragma once
// A floating-point RGB canvas with the few drawing operations the reward
// pictures need: a per-pixel shader with adaptive anti-aliasing, and
// anti-aliased discs, strokes and polygons blended on top.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artkit/ImageFile.h"
#include "tools/artkit/Noise.h"

namespace picgen {

using artkit::Clamp01;
using artkit::Fbm;
using artkit::Hash;
using artkit::Hash01;
using artkit::kPi;
using artkit::Ridged;
using artkit::Rng;
using artkit::Smooth;
using artkit::ValueNoise;

struct Col {
    double r = 0, g = 0, b = 0;
};
inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator-(Col a, Col b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Col operator*(Col a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Col operator*(double k, Col a) { return a * k; }
inline Col operator*(Col a, Col b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Col Mix(Col a, Col b, double t) { return a + (b - a) * t; }
Col Hex(std::uint32_t rgb);
Col Hsv(double h, double s, double v); // h in turns

struct Point {
    double x = 0, y = 0;
};

// Returns the colour at (x, y) in pixel units, (0, 0) the top-left corner.
using Shader = std::function<Col(double x, double y)>;
// Returns coverage 0..1 (and writes the colour) for local effects.
using AlphaShader = std::function<double(double x, double y, Col& out)>;

class Canvas {
public:
    Canvas(int w, int h);
    int W() const { return w_; }
    int H() const { return h_; }
    Col& At(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    const Col& At(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    // Samples each pixel centre, then supersamples (grid x grid) the pixels
    // that differ noticeably from a neighbour.
    void Fill(const Shader& shade, int grid = 2, double threshold = 0.15);
    // Adds shade() at each pixel centre: fine detail (stars) that would only
    // make Fill supersample without need.
    void Add(const Shader& shade);
    // Blends shade() over the canvas inside a box, supersampled everywhere.
    void Blend(double x0, double y0, double x1, double y1, const AlphaShader& shade, int grid = 2);

    void Disc(double cx, double cy, double r, Col c, double alpha = 1, double soft = 1);
    void Glow(double cx, double cy, double r, Col c, double strength); // additive
    void Stroke(Point a, Point b, double ra, double rb, Col c, double alpha = 1);
    void Polygon(const std::vector<Point>& pts, Col c, double alpha = 1);
    void PolygonShaded(const std::vector<Point>& pts, const Shader& shade, double alpha = 1);

    // 8 bits a channel with ordered dithering; the bottom-left colour is kept
    // for the bottom-left pixel alone unless it is black.
    artkit::Pixels ToPixels() const;

private:
    void Put(int x, int y, Col c, double a);
    int w_, h_;
    std::vector<Col> px_;
};

} // namespace picgen
