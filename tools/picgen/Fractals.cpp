// Iterated functions: escape-time sets, root basins, a branching tree and a
// six-fold crystal.
#include <cmath>
#include <complex>
#include <vector>

#include "tools/picgen/Scenes.h"

namespace picgen {
namespace {

// A cyclic palette built from cosines (smooth, no visible seams).
Col Cosine(double t, Col a, Col b, Col c, Col d)
{
    // Each channel is its bias plus its amplitude times a cosine of (c * t + d) turns, so with c
    // at 1 the palette repeats whenever t grows by 1. Keep b no larger than a, and a + b at most
    // 1, or a channel leaves 0..1.
    return {a.r + b.r * std::cos(2 * kPi * (c.r * t + d.r)), a.g + b.g * std::cos(2 * kPi * (c.g * t + d.g)),
            a.b + b.b * std::cos(2 * kPi * (c.b * t + d.b))};
}

} // namespace

void MandelbrotValley(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double cx = -0.7453, cy = 0.1127, span = 0.0105;
    c.Fill(
        [&](double x, double y) {
            // Both axes share one scale, with span as the width of the view, so shapes keep their
            // proportions on a canvas of any aspect ratio.
            const double re = cx + (x / W - 0.5) * span, im = cy + (y / H - 0.5) * span * H / W;
            double zr = 0, zi = 0;
            int i = 0;
            const int limit = 250;
            // The limit of 256 on the squared length lies far beyond the 4 that proves escape; the
            // larger value makes the fractional count below more accurate.
            for (; i < limit && zr * zr + zi * zi < 256; ++i) {
                const double t = zr * zr - zi * zi + re;
                zi = 2 * zr * zi + im;
                zr = t;
            }
            // This must return before the logarithms, since a point that stays bounded can have a
            // squared length below 1, and the nested log2 would give NaN.
            if (i == limit)
                return Col{0.02, 0.01, 0.04};
            // Turns the whole step count into a continuous one. A squared length of 256 at step i
            // gives i + 1 - 2; just under 256 there becomes about 65536 a step later and gives i +
            // 2 - 3, the same value, so no bands show.
            const double smooth = i + 1 - std::log2(std::log2(zr * zr + zi * zi) / 2);
            const double t = std::sqrt(smooth) * 0.35;
            return Cosine(t, {0.5, 0.45, 0.5}, {0.5, 0.45, 0.45}, {1, 1, 1}, {0.0, 0.15, 0.3}) * Clamp01(smooth / 25);
        },
        2, 0.3);
}

void JuliaSpirals(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const std::complex<double> k(-0.8, 0.156);
    c.Fill(
        [&](double x, double y) {
            double zr = (x / W - 0.5) * 3.0, zi = (y / H - 0.5) * 3.0 * H / W;
            int i = 0;
            // Keeps the closest approach of the orbit to the circle of radius 0.5, measured on
            // squared lengths. It colours the interior and adds a white sheen outside.
            double trap = 1e9;
            for (; i < 300 && zr * zr + zi * zi < 64; ++i) {
                const double t = zr * zr - zi * zi + k.real();
                zi = 2 * zr * zi + k.imag();
                zr = t;
                trap = std::min(trap, std::fabs(zr * zr + zi * zi - 0.25));
            }
            if (i == 300)
                return Mix(Hex(0x0A0420), Hex(0xFFD27A), Clamp01(1 - trap * 6));
            const double smooth = i + 1 - std::log2(std::log2(zr * zr + zi * zi) / 2);
            const Col base = Cosine(smooth * 0.045, {0.55, 0.4, 0.55}, {0.45, 0.4, 0.45}, {1, 1, 1}, {0.75, 0.9, 0.1});
            return base * Smooth(0, 10, smooth) + Hex(0xFFFFFF) * (0.25 * std::exp(-trap * 30));
        },
        2, 0.12);
}

void NewtonBasins(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Col roots[] = {Hex(0xE0475A), Hex(0x3EB8A6), Hex(0xF2B33D)};
    // The three cube roots of 1, in the same order as the colours in roots; the index k is used
    // for both arrays.
    const std::complex<double> r[] = {{1, 0}, {-0.5, std::sqrt(3.0) / 2}, {-0.5, -std::sqrt(3.0) / 2}};
    c.Fill(
        [&](double x, double y) {
            std::complex<double> z((x / W - 0.5) * 2.6, (y / H - 0.5) * 2.6 * H / W);
            for (int i = 0; i < 60; ++i) {
                const std::complex<double> z2 = z * z;
                // Near zero the derivative 3z² vanishes and the division below would throw z far
                // away. The norm is a squared length, so this stops at about |z| < 1e-5 and leaves
                // the pixel dark.
                if (std::norm(z2) < 1e-20)
                    break;
                z -= (z2 * z - 1.0) / (3.0 * z2);
                for (int k = 0; k < 3; ++k)
                    if (std::norm(z - r[k]) < 1e-6) {
                        // Fewer steps give a brighter pixel: i = 0 gives 1, i = 10 about 0.39. The
                        // mix weight can reach 1.1, slightly past the root colour, because Mix
                        // doesn't clamp.
                        const double shade = std::pow(0.91, i);
                        return Mix(Hex(0x0C0A18), roots[k], 0.25 + 0.85 * shade) + Col{1, 1, 1} * (0.15 * shade * shade);
                    }
            }
            return Hex(0x0C0A18);
        },
        2, 0.15);
}

void Lyapunov(Canvas& c)
{
    const double W = c.W(), H = c.H();
    // The sequence AB repeated; a runs left to right, b bottom to top.
    c.Fill(
        [&](double x, double y) {
            const double a = 2.6 + (x / W) * 1.4, b = 2.6 + (1 - y / H) * 1.4 * H / W * 1.33;
            double v = 0.5, lambda = 0;
            // Lets the orbit settle before measuring. The count is even, so the measured steps
            // start again with a.
            for (int n = 0; n < 30; ++n)
                v = (n % 2 ? b : a) * v * (1 - v);
            // One log per block of four: the product stays in range.
            const int N = 80;
            for (int n = 0; n < N; n += 4) {
                double product = 1;
                for (int k = 0; k < 4; ++k) {
                    const double r = k % 2 ? b : a;
                    v = r * v * (1 - v);
                    product *= std::fabs(r * (1 - 2 * v));
                }
                // The tiny addend keeps the logarithm finite when a factor is exactly zero, as
                // when v lands on 0.5.
                lambda += std::log(product + 1e-300);
            }
            lambda /= N;
            // A negative average means that nearby orbits converge, drawn in gold; otherwise they
            // spread apart, drawn in blue. The square root stretches the weak end: -0.25 already
            // gives t = 0.5.
            if (lambda < 0) {
                const double t = Clamp01(std::pow(-lambda, 0.5));
                return Mix(Mix(Hex(0xFFE89A), Hex(0xE0A020), Smooth(0.0, 0.5, t)), Hex(0x3A1A00), Smooth(0.5, 1.0, t));
            }
            return Mix(Hex(0x1A3A9A), Hex(0x040820), Smooth(0.0, 0.6, lambda));
        },
        2, 0.3);
}

void AutumnTree(Canvas& c)
{
    const double W = c.W(), H = c.H();
    c.Fill([&](double x, double y) {
        const double t = y / H;
        const Col sky = Mix(Hex(0xF3C78A), Hex(0xE8684A), Smooth(0.1, 0.8, t));
        const double horizon = H * 0.82 - 10 * std::sin(x / 60);
        if (y > horizon)
            return Mix(Hex(0x5A3A22), Hex(0x2A1A12), Clamp01((y - horizon) / 70)) * (0.85 + 0.3 * Fbm(x / 5, y / 3, 2, 3u));
        return sky + Hex(0xFFE0A0) * (0.5 * std::exp(-std::hypot(x - W * 0.5, y - H * 0.7) / 120));
    });
    Rng rng(2024);
    struct Leaf {
        Point p;
        Col col;
        double r;
    };
    // Leaves are collected during the recursion and drawn afterwards, so no later branch can cover
    // them.
    std::vector<Leaf> leaves;
    const Col trunk = Hex(0x2A1A14);
    const std::function<void(Point, double, double, double, int)> branch = [&](Point p, double ang, double len, double width,
                                                                               int depth) {
        const Point q{p.x + std::cos(ang) * len, p.y + std::sin(ang) * len};
        c.Stroke(p, q, width, width * 0.7, trunk);
        if (depth == 0) {
            for (int i = 0; i < 5; ++i)
                leaves.push_back(
                    {{q.x + rng.U(-9, 9), q.y + rng.U(-9, 9)}, Mix(Hex(0xFFB326), Hex(0xC8321E), rng.U()), rng.U(2.2, 4.2)});
            return;
        }
        // Depths 8 and 7 fork in two and depths 6 to 1 in three, giving 4 * 729 = 2916 tips with
        // five leaves each. One more level would triple the work.
        const int kids = depth > 6 ? 2 : 3;
        for (int k = 0; k < kids; ++k) {
            const double spread = kids == 2 ? (k ? 0.42 : -0.38) : (k - 1) * 0.5;
            branch(q, ang + spread + rng.U(-0.18, 0.18), len * rng.U(0.68, 0.8), width * 0.68, depth - 1);
        }
    };
    // Starts upwards, as y grows downwards and -kPi / 2 therefore points to the top.
    branch({W * 0.5, H * 0.86}, -kPi / 2, H * 0.2, 11, 8);
    for (const Leaf& l : leaves)
        c.Disc(l.p.x, l.p.y, l.r, l.col, 0.85);
    for (int i = 0; i < 90; ++i) {
        const double x = rng.U(0, W), y = rng.U(H * 0.55, H);
        c.Disc(x, y, rng.U(1.5, 3.2), Mix(Hex(0xFF9A20), Hex(0xA8281A), rng.U()), 0.9);
    }
}

void Snowflake(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point o{W / 2, H / 2};
    c.Fill([&](double x, double y) {
        const double d = std::hypot(x - o.x, y - o.y) / W;
        return Mix(Hex(0x5A8FD8), Hex(0x0B1A4A), Smooth(0, 0.75, d)) + Col{1, 1, 1} * (0.6 * StarField(x, y, 14, 0.25, 6u));
    });
    // A six-fold crystal: each arm carries side branches that branch again.
    const Col ice = Hex(0xEAF6FF);
    const std::function<void(Point, double, double, double, int)> arm = [&](Point p, double ang, double len, double w,
                                                                            int depth) {
        const Point q{p.x + std::cos(ang) * len, p.y + std::sin(ang) * len};
        c.Stroke(p, q, w, w * 0.5, ice, 0.95);
        if (depth == 0)
            return;
        for (int k = 1; k <= 4; ++k) {
            const double f = k / 5.0;
            const Point s{p.x + std::cos(ang) * len * f, p.y + std::sin(ang) * len * f};
            // Side branches shorten towards the tip: 0.34, 0.26, 0.18 and 0.10 of the parent
            // length at the top level, and 0.8 of those one level down.
            const double sub = len * (0.42 - 0.08 * k) * (depth == 2 ? 1 : 0.8);
            arm(s, ang + kPi / 3, sub, w * 0.6, depth - 1);
            arm(s, ang - kPi / 3, sub, w * 0.6, depth - 1);
        }
    };
    // One arm makes 1 + 8 + 64 = 73 strokes. Side branches turn by the same 60 degrees as the
    // arms, so they run parallel to other arms.
    for (int i = 0; i < 6; ++i)
        arm(o, i * kPi / 3 - kPi / 2, W * 0.4, 5, 2);
    std::vector<Point> hex;
    for (int i = 0; i < 6; ++i)
        hex.push_back({o.x + std::cos(i * kPi / 3) * 26, o.y + std::sin(i * kPi / 3) * 26});
    // Drawn after the arms to cover their joint. Its corners sit at multiples of 60 degrees while
    // the first arm points straight up, so the arms leave through the middles of its sides.
    c.Polygon(hex, Hex(0xD2ECFF), 0.9);
    c.Glow(o.x, o.y, 60, Hex(0x8AC8FF), 0.35);
}

} // namespace picgen
