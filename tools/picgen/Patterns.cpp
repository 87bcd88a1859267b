// Symmetry and ornament, and life under water.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/picgen/Scenes.h"

namespace picgen {

// Polar coordinates are folded into one wedge before noise is sampled, so the noise itself comes
// out mirrored and needs no symmetry of its own. The radius is scaled so that 1 is the largest
// circle that fits the canvas.
void Kaleidoscope(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double R = std::min(W, H) / 2;
    c.Fill(
        [&](double x, double y) {
            const double dx = x - W / 2, dy = y - H / 2;
            const double r = std::hypot(dx, dy) / R;
            double a = std::atan2(dy, dx);
            // Fold into one wedge of twelve, mirrored.
            const double wedge = kPi / 6;
            // Adding a full turn first keeps the value positive, because atan2 can return a
            // negative angle and fmod keeps the sign. The remainder covers two wedges, 0 to 60
            // degrees, and the second is reflected onto the first: 40 degrees becomes 60 - 40 =
            // 20. Both sides of a seam thus get the same angle and no edge shows.
            a = std::fmod(a + 2 * kPi, wedge * 2);
            if (a > wedge)
                a = 2 * wedge - a;
            const double u = r * std::cos(a) * 4, v = r * std::sin(a) * 4;
            const double n = Fbm(u + 1.3, v + 2.1, 4, 55u);
            const double rings = 0.5 + 0.5 * std::cos(r * 26 + n * 5);
            // Twelve times the angle runs through one whole cosine period across a 30 degree
            // wedge.
            const double petals = 0.5 + 0.5 * std::cos(a * 12 + r * 9);
            Col col = Hsv(0.58 + 0.5 * n + 0.25 * r, 0.8, 0.25 + 0.75 * rings * (0.6 + 0.4 * petals));
            // The sixth power leaves the highlight only where petals and rings peak together: a
            // product of 1 adds 0.5, while a product of 0.5 adds less than 0.01.
            col = col + Hsv(0.1 + r * 0.3, 0.6, 1) * (0.5 * std::pow(petals * rings, 6));
            const double edge = Smooth(1.0, 0.96, r);
            return Mix(Hex(0x000000), col, edge) + Hex(0xFFE6A0) * (0.6 * std::exp(-r * 9));
        },
        3, 0.1);
}

// Builds a Voronoi pattern: a pixel belongs to its nearest seed, and lead is drawn where the two
// nearest seeds are almost equally far away. An arch mask then cuts the window out of black.
void StainedGlass(Canvas& c)
{
    const double W = c.W(), H = c.H();
    Rng rng(4242);
    std::vector<Point> seeds;
    std::vector<Col> glass;
    const Col palette[] = {Hex(0xC81E3A), Hex(0x1E4AC8), Hex(0xE8B020), Hex(0x1E9A5A),
                           Hex(0x7A2AA8), Hex(0x2AA8C8), Hex(0xE86A1E)};
    // Seeds and glass are filled in step and share an index, so a pane's colour is found from its
    // seed's number. The modulus has to match the palette's length.
    for (int i = 0; i < 150; ++i) {
        seeds.push_back({rng.U(0, W), rng.U(0, H)});
        glass.push_back(palette[rng.Next() % 7]);
    }
    // A gothic arch: straight sides, a pointed top of two arcs.
    const double left = W * 0.1, right = W * 0.9, spring = H * 0.38, bottom = H * 0.95;
    // Returns the distance in pixels to the nearest edge of the arch, or a negative number outside
    // it; the caller uses the same value for the mask and for the stone frame.
    const auto inArch = [&](double x, double y) {
        if (y > bottom || x < left || x > right)
            return -1.0;
        if (y >= spring)
            return std::min({x - left, right - x, bottom - y});
        // Each arc is centred on the opposite spring point with the full width as radius. At
        // spring height d1 reduces to x - left and d2 to right - x, so the arcs join the straight
        // sides without a step.
        const double rad = right - left;
        const double d1 = rad - std::hypot(x - right, y - spring), d2 = rad - std::hypot(x - left, y - spring);
        return std::min(d1, d2);
    };
    c.Fill(
        [&](double x, double y) {
            const double inside = inArch(x, y);
            if (inside < 0)
                return Hex(0x000000);
            // The outer ten pixels are the frame, which fades in from black over its first half
            // pixel.
            if (inside < 10)
                return Mix(Hex(0x2A2420), Hex(0x4A4038), inside / 10) * Clamp01(inside * 2);
            // These hold squared distances during the search, which spares a root per seed. The
            // start values exceed any squared distance on the canvas, so the first seed always
            // replaces d1.
            double d1 = 1e18, d2 = 1e18;
            int best = 0;
            for (std::size_t i = 0; i < seeds.size(); ++i) {
                const double dx = x - seeds[i].x, dy = y - seeds[i].y, d = dx * dx + dy * dy;
                // The old nearest must move to second place before it is overwritten. Squared
                // distances 9, 4, 6 give d1 = 9, then d1 = 4 with d2 = 9, and finally d2 = 6.
                if (d < d1)
                    d2 = d1, d1 = d, best = static_cast<int>(i);
                else if (d < d2)
                    d2 = d;
            }
            // The roots are needed before subtracting, since the lead's width is in pixels. On the
            // line between two seeds one pixel of travel changes d2 - d1 by 2, so the threshold of
            // 3.2 gives solid lead about 3.2 pixels wide there.
            d1 = std::sqrt(d1), d2 = std::sqrt(d2);
            // Light comes through from above; the glass has mottled thickness.
            const double mottle = 0.75 + 0.35 * Fbm(x / 14, y / 14, 3, static_cast<std::uint32_t>(best));
            const double light = 0.65 + 0.45 * (1 - y / H) + 0.3 * std::exp(-std::hypot(x - W * 0.6, y - H * 0.3) / 160);
            const Col pane = glass[static_cast<std::size_t>(best)] * (mottle * light);
            // Lead came between the panes, anti-aliased by its distance.
            return Mix(Hex(0x000000), pane, Clamp01(d2 - d1 - 3.2));
        },
        1, 1e9);
}

// Layers are chosen by overwriting one colour: ground, gold field, red centre, pale outlines, then
// bands. A later test wins where two overlap, so their order matters.
void StarTiles(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double cell = 100;
    // Eight-pointed stars on a square lattice with interlacing bands.
    const auto star = [](double u, double v) {
        const double a = std::atan2(v, u), r = std::hypot(u, v);
        // This is the outline's radius in the direction of the point, for an octagon with corner
        // radius 1. It is 1 at a corner (0 degrees) and about 0.924 at the middle of a side (22.5
        // degrees), so a point 10 away there measures about 10.8.
        const double k = std::cos(kPi / 8) / std::cos(std::fmod(std::fabs(a), kPi / 4) - kPi / 8);
        return r / k; // 8-gon distance
    };
    c.Fill(
        [&](double x, double y) {
            // Coordinates relative to the nearest lattice centre, from -50 to 50: x = 130 gives
            // fmod(180, 100) - 50 = 30. The extra 25 shifts the rows so that centres fall at y =
            // 75, 175 and so on.
            const double u = std::fmod(x + cell / 2, cell) - cell / 2, v = std::fmod(y + cell / 2 + 25, cell) - cell / 2;
            const double su = std::fabs(u), sv = std::fabs(v);
            const double sq1 = std::max(su, sv);                                              // square
            const double sq2 = std::max(std::fabs(u + v), std::fabs(u - v)) / std::sqrt(2.0); // square turned 45
            const double starD = std::min(sq1, sq2);
            const double oct = star(u, v);
            Col col = Hex(0x0E2A4A);
            const double tile = Fbm(x / 30, y / 30, 2, 5u) * 0.15;
            // The larger of the two distances is below the limit only where both squares overlap,
            // which makes this field eight-sided.
            if (std::max(sq1, sq2) < 34)
                col = Mix(Hex(0xF2C44A), Hex(0xD0902A), std::hypot(u, v) / 40 + tile);
            if (oct < 14)
                col = Hex(0xC8342A) * (1 - tile);
            // The first outline spans 33.4 to 38.6 and so covers the rim of the gold field, which
            // ends at 34.
            if (std::fabs(std::max(sq1, sq2) - 36) < 2.6 || std::fabs(oct - 15.5) < 1.6)
                col = Hex(0xF4EEDC);
            // Diagonal bands joining neighbouring stars.
            const double band = std::min(std::fabs(std::fmod(x + y + 1000, cell) - cell / 2),
                                         std::fabs(std::fmod(x - y + 1000 + 25, cell) - cell / 2));
            // The 1000 added above keeps fmod's argument positive where y exceeds x, and as a
            // multiple of the cell it does not move the pattern. The distance is taken along x + y
            // or x - y, so a limit of 5 means a band about 7 pixels wide. Inside 3.2 it is teal,
            // with a pale border on both sides.
            if (std::max(sq1, sq2) > 38 && band < 5)
                col = band < 3.2 ? Hex(0x2A8A8A) : Hex(0xF4EEDC);
            (void)starD;
            return col * (0.8 + 0.3 * (1 - y / H)) * (0.92 + tile);
        },
        3, 0.1);
    (void)W;
}

// Painted from back to front: sky, stem, leaves, petals, seed head. The head covers the petals'
// inner ends, and all parts of the flower are placed from the shared centre o.
void Sunflower(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point o{W * 0.5, H * 0.42};
    c.Fill([&](double x, double y) {
        const double t = y / H;
        Col sky = Mix(Hex(0x3A8AE8), Hex(0xBDE4F8), t);
        const double cloud = Smooth(0.55, 0.75, Fbm(x / 80, y / 40, 5, 3u));
        sky = Mix(sky, Hex(0xFFFFFF), cloud * 0.8);
        return sky;
    });
    // Stem and leaves.
    c.Stroke({o.x, o.y}, {o.x + 14, H + 10}, 9, 12, Hex(0x3A7A2A));
    // The leaf is an ellipse sheared by the slope term in v. Its half length of 70 round o.x - 50
    // exactly fills the box's width, so changing either one means changing the other.
    c.Blend(o.x - 120, H * 0.62, o.x + 20, H * 0.85, [&](double x, double y, Col& out) {
        const double u = (x - (o.x - 50)) / 70, v = (y - H * 0.72 - (x - o.x) * 0.3) / 28;
        out = Mix(Hex(0x2E6A22), Hex(0x5AA83A), Clamp01(0.5 - v * 0.5));
        return Clamp01((1 - u * u - v * v) * 20);
    });
    // The mirrored leaf slopes the other way. It spans o.x + 5 to o.x + 145, just inside its box.
    c.Blend(o.x, H * 0.72, o.x + 150, H * 0.95, [&](double x, double y, Col& out) {
        const double u = (x - (o.x + 75)) / 70, v = (y - H * 0.83 + (x - o.x) * 0.25) / 26;
        out = Mix(Hex(0x2E6A22), Hex(0x5AA83A), Clamp01(0.5 - v * 0.5));
        return Clamp01((1 - u * u - v * v) * 20);
    });
    // Two rings of petals, then the seed head in the golden angle.
    const double R = 150;
    // The second ring is turned by half a step, about 7 degrees, so its petals cover the gaps of
    // the first. It is drawn later, a little shorter and darker.
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 26; ++i) {
            const double a = 2 * kPi * (i + ring * 0.5) / 26;
            const double len = R * (ring ? 0.95 : 1.0);
            // The middle of the petal, which runs from 0.4 R to len. For the first ring that is 60
            // to 150, so the middle lies 105 from the centre.
            const double px = o.x + std::cos(a) * (R * 0.4 + len) / 2, py = o.y + std::sin(a) * (R * 0.4 + len) / 2;
            // Half the petal's length plus a margin above its greatest half width of under 13, so
            // a square box holds the petal at any angle: 45 + 14 = 59 for the first ring.
            const double reach = (len - R * 0.4) / 2 + 14;
            c.Blend(
                px - reach, py - reach, px + reach, py + reach,
                [&](double x, double y, Col& out) {
                    const double dx = x - o.x, dy = y - o.y;
                    // Rotates the pixel into the petal's own axes, so one shape serves all
                    // directions.
                    const double along = dx * std::cos(a) + dy * std::sin(a), across = -dx * std::sin(a) + dy * std::cos(a);
                    const double t = (along - R * 0.4) / (len - R * 0.4);
                    if (t < 0 || t > 1)
                        return 0.0;
                    // The half width is zero at both ends and leans towards the base; at the
                    // middle it is 13 * 0.8 = 10.4.
                    const double half = 13 * std::sin(t * kPi) * (1 - 0.4 * t);
                    out = Mix(Hex(0xF5A900), Hex(0xFFE040), t) * (ring ? 0.8 : 1) * (1 - 0.3 * std::fabs(across) / 14);
                    return Clamp01((half - std::fabs(across)) * 1.5);
                },
                1);
        }
    c.Disc(o.x, o.y, R * 0.42, Hex(0x3A200C));
    const double golden = kPi * (3 - std::sqrt(5.0));
    for (int i = 1; i < 520; ++i) {
        // The square root gives each seed the same area, so the head is evenly packed: seed 130 of
        // 520 sits at half the radius, not a quarter. The seeds' centres stay within 0.4 R, inside
        // the dark disc of 0.42 R.
        const double r = R * 0.4 * std::sqrt(i / 520.0), a = i * golden;
        c.Disc(o.x + r * std::cos(a), o.y + r * std::sin(a), 1.6 + r / 40, Mix(Hex(0x7A4A1A), Hex(0x2A1406), r / (R * 0.4)));
    }
}

