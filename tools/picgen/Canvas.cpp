/*
 * Paints shapes and shaded areas into a buffer of floating-point colours, then turns it into
 * opaque 8-bit pixels. Fill overwrites the whole canvas, so it comes before anything that should
 * stay visible; later calls work on what earlier ones left. Disc, Stroke and the polygon methods
 * compute a coverage for each pixel and hand it to Put, which clips and mixes, while Add, Blend
 * and Glow change pixels directly. Light added by Add and Glow is not limited until ToPixels
 * clamps it.
 */
#include "tools/picgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace picgen {

Col Hex(std::uint32_t rgb) { return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0}; }

// The hue counts in whole turns and wraps, so -0.25 becomes 0.75, then 4.5: sector 4 with f = 0.5.
Col Hsv(double h, double s, double v)
{
    h = (h - std::floor(h)) * 6;
    // A tiny negative hue can round up to exactly 6 above; the remainder brings it back to sector
    // 0.
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}

// Takes one sample at each pixel centre, then resamples with grid x grid points only where
// neighbours differ by more than the threshold. Detail that falls between the centres without
// changing any of them is not noticed.
void Canvas::Fill(const Shader& shade, int grid, double threshold)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            At(x, y) = shade(x + 0.5, y + 0.5);
    // The marks are finished before any pixel is resampled, so averaged colours cannot influence
    // which pixels count as edges. Both pixels of a differing pair are marked.
    std::vector<std::uint8_t> rough(px_.size(), 0);
    const auto differs = [threshold](const Col& a, const Col& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > threshold;
    };
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
            if (x + 1 < w_ && differs(px_[i], px_[i + 1]))
                rough[i] = rough[i + 1] = 1;
            if (y + 1 < h_ && differs(px_[i], px_[i + w_]))
                rough[i] = rough[i + w_] = 1;
        }
    }
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (!rough[static_cast<std::size_t>(y) * w_ + x])
                continue;
            Col sum;
            for (int j = 0; j < grid; ++j)
                for (int i = 0; i < grid; ++i)
                    sum = sum + shade(x + (i + 0.5) / grid, y + (j + 0.5) / grid);
            At(x, y) = sum * (1.0 / (grid * grid));
        }
    }
}

void Canvas::Add(const Shader& shade)
{
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            At(x, y) = At(x, y) + shade(x + 0.5, y + 0.5);
}

// Pixels off the canvas are ignored, so callers need no exact clipping; an opacity above 1 counts
// as 1.
void Canvas::Put(int x, int y, Col c, double a)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0)
        return;
    Col& p = At(x, y);
    p = Mix(p, c, std::min(a, 1.0));
}

// The shader returns the opacity at a point and stores the colour in its third argument. The box
// limits which pixels are visited, rounded outwards to whole pixels.
void Canvas::Blend(double x0, double y0, double x1, double y1, const AlphaShader& shade, int grid)
{
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w_, static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(h_, static_cast<int>(std::ceil(y1)));
    const double n = grid * grid;
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            Col sum;
            double cover = 0;
            for (int j = 0; j < grid; ++j) {
                for (int i = 0; i < grid; ++i) {
                    Col c;
                    const double a = Clamp01(shade(x + (i + 0.5) / grid, y + (j + 0.5) / grid, c));
                    // Weighting by opacity here keeps clear samples from tinting the result. With
                    // grid 2 and two of four samples opaque, the old pixel keeps half its weight
                    // and each opaque sample adds a quarter.
                    sum = sum + c * a;
                    cover += a;
                }
            }
            if (cover <= 0)
                continue;
            Col& p = At(x, y);
            p = p * (1 - cover / n) + sum * (1 / n);
        }
    }
}

void Canvas::Disc(double cx, double cy, double r, Col c, double alpha, double soft)
{
    const int x0 = static_cast<int>(std::floor(cx - r - soft)), x1 = static_cast<int>(std::ceil(cx + r + soft));
    const int y0 = static_cast<int>(std::floor(cy - r - soft)), y1 = static_cast<int>(std::ceil(cy + r + soft));
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
            // Signed distance from the rim, negative inside. Coverage is 0.5 on the rim and runs
            // from 1 to 0 across a band soft pixels wide, so soft must be above zero.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r;
            // Discs thinner than a pixel fade instead of vanishing between centres: a radius of
            // 0.2 gives at most 0.4 of the opacity.
            Put(x, y, c, alpha * Clamp01(0.5 - d / soft) * std::min(1.0, 2 * r));
        }
}

