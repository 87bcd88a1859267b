// Objects in light: cut gems, glass marbles, crystals, and bodies in space.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tools/picgen/Scenes.h"

namespace picgen {
namespace {

// The axes depend on the user: Gem and RingedPlanet keep the canvas's downward y with z towards
// the viewer, while Marbles has y up and z leading into the scene.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector has no direction and comes out as NaN, so callers must pass something with length.
V3 Norm(V3 a) { return a * (1 / std::sqrt(Dot(a, a))); }
// Needs a unit n. The incoming d points at the surface, and the result points away from it with
// the same length as d.
V3 Reflect(V3 d, V3 n) { return d - n * (2 * Dot(d, n)); }

// A brilliant-cut gem seen from above: a ring of facets around a table, each
// facet shaded by its own tilt against one light.
void Gem(Canvas& c, Point o, double r, int sides, Col tint, double turn)
{
    // With y growing downwards this light sits up and to the left, in front of the page. The white
    // glow at the end of Gem is shifted the same way to match.
    const V3 light = Norm({-0.5, -0.7, 0.6});
    const double tableR = r * 0.5;
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < sides; ++i) {
            // The last facet ends at turn + 2 * kPi, where the first began, so the ring closes
            // without a gap.
            const double a0 = turn + 2 * kPi * i / sides, a1 = turn + 2 * kPi * (i + 1) / sides;
            const double am = (a0 + a1) / 2;
            std::vector<Point> poly;
            if (ring == 0) {
                // Ring 0 is the sloping crown, four-sided pieces between the table edge and the
                // rim. Ring 1 is the table itself, cut into triangles that meet in the centre.
                poly = {{o.x + std::cos(a0) * tableR, o.y + std::sin(a0) * tableR},
                        {o.x + std::cos(a0) * r, o.y + std::sin(a0) * r},
                        {o.x + std::cos(a1) * r, o.y + std::sin(a1) * r},
                        {o.x + std::cos(a1) * tableR, o.y + std::sin(a1) * tableR}};
            } else {
                poly = {{o.x, o.y},
                        {o.x + std::cos(a0) * tableR, o.y + std::sin(a0) * tableR},
                        {o.x + std::cos(a1) * tableR, o.y + std::sin(a1) * tableR}};
            }
            // Crown facets lean strongly outwards and table facets hardly at all, so the crown
            // changes tone around the stone while the table stays nearly even.
            const V3 n = ring == 0 ? Norm({std::cos(am) * 0.8, std::sin(am) * 0.8, 0.6})
                                   : Norm({std::cos(am) * 0.1, std::sin(am) * 0.1, 1});
            const double diff = std::max(0.0, Dot(n, light));
            // The viewer looks straight down z, so a facet flashes when it mirrors the light close
            // to that axis. The high power keeps the flash off the other facets.
            const double specular = std::pow(std::max(0.0, Dot(Reflect(light * -1, n), {0, 0, 1})), 20);
            // The remainder runs 0, 2, 4, 1, 3 around ring 0, so neighbours differ clearly. For i
            // = 1 it is 2, which gives 0.35 + 0.65 * 2 / 4 = 0.675; the range is 0.35 to 1.
            const double inner = 0.35 + 0.65 * ((i * 7 + ring * 3) % 5) / 4.0; // internal reflections
            const Col col = tint * (0.25 + 0.8 * diff * inner) + Col{1, 1, 1} * (0.9 * specular);
            c.Polygon(poly, col);
            for (std::size_t k = 0; k < poly.size(); ++k)
                c.Stroke(poly[k], poly[(k + 1) % poly.size()], 0.45, 0.45, tint * 0.35 + Col{0.3, 0.3, 0.3}, 0.6);
        }
    }
    c.Glow(o.x - r * 0.3, o.y - r * 0.35, r * 0.12, Hex(0xFFFFFF), 0.8);
}

} // namespace