// Works out the vane's outline first, then the barbs' coverage within it, then the eye. The eye
// branch returns early, so the shaft is never painted across it.
void PeacockFeather(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point eye{W * 0.5, H * 0.3};
    c.Fill(
        [&](double x, double y) {
            const Col bg = Mix(Hex(0x0C2426), Hex(0x020506), Smooth(0, 1, std::hypot(x - eye.x, y - eye.y) / H));
            // The small term in y leans the centre line, and everything measured from dx leans
            // with it.
            const double dx = x - W * 0.5 - (y - eye.y) * 0.03, ady = std::fabs(dx);
            // The vane: an oval round the eye, thinning to a wispy tail.
            const double e = (y - eye.y - 10) / (H * 0.3);
            // The test on e keeps the root's argument positive; beyond the oval the tail alone
            // sets the width.
            const double oval = std::fabs(e) < 1 ? W * 0.44 * std::sqrt(1 - e * e) : 0;
            const double tail = y > eye.y ? W * 0.42 * std::pow(1 - (y - eye.y) / (H - eye.y), 1.3) : 0;
            const double half = std::max(oval, tail);
            // The second condition lets pixels within 2 of the centre line through even where the
            // vane has no width, so the shaft can still be drawn there.
            if (ady > half + 2 && ady > 2)
                return bg;
            const double dense = Smooth(190, 120, std::hypot(dx, (y - eye.y) * 0.82));
            // Barbs leave the shaft slanting upwards; each is a fine strand.
            const double param = y + ady * 0.85 + 3 * Fbm(x / 30, y / 30, 2, 3u);
            const double strand = Smooth(0.2, 0.9, 0.5 + 0.5 * std::sin(param * 0.85));
            // Blends two coverages by density. In a gap between strands it goes from 0 when loose
            // to 0.92 when dense, and on a strand from 0.85 to 1.
            const double cover = Clamp01(half + 1 - ady) * (strand * 0.85 + (0.92 + 0.08 * strand - strand * 0.85) * dense);
            const double shimmer = Fbm(x / 25, y / 25, 3, 9u);
            Col feather = Mix(Hex(0x3A6A2A), Hex(0xA89A3A), shimmer) * (0.75 + 0.35 * strand);
            // The eye: rings warped a little so they look grown, not drawn.
            const double warp = 8 * (Fbm(x / 35, y / 35, 3, 12u) - 0.5);
            // One unit is 92 pixels across, and the 0.82 stretches the eye vertically to about
            // 112. The limits below are tested in rising order, so each ring needs only its outer
            // bound.
            const double r = (std::hypot(dx, (y - eye.y) * 0.82) + warp) / 92;
            if (r < 1.35) {
                Col ring;
                if (r < 0.36)
                    ring = Mix(Hex(0x060A3A), Hex(0x0E2A8A), Smooth(0.1, 0.36, r) * 0.8);
                else if (r < 0.52)
                    ring = Mix(Hex(0x1AA8D8), Hex(0x2AC8C8), shimmer);
                else if (r < 0.78)
                    ring = Mix(Hex(0x1A8A4A), Hex(0x7AC83A), Smooth(0.52, 0.78, r));
                else if (r < 0.92)
                    ring = Mix(Hex(0xD8A83A), Hex(0xF0D070), shimmer);
                else
                    ring = Mix(Hex(0x6A5A2A), feather, Smooth(0.92, 1.35, r));
                const double edge = Smooth(0.005, -0.005, r - 0.36) + Smooth(0.005, -0.005, r - 0.52);
                feather = Mix(feather, ring * (0.8 + 0.3 * strand), Smooth(1.35, 1.2, r)) * (1 - 0.15 * edge);
                // Taking the larger coverage keeps the eye solid where the barbs alone would leave
                // gaps.
                return Mix(bg, feather, std::max(cover, Smooth(1.3, 1.0, r)));
            }
            Col out = Mix(bg, feather, cover);
            // The shaft, pale and fine.
            if (y > eye.y + 40)
                out = Mix(out, Hex(0xE8DCC0), Clamp01(1.6 + (y - eye.y) / H * 1.5 - ady));
            return out;
        },
        2, 0.25);
}