void Canvas::Glow(double cx, double cy, double r, Col c, double strength)
{
    // At three radii the falloff is exp(-9), about 0.0001, so cutting the square off there leaves
    // no visible edge.
    const int x0 = static_cast<int>(cx - 3 * r), x1 = static_cast<int>(cx + 3 * r) + 1;
    const int y0 = static_cast<int>(cy - 3 * r), y1 = static_cast<int>(cy + 3 * r) + 1;
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
            const double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / r;
            At(x, y) = At(x, y) + c * (strength * std::exp(-(dx * dx + dy * dy)));
        }
}

void Canvas::Stroke(Point a, Point b, double ra, double rb, Col c, double alpha)
{
    const double rmax = std::max(ra, rb) + 1;
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - rmax));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + rmax));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - rmax));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + rmax));
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The lower bound avoids dividing by zero when both ends coincide; t is then 0 and the stroke
    // becomes a dot of radius ra.
    const double len2 = std::max(dx * dx + dy * dy, 1e-12);
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // Position of the nearest point along the segment; clamping it to the ends gives round
            // caps, and the radius is interpolated at the same position.
            const double t = Clamp01((px * dx + py * dy) / len2);
            const double r = ra + (rb - ra) * t;
            const double d = std::hypot(px - dx * t, py - dy * t) - r;
            Put(x, y, c, alpha * Clamp01(0.5 - d) * std::min(1.0, 2 * r));
        }
}

void Canvas::Polygon(const std::vector<Point>& pts, Col c, double alpha)
{
    PolygonShaded(
        pts, [c](double, double) { return c; }, alpha);
}

void Canvas::PolygonShaded(const std::vector<Point>& pts, const Shader& shade, double alpha)
{
    if (pts.size() < 3)
        return;
    double minx = pts[0].x, maxx = minx, miny = pts[0].y, maxy = miny;
    for (const Point& p : pts) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    for (int y = std::max(0, static_cast<int>(miny) - 1); y <= std::min(h_ - 1, static_cast<int>(maxy) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(minx) - 1); x <= std::min(w_ - 1, static_cast<int>(maxx) + 1); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double best = 1e30;
            bool inside = false;
            // Starting j at the last point closes the outline without repeating the first.
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Point a = pts[j], b = pts[i];
                // Even-odd test: each crossing to the right of the pixel centre flips the state.
                // Comparing the two ends this way counts a shared corner once and skips level
                // edges, which would divide by zero.
                if ((b.y > py) != (a.y > py) && px < (a.x - b.x) * (py - b.y) / (a.y - b.y) + b.x)
                    inside = !inside;
                const double ex = b.x - a.x, ey = b.y - a.y;
                const double t = Clamp01(((px - a.x) * ex + (py - a.y) * ey) / std::max(ex * ex + ey * ey, 1e-12));
                best = std::min(best, std::hypot(px - a.x - ex * t, py - a.y - ey * t));
            }
            // The distance to the nearest edge softens the outline over one pixel: a centre 0.2
            // inside gets 0.7, one 0.2 outside gets 0.3.
            const double cover = Clamp01(0.5 + (inside ? best : -best));
            if (cover > 0)
                Put(x, y, shade(px, py), alpha * cover);
        }
}

artkit::Pixels Canvas::ToPixels() const
{
    artkit::Pixels out{w_, h_, std::vector<std::uint32_t>(px_.size())};
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Col& c = At(x, y);
            const double ch[3] = {c.r, c.g, c.b};
            std::uint32_t argb = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                // The offset varies with position and channel, to break up banding in smooth
                // gradients. A level of 127.5 becomes 127 with a hash of 0.3 and 128 with 0.6.
                const double dither = Hash01(x, y, 7u + static_cast<std::uint32_t>(k)) - 0.5;
                const double v = std::floor(Clamp01(ch[k]) * 255 + 0.5 + dither);
                argb |= static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)) << (16 - 8 * k);
            }
            out.Argb[static_cast<std::size_t>(y) * w_ + x] = argb;
        }
    // The thumbnail leaves out every pixel of the bottom-left colour: keep that
    // colour to the one pixel (unless it is black, which shows as itself).
    const std::size_t bl = static_cast<std::size_t>(h_ - 1) * w_;
    // Read only after every pixel is rounded, since dithering decides the final key. The canvas
    // must have at least one pixel.
    const std::uint32_t key = out.Argb[bl];
    if (key & 0xFFFFFFu) {
        // Only blue moves, by one step; a full blue goes down because adding 1 would carry into
        // green. 0xFF204080 becomes 0xFF204081, and 0xFF2040FF becomes 0xFF2040FE.
        for (std::size_t i = 0; i < out.Argb.size(); ++i)
            if (i != bl && out.Argb[i] == key)
                out.Argb[i] = (key & 0xFF) == 255 ? key - 1 : key + 1;
    }
    return out;
}

} // namespace picgen