void GemStillLife(Canvas& c)
{
    const double W = c.W(), H = c.H();
    c.Fill([&](double x, double y) {
        // Dark velvet with soft folds and a pool of light.
        const double fold = 0.5 + 0.5 * std::sin(x / 37 + 3 * Fbm(x / 160, y / 160, 3, 4u) + y / 90);
        // Stretching y by 1.4 before measuring makes the pool wider than it is high. It has
        // dropped to 1/e at 0.45 of the width to either side.
        const double pool = std::exp(-std::pow(std::hypot(x - W * 0.5, (y - H * 0.58) * 1.4) / (W * 0.45), 2));
        return Mix(Hex(0x12051E), Hex(0x4A1A5E), pool * (0.55 + 0.45 * fold));
    });
    // x and y are fractions of the canvas, while r is in canvas units, so the positions follow the
    // canvas size and the radii do not.
    struct G {
        double x, y, r;
        int sides;
        Col tint;
        double turn;
    };
    const G gems[] = {
        {0.22, 0.62, 62, 8, Hex(0xE0203A), 0.2}, {0.50, 0.44, 78, 10, Hex(0x1E6AE8), 0.0},
        {0.78, 0.62, 58, 8, Hex(0x1FB85A), 0.4}, {0.38, 0.80, 34, 6, Hex(0xF2C230), 0.1},
        {0.64, 0.83, 30, 7, Hex(0xA040E0), 0.3}, {0.88, 0.28, 24, 6, Hex(0x30D0E0), 0.2},
        {0.12, 0.30, 26, 6, Hex(0xFF7A20), 0.5},
    };
    // Stones are painted in table order, so the shadow of a later one can fall on an earlier one.
    for (const G& g : gems) {
        // Shadow first, then the stone.
        c.Blend(
            W * g.x - g.r * 1.3, H * g.y - g.r, W * g.x + g.r * 1.6, H * g.y + g.r * 1.6,
            [&](double x, double y, Col& out) {
                out = Hex(0x05010A);
                // The shadow's centre is moved right and down, away from the light that Gem uses,
                // and dividing by 1.1 widens it a little.
                const double d = std::hypot((x - W * g.x - g.r * 0.25) / 1.1, y - H * g.y - g.r * 0.3) / g.r;
                return 0.7 * Smooth(1.15, 0.7, d);
            },
            1);
        Gem(c, {W * g.x, H * g.y}, g.r, g.sides, g.tint, g.turn);
    }
}