// The water and sand are filled first, then kelp, fish and bubbles go on top. These three draw
// from one generator in turn, so an added or removed draw changes everything placed after it.
void Underwater(Canvas& c)
{
    const double W = c.W(), H = c.H();
    // Sampled once because the fill asks for the floor at each pixel and the kelp needs it again
    // for its roots. A smaller value is higher on the canvas.
    const Profile floor(c.W(), [=](double x) { return H * 0.86 - 22 * Fbm(x / 90, 0, 4, 2u); });
    c.Fill([&](double x, double y) {
        const double t = y / H;
        Col water = Mix(Hex(0x3ACAD8), Hex(0x06244A), Smooth(0, 1, t));
        // Sun rays from the surface, caustic ripples near the top.
        const double ray = std::pow(0.5 + 0.5 * std::sin((x - W * 0.5) / (y + 80) * 40 + Fbm(x / 150, 0, 2, 3u) * 3), 6);
        water = water + Hex(0xBFF6FF) * (0.22 * ray * (1 - t));
        const double caustic = std::pow(std::fabs(std::sin(Fbm(x / 30, y / 12, 3, 4u) * 12)), 8);
        water = water + Hex(0xE0FFFF) * (0.25 * caustic * Smooth(0.12, 0.0, t));
        if (y > floor(x)) {
            const double sand = Fbm(x / 6, y / 3, 3, 5u);
            // Sand darkens with depth, from a factor of 0.9 at its surface to 0.55 sixty pixels
            // down.
            return Mix(Hex(0x8A7A5A), Hex(0xD8C89A), sand) * (0.55 + 0.35 * (1 - (y - floor(x)) / 60)) +
                   Hex(0xBFF6FF) * (0.1 * caustic);
        }
        return water;
    });
    Rng rng(11);
    // Swaying kelp.
    for (int k = 0; k < 9; ++k) {
        const double x0 = rng.U(0, W), h = rng.U(0.35, 0.7) * H;
        // Starts 4 pixels below the floor line so that the foot of the stalk is buried.
        Point prev{x0, floor(x0) + 4};
        for (int s = 1; s <= 30; ++s) {
            const double f = s / 30.0;
            // The sway is multiplied by f, so the foot stays fixed and the tip moves most; k gives
            // each stalk a different phase.
            const Point p{x0 + 24 * std::sin(f * 4 + k) * f, floor(x0) - h * f};
            // The end width equals the next segment's start width, so the taper shows no steps.
            c.Stroke(prev, p, 5 * (1 - f) + 1.5, 5 * (1 - f - 1 / 30.0) + 1.5, Mix(Hex(0x1A5A2A), Hex(0x6AA83A), f), 0.95);
            prev = p;
        }
    }
    // A small school of fish.
    for (int f = 0; f < 11; ++f) {
        const double fx = W * 0.55 + rng.U(-120, 120), fy = H * 0.4 + rng.U(-90, 90), s = rng.U(9, 15);
        const Col body = Mix(Hex(0xFFA020), Hex(0xFFD040), rng.U());
        c.Blend(fx - s * 2, fy - s, fx + s * 2, fy + s, [&](double x, double y, Col& out) {
            const double u = (x - fx) / s, v = (y - fy) / s;
            // Positive inside an ellipse about 1.6 s long and 0.67 s high from its centre. The
            // tail opens at positive u and the eye sits at negative u, so the fish face left.
            const double bodyA = 1 - (u * u / 2.6 + v * v * 2.2);
            const double tail = (u > 1.1 && u < 2 && std::fabs(v) < (u - 1.1) * 0.8) ? 1 : 0;
            out = body * (0.7 + 0.4 * Clamp01(0.5 - v));
            if (std::hypot(u + 0.9, v + 0.1) < 0.18)
                out = Hex(0x101010);
            return std::max(Clamp01(bodyA * 8), tail);
        });
    }
    for (int b = 0; b < 34; ++b) {
        // Odd and even bubbles form two columns, at 0.2 and 0.75 of the width, each scattered by
        // up to 20 pixels.
        const double bx = W * 0.2 + rng.U(-20, 20) + (b % 2) * W * 0.55, by = rng.U(0, H * 0.85), r = rng.U(1.5, 5);
        c.Disc(bx, by, r, Hex(0xDFFFFF), 0.35);
        c.Disc(bx - r * 0.3, by - r * 0.3, r * 0.3, Hex(0xFFFFFF), 0.8);
    }
}

void CoralReef(Canvas& c)
{
    const double W = c.W(), H = c.H();
    c.Fill([&](double x, double y) {
        const double t = y / H;
        Col water = Mix(Hex(0x1A8AC8), Hex(0x0A2A5A), t);
        const double ray = std::pow(0.5 + 0.5 * std::sin((x - W * 0.3) / (y + 60) * 30), 8);
        return water + Hex(0xBFF6FF) * (0.18 * ray * (1 - t));
    });
    Rng rng(99);
    // Branching corals.
    const std::function<void(Point, double, double, double, int, Col)> coral = [&](Point p, double ang, double len, double w,
                                                                                   int depth, Col col) {
        // Draws one segment and then calls itself from its end. A start depth of 5 gives 63
        // segments and 32 round tips per coral.
        const Point q{p.x + std::cos(ang) * len, p.y + std::sin(ang) * len};
        c.Stroke(p, q, w, w * 0.85, col);
        if (depth == 0) {
            c.Disc(q.x, q.y, w * 0.9, col * 1.2);
            return;
        }
        // The children turn to opposite sides and are shorter and thinner, which with the falling
        // depth ends the growth.
        for (int k = 0; k < 2; ++k)
            coral(q, ang + (k ? 0.45 : -0.45) + rng.U(-0.2, 0.2), len * 0.78, w * 0.8, depth - 1, col);
    };
    const Col tones[] = {Hex(0xFF5A7A), Hex(0xFF9A3A), Hex(0xC84AD8), Hex(0xFFD23A), Hex(0xFF7AA8)};
    for (int i = 0; i < 8; ++i) {
        const double x = rng.U(20, W - 20);
        // The root lies below the bottom edge, hiding the blunt start. Minus a quarter turn points
        // up because y grows downwards.
        coral({x, H + 5}, -kPi / 2 + rng.U(-0.3, 0.3), rng.U(40, 70), rng.U(5, 8), 5, tones[i % 5]);
    }
    // Brain corals and anemones in front.
    for (int i = 0; i < 5; ++i) {
        const double x = rng.U(0, W), r = rng.U(30, 55);
        c.Blend(x - r, H - r, x + r, H, [&](double px, double py, Col& out) {
            // Measured from the bottom edge, so only the upper half of the mound exists; the
            // factor 1.3 makes a mound of radius 39 only 30 high.
            const double d = std::hypot(px - x, (py - H) * 1.3) / r;
            out = Mix(Hex(0x8A6A3A), Hex(0xE8C87A), 0.5 + 0.5 * std::sin(Fbm(px / 8, py / 8, 2, 7u) * 25)) * (1.1 - d * 0.5);
            return Clamp01((1 - d) * r);
        });
    }
    for (int f = 0; f < 7; ++f) {
        // Clownfish: orange with white bands.
        const double fx = rng.U(60, W - 60), fy = rng.U(H * 0.15, H * 0.6), s = rng.U(10, 16), dir = rng.U() < 0.5 ? 1 : -1;
        c.Blend(fx - s * 2, fy - s, fx + s * 2, fy + s, [&](double x, double y, Col& out) {
            // Multiplying by dir mirrors the whole fish, with bands, eye and tail, through one
            // coordinate.
            const double u = (x - fx) / s * dir, v = (y - fy) / s;
            const double bodyA = 1 - (u * u / 2.4 + v * v * 2.0);
            const double tail = (u > 1.1 && u < 1.9 && std::fabs(v) < (u - 1.1) * 0.9) ? 1 : 0;
            const bool band = std::fabs(u + 0.6) < 0.15 || std::fabs(u - 0.5) < 0.15;
            out = band ? Hex(0xFFFFFF) : Hex(0xFF6A10) * (0.8 + 0.3 * Clamp01(0.5 - v));
            if (std::hypot(u + 1.0, v + 0.1) < 0.16)
                out = Hex(0x101010);
            return std::max(Clamp01(bodyA * 8), tail);
        });
    }
}