void Marbles(Canvas& c)
{
    const double W = c.W(), H = c.H();
    // Each centre's height equals its radius, which is what rests the marble on the floor at y =
    // 0. Change both together.
    struct Sphere {
        V3 c;
        double r;
        Col col;
        double mirror;
    };
    const Sphere spheres[] = {
        {{-1.6, 1.0, 6.5}, 1.0, Hex(0xD8322A), 0.35}, {{0.55, 1.25, 8.2}, 1.25, Hex(0xC0C8D8), 0.85},
        {{2.3, 0.7, 5.6}, 0.7, Hex(0x2A7AE0), 0.35},  {{-0.35, 0.5, 4.6}, 0.5, Hex(0xF2B824), 0.4},
        {{1.1, 0.35, 4.2}, 0.35, Hex(0x38C06A), 0.4}, {{-2.8, 0.6, 9.5}, 0.6, Hex(0xB04AD8), 0.5},
    };
    const V3 light = Norm({-0.6, 1.0, -0.5});
    // Returns the colour seen from o along d. A lambda cannot name itself, so it receives itself
    // as self. d must have unit length, because the sphere equation below leaves out its square.
    // depth counts the reflections still allowed and ends the recursion at 0.
    const auto trace = [&](auto&& self, V3 o, V3 d, int depth) -> Col {
        double best = 1e9;
        int hit = -1;
        // The bound is the number of entries in spheres and has to change with that table.
        for (int i = 0; i < 6; ++i) {
            const V3 oc = o - spheres[i].c;
            // Points on the ray satisfy t * t + 2 * b * t + cc = 0. From the origin along z
            // towards a sphere of radius 1 at z = 5, b = -5 and cc = 24, so disc = 1 and the near
            // hit is at t = 4.
            const double b = Dot(oc, d), cc = Dot(oc, oc) - spheres[i].r * spheres[i].r;
            const double disc = b * b - cc;
            if (disc < 0)
                continue;
            const double t = -b - std::sqrt(disc);
            // The small lower limit drops hits behind the start and the surface a reflected ray
            // has just left.
            if (t > 1e-4 && t < best)
                best = t, hit = i;
        }
        // A level or rising ray cannot reach the floor and gets the same far value that stands for
        // no hit.
        const double tFloor = d.y < 0 ? -o.y / d.y : 1e9; // floor at y = 0 (y up)
        const auto shadow = [&](V3 p) {
            for (const Sphere& s : spheres) {
                const V3 oc = p - s.c;
                const double b = Dot(oc, light), cc = Dot(oc, oc) - s.r * s.r;
                // A negative b puts the sphere's centre on the light's side of p, and a positive
                // discriminant means the line cuts the sphere. Whether it is hit is enough, so no
                // distance is worked out. The 0.35 leaves shadows partly lit.
                if (b < 0 && b * b - cc > 0)
                    return 0.35;
            }
            return 1.0;
        };
        if (hit >= 0 && best < tFloor) {
            const Sphere& s = spheres[hit];
            const V3 p = o + d * best, n = Norm(p - s.c);
            // The start is lifted off the surface so that rounding does not make a lit point shade
            // itself.
            const double diff = std::max(0.0, Dot(n, light)) * shadow(p + n * 1e-3);
            const double specular = std::pow(std::max(0.0, Dot(Reflect(light * -1, n), d * -1)), 60);
            Col col = s.col * (0.12 + 0.85 * diff) + Col{1, 1, 1} * specular;
            // Reflection grows towards the rim, as on glass. With mirror 0.85 it takes 0.34 of the
            // colour where the ray meets the surface head-on and nears 0.85 where it grazes.
            if (depth > 0)
                col = Mix(col, self(self, p + n * 1e-3, Reflect(d, n), depth - 1),
                          s.mirror * (0.4 + 0.6 * std::pow(1 - std::fabs(Dot(n, d)), 2)));
            return col;
        }
        if (tFloor < 1e8) {
            const V3 p = o + d * tFloor;
            // One-unit tiles. std::floor rather than a plain cast keeps the pattern regular across
            // zero: x = -0.5 and z = 0.5 give -1 + 0, which is odd and therefore dark.
            const bool dark = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
            Col col = (dark ? Hex(0x2A2440) : Hex(0xE8E2D0)) * (0.3 + 0.7 * shadow(p + V3{0, 1e-3, 0}));
            // Between distance 6 and 36 the floor fades into the colour the sky has at the
            // horizon, which hides the seam and the shrinking tiles.
            const double fade = Clamp01((tFloor - 6) / 30);
            if (depth > 0)
                col = Mix(col, self(self, p + V3{0, 1e-3, 0}, Reflect(d, {0, 1, 0}), depth - 1), 0.15);
            return Mix(col, Hex(0x6A5A8A), fade);
        }
        const double t = Clamp01(d.y * 2);
        return Mix(Hex(0x6A5A8A), Hex(0x1A1436), t);
    };
    c.Fill([&](double x, double y) {
        // The eye is 1.6 above the floor. H / W gives x and y the same scale, so marbles stay
        // round on any canvas shape. Lowering y tilts the view down and changes the length, hence
        // the second Norm.
        const V3 d = Norm({(x / W - 0.5) * 1.6, (0.5 - y / H) * 1.6 * H / W + 0.08, 1});
        return trace(trace, V3{0, 1.6, 0}, Norm({d.x, d.y - 0.18, d.z}), 2);
    });
}

void RingedPlanet(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point p{W * 0.42, H * 0.52};
    const double R = 110, tilt = -0.35;
    const double ct = std::cos(tilt), st = std::sin(tilt);
    const auto ring = [&](double x, double y, double& depth) {
        // Ring plane: an ellipse flattened to 0.28 and tilted.
        const double dx = x - p.x, dy = y - p.y;
        // Turns the point into the ring's own axes, then undoes the flattening, so that r below is
        // a plain circular distance in planet radii.
        const double u = dx * ct + dy * st, v = (-dx * st + dy * ct) / 0.28;
        const double r = std::hypot(u, v) / R;
        depth = v; // positive v is in front of the planet
        if (r < 1.35 || r > 2.25)
            return 0.0;
        const double bands = 0.55 + 0.45 * std::sin(r * 60) * std::sin(r * 17 + 1);
        // Both edges are softened, and a narrow gap around 1.9 radii lets a tenth of the ring
        // through.
        return bands * Smooth(1.35, 1.42, r) * Smooth(2.25, 2.15, r) * (std::fabs(r - 1.9) < 0.035 ? 0.1 : 1);
    };
    c.Fill([&](double x, double y) {
        Col col = Hex(0x04030C);
        const double neb = Fbm(x / 140, y / 140, 6, 7u);
        col = col + Mix(Hex(0x401A6A), Hex(0x1A5A8A), Fbm(x / 200, y / 90, 3, 8u)) * Smooth(0.45, 0.85, neb) * 0.8;
        col = col + Col{1, 1, 1} * StarField(x, y, 7, 0.3, 9u);
        double depth = 0;
        const double rg = ring(x, y, depth);
        const Col ringCol = Mix(Hex(0xC8A878), Hex(0xF0E0C0), rg);
        const double d = std::hypot(x - p.x, y - p.y);
        // The extra unit takes in the edge pixels that are blended further down. There d exceeds
        // R, so the root is held at zero.
        if (d < R + 1) {
            const double z = std::sqrt(std::max(0.0, R * R - d * d)) / R;
            const V3 n{(x - p.x) / R, (y - p.y) / R, z};
            const double light = std::max(0.0, Dot(n, Norm({-0.7, -0.4, 0.6})));
            // Subtracting the slope st / ct makes the cloud bands run parallel to the long axis of
            // the ring.
            const double lat = (y - p.y - (x - p.x) * st / ct) / R;
            const double stripes = Fbm(lat * 9, x / 400, 4, 10u);
            Col body = Mix(Hex(0xB86A3A), Hex(0xF2D4A0), stripes) * (0.05 + light * 1.1);
            // The ring's shadow falls on the planet just below it.
            double rd = 0;
            if (ring(x + 14, y + 22, rd) > 0.1)
                body = body * 0.45;
            const Col planet = Mix(col, body, Clamp01(R + 0.5 - d));
            // Over the planet the ring shows in its front half alone; the back half is hidden by
            // the body. Outside the disc both halves are drawn.
            if (rg > 0 && depth > 0)
                return Mix(planet, ringCol, rg * 0.9);
            return planet;
        }
        return rg > 0 ? Mix(col, ringCol * 0.9, rg * 0.9) : col;
    });
    c.Disc(W * 0.83, H * 0.2, 14, Hex(0x9AB0C8));
    // A second disc in the sky's base colour, slightly offset, bites into the moon and leaves a
    // crescent.
    c.Disc(W * 0.83 + 5, H * 0.2 - 3, 13, Hex(0x04030C), 0.9);
}

void SpiralGalaxy(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point o{W * 0.5, H * 0.5};
    c.Fill([&](double x, double y) {
        // Tilted disc: squash y, then two logarithmic arms with dust lanes.
        const double dx = (x - o.x), dy = (y - o.y) / 0.55;
        const double rx = dx * 0.94 + dy * 0.34, ry = -dx * 0.34 + dy * 0.94;
        const double r = std::hypot(rx, ry) / (W * 0.42);
        const double a = std::atan2(ry, rx);
        // The factor 2 gives two arms and also hides the jump of atan2 at half a turn. The angle
        // of a crest grows with the logarithm of r, the tiny addend keeps that finite at the
        // centre, and the cube narrows the arms.
        const double arm = std::pow(0.5 + 0.5 * std::cos(2 * (a - std::log(r + 1e-6) * 3.2)), 3);
        const double n = Fbm(x / 12, y / 12, 4, 31u);
        const double disk = std::exp(-r * 3.2);
        Col col = Hex(0x020108) + Col{1, 1, 1} * StarField(x, y, 6, 0.22, 32u) * 0.8;
        col = col + Mix(Hex(0x6A8AFF), Hex(0xFF9AD8), n) * (arm * disk * 1.4 * (0.5 + n));
        // Dust has to come before the core and the halo are added, so that it darkens arms and
        // stars but leaves those two glowing.
        col = col * (1 - 0.6 * arm * Smooth(0.55, 0.7, n) * disk * 2);
        col = col + Hex(0xFFE6B0) * (1.3 * std::exp(-r * 14));
        col = col + Hex(0x9A7AFF) * (0.15 * std::exp(-r * 1.5));
        return col;
    });
    Rng rng(5);
    for (int i = 0; i < 14; ++i)
        c.Glow(rng.U(0, W), rng.U(0, H), rng.U(1, 2.2), Mix(Hex(0xB0C8FF), Hex(0xFFE0B0), rng.U()), 1.2);
}