void LotusPond(Canvas& c)
{
    const double W = c.W(), H = c.H();
    c.Fill([&](double x, double y) {
        const double ripple = 0.5 + 0.5 * std::sin(std::hypot(x - W * 0.3, y - H * 0.4) * 0.5 + Fbm(x / 20, y / 20, 2, 3u) * 4);
        return Mix(Hex(0x0A2A3A), Hex(0x1A5A6A), 0.4 + 0.4 * ripple * (y / H));
    });
    const auto pad = [&](double px, double py, double r, double notch) {
        c.Blend(px - r, py - r, px + r, py + r, [&](double x, double y, Col& out) {
            // Stretching dy flattens the round leaf into a seen-from-the-side ellipse, two thirds
            // as high as wide.
            const double dx = x - px, dy = (y - py) * 1.5;
            double a = std::atan2(dy, dx) - notch;
            // Wraps the angle to -pi..pi, so the notch test works for a notch given as any angle.
            // With notch 4.0 and direction -2.3 the difference of -6.3 becomes about -0.02 and
            // falls in the gap.
            a = std::remainder(a, 2 * kPi);
            out = Mix(Hex(0x2A7A2A), Hex(0x6AB84A), 0.5 + 0.5 * std::cos(a * 9)) * (0.85 + 0.2 * (1 - dy / r));
            return std::fabs(a) < 0.15 ? 0.0 : Clamp01(r - std::hypot(dx, dy));
        });
    };
    pad(W * 0.25, H * 0.72, 34, 0.5);
    pad(W * 0.8, H * 0.35, 26, 2.2);
    pad(W * 0.7, H * 0.85, 20, 4.0);
    // The flower: two rings of pointed petals, pink at the tips.
    const Point o{W * 0.52, H * 0.55};
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 8; ++i) {
            // The petals form a fan round the upward direction: offsets of -3.5 to 3.5 steps reach
            // about 84 degrees to each side in the back row and 56 in the front row.
            const double a = -kPi / 2 + (i - 3.5) * (ring ? 0.28 : 0.42);
            const double len = ring ? 30 : 38;
            const Point tip{o.x + std::cos(a) * len, o.y + std::sin(a) * len * 0.9};
            const Point side{-std::sin(a) * (ring ? 7 : 9), std::cos(a) * (ring ? 7 : 9)};
            const Point mid{(o.x + tip.x) / 2, (o.y + tip.y) / 2};
            // A four-cornered petal from the shared base through its widest points to the tip;
            // side is perpendicular to the petal's direction.
            c.PolygonShaded({o, {mid.x + side.x, mid.y + side.y}, tip, {mid.x - side.x, mid.y - side.y}},
                            [&](double x, double y) {
                                const double t = std::hypot(x - o.x, y - o.y) / len;
                                return Mix(Hex(0xFFF0F4), Hex(0xF0508A), t * t) * (ring ? 1.0 : 0.85);
                            });
        }
    // Drawn after the petals to cover the point where their bases meet.
    c.Disc(o.x, o.y - 4, 5, Hex(0xF2D03A));
    Rng rng(8);
    for (int i = 0; i < 9; ++i)
        c.Glow(rng.U(0, W), rng.U(0, H * 0.5), 1.2, Hex(0xE8FF9A), 1.2);
}

} // namespace picgen