void CrystalCave(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point light{W * 0.5, H * 0.55};
    c.Fill([&](double x, double y) {
        // Rock walls close in at the edges; a glow fills the middle.
        const double n = Fbm(x / 40, y / 40, 5, 40u);
        const double vignette = Smooth(0.25, 0.75, std::hypot((x - light.x) / W, (y - light.y) / H * 0.8));
        const Col rock = Mix(Hex(0x2A1838), Hex(0x0A0610), vignette) * (0.7 + 0.6 * n);
        return rock + Hex(0x9A5AE8) * (0.55 * std::exp(-std::hypot(x - light.x, y - light.y) / 150));
    });
    Rng rng(314);
    // Draws two long faces that meet in a ridge from base to tip, one darker than the other, so
    // the crystal looks solid. w is half the width, and the taper begins at 0.8 of the length.
    const auto crystal = [&](Point base, double ang, double len, double w, Col tint, double shade) {
        const Point dir{std::cos(ang), std::sin(ang)}, side{-dir.y, dir.x};
        const Point tip{base.x + dir.x * len, base.y + dir.y * len};
        const Point s{base.x + dir.x * len * 0.8, base.y + dir.y * len * 0.8};
        const auto along = [=](double x, double y) { return Clamp01(((x - base.x) * dir.x + (y - base.y) * dir.y) / len); };
        c.PolygonShaded(
            {{base.x - side.x * w, base.y - side.y * w}, {s.x - side.x * w, s.y - side.y * w}, tip, base},
            [&](double x, double y) { return tint * (shade * (0.35 + 0.45 * along(x, y))); }, 0.93);
        c.PolygonShaded(
            {base, tip, {s.x + side.x * w, s.y + side.y * w}, {base.x + side.x * w, base.y + side.y * w}},
            [&](double x, double y) {
                return (tint * 0.8 + Col{0.2, 0.2, 0.25}) * (shade * (0.55 + 0.6 * along(x, y)));
            },
            0.93);
        c.Stroke(base, tip, 0.7, 0.4, Mix(tint, Hex(0xFFFFFF), 0.75), 0.7 * shade);
    };
    // Back row first, dimmer; then the large crystals in front.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 14; ++i) {
            // Every fourth crystal hangs from the ceiling: i = 0, 4, 8 and 12, so 4 of the 14 in a
            // pass.
            const bool floor = i % 4 != 0;
            const double x = rng.U(-20, W + 20);
            // Bases lie 10 units outside the canvas, which keeps their flat ends out of sight.
            const Point base{x, floor ? H + 10 : -10};
            const double toward = (light.x - x) / W; // lean towards the light
            // -kPi / 2 points up on the canvas. The sign flips for the ceiling so that both kinds
            // lean the same way: at x = 0 toward is 0.5, and each turns 0.45 radians to the right
            // before the random part.
            const double ang = (floor ? -kPi / 2 : kPi / 2) + (floor ? 1 : -1) * toward * 0.9 + rng.U(-0.3, 0.3);
            const double len = (floor ? rng.U(140, 320) : rng.U(70, 170)) * (pass ? 1.0 : 0.8);
            const Col tint = Mix(Hex(0xC080FF), Hex(0x70E0FF), rng.U());
            crystal(base, ang, len, len * rng.U(0.08, 0.12), tint, pass ? 1.15 : 0.6);
        }
    c.Glow(light.x, H * 0.95, 120, Hex(0x8A4AD8), 0.25);
    for (int i = 0; i < 50; ++i)
        c.Glow(rng.U(0, W), rng.U(0, H), rng.U(1, 2.5), Hex(0xE0C0FF), 0.8);
}

} // namespace picgen
