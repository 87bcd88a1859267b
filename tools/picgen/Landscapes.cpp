// Outdoor scenes: ridges, skies, water, lights.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artkit/Ramp.h"
#include "tools/picgen/Scenes.h"

namespace picgen {
namespace {

// A position down the sky, as a fraction of the height the caller divides by, and the colour
// there. The callers list their stops from top to bottom.
struct SkyStop {
    double At;
    Col Colour;
};

Col SkyGradient(double t, const std::vector<SkyStop>& stops)
{
    return artkit::RampAt(stops, t, [](Col a, Col b, double u) { return Mix(a, b, u); });
}

// A mountain ridge: the height of its crest above the base line at each x.
Profile Ridge(int w, double base, double amp, double freq, std::uint32_t seed, bool sharp)
{
    // The parameters are captured by value, so the function never refers to locals of Ridge after
    // it returns. Noise is subtracted because a smaller y is higher: n = 1 lifts the crest by the
    // full amp.
    return Profile(w, [=](double x) {
        const double n = sharp ? Ridged(x * freq, 0.5, 6, seed) : Fbm(x * freq, 0.5, 6, seed);
        return base - amp * n;
    });
}

// The clamp matters to callers whose amount runs out of range. In AlpineDawn it turns negative
// once depth passes one third, and Mix alone would then push the colour away from the fog.
Col Fog(Col c, Col fog, double amount) { return Mix(c, fog, Clamp01(amount)); }

// A stand of pines: each tree a stack of jagged tiers narrowing to the tip.
class PineStand {
public:
    // x and base place the foot of the tree in pixels, h is its height, and tiers is the number of
    // jagged steps up to the tip.
    struct Tree {
        double x, base, h;
        int tiers;
    };
    // Sorts the trees into columns 4 pixels wide, so that Covers tests only those near x instead
    // of the whole stand. The two spare columns take in the right edge, and the last valid index,
    // width / 4 + 1, is also the upper bound of the inner loop.
    PineStand(int width, std::vector<Tree> trees) : trees_(std::move(trees)), columns_(static_cast<std::size_t>(width / 4 + 2))
    {
        for (std::size_t i = 0; i < trees_.size(); ++i) {
            const Tree& t = trees_[i];
            // Must be at least as wide as anything Covers can draw, at most h * 0.2 + 0.4 for the
            // foliage. If the foliage there is widened past this, trees get cut off at column
            // borders.
            const double half = t.h * 0.24 + 2;
            // A tree that straddles an edge is clipped to the existing columns, and one far beyond
            // the right edge gives an empty range and is stored nowhere.
            for (int c = std::max(0, static_cast<int>((t.x - half) / 4));
                 c <= std::min(width / 4 + 1, static_cast<int>((t.x + half) / 4)); ++c)
                columns_[static_cast<std::size_t>(c)].push_back(i);
        }
    }
    bool Covers(double x, double y) const
    {
        const int c = static_cast<int>(x / 4);
        if (c < 0 || c >= static_cast<int>(columns_.size()))
            return false;
        for (std::size_t i : columns_[static_cast<std::size_t>(c)]) {
            const Tree& t = trees_[i];
            // Height as a fraction of the tree: 0 at the foot, 1 at the tip. Slightly negative
            // values are let through because the trunk reaches 5% of the height below the foot.
            const double f = (t.base - y) / t.h;
            if (f < -0.05 || f > 1)
                continue;
            if (f < 0 && std::fabs(x - t.x) < t.h * 0.012 + 0.8)
                return true; // trunk
            // The fraction within the current tier, 0 at its bottom and near 1 at its top. With h
            // = 100 and 8 tiers, the half width just below f = 0.5 is about 5.4 and at f = 0.5 it
            // jumps to 10.4; that jump makes the jagged outline.
            const double tier = f * t.tiers - std::floor(f * t.tiers);
            const double half = t.h * 0.2 * (1 - f) * (0.5 + 0.5 * (1 - tier)) + 0.4;
            if (f >= 0.04 && std::fabs(x - t.x) < half)
                return true;
        }
        return false;
    }

private:
    std::vector<Tree> trees_;
    // Holds indices into trees_, not pointers, so a stand can be moved or copied, as happens when
    // a vector of stands grows. The trees must not be reordered after construction.
    std::vector<std::vector<std::size_t>> columns_;
};

} // namespace

void AlpineDawn(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point sun{W * 0.7, H * 0.34};
    std::vector<Profile> ridges;
    const double bases[] = {0.66, 0.74, 0.82, 0.9, 1.02};
    const double amps[] = {0.44, 0.28, 0.2, 0.18, 0.16};
    // Index 0 is the farthest ridge and 4 the nearest. The noise period shrinks from 0.3 to 0.14
    // of the width, and the base line drops from 0.66 to 1.02 of the height, just below the
    // picture.
    for (int i = 0; i < 5; ++i)
        ridges.push_back(Profile(c.W(), [=](double x) {
            const double f = 1.0 / (W * (0.3 - i * 0.04));
            const double n = i < 2 ? 0.7 * Ridged(x * f, 0.5 + i, 6, 11u + i) + 0.3 * Fbm(x * f * 0.5, 2.5, 3, 12u + i)
                                   : Fbm(x * f, 0.5 + i, 6, 11u + i);
            return H * bases[i] - H * amps[i] * n;
        }));
    const Col layerCol[] = {Hex(0x7E6FA8), Hex(0x5F5391), Hex(0x433B72), Hex(0x2B2652), Hex(0x181533)};
    c.Fill([&](double x, double y) {
        // Walks from the nearest ridge to the farthest and returns at the first one that reaches
        // this pixel, which is what hides the ridges behind it. Reversing the loop would put the
        // far range in front.
        for (int i = 4; i >= 0; --i) {
            const double top = ridges[i](x);
            if (y < top)
                continue;
            Col col = layerCol[i];
            const double depth = (y - top) / H;
            if (i < 2) {
                // Gullies run down the faces; snow holds on the high ground
                // and glows pink where the faces turn to the sun.
                const std::uint32_t seed = 21u + static_cast<std::uint32_t>(i);
                const double rock = Ridged(x / 45, y / 38, 5, seed);
                // Compares the rock noise 1.5 pixels to either side to get a sideways slope. The
                // seed must match the one for rock, or the shading would not follow the same
                // gullies.
                const double dx = Ridged((x + 1.5) / 45, y / 38, 5, seed) - Ridged((x - 1.5) / 45, y / 38, 5, seed);
                // Adds the slope of the crest to that of the gullies and squeezes the sum into
                // -1..1. A positive value means ground that falls away to the right, where the sun
                // stands.
                const double face = std::tanh(dx * 14 + (ridges[i](x + 3) - ridges[i](x - 3)) * 0.15);
                const double snow = Smooth(0.5, 0.58, rock * 0.55 + 0.57 - depth * 1.8 - y / H * 0.35);
                const Col lit = Mix(Hex(0xA08CC8), Hex(0xFFDCCB), 0.5 + 0.5 * face);
                col = Mix(col * (0.85 + 0.25 * face), lit, snow * (i == 0 ? 1.0 : 0.7));
            } else {
                col = col * (0.9 + 0.2 * Fbm(x / 20, y / 12, 3, 30u + i));
            }
            col = col * (1 - 0.3 * Clamp01(depth * 2));
            // Haze is strongest on the farthest ridge, 0.3 at its crest against 0.02 on the
            // nearest, and fades down the slope to nothing at a third of the canvas height.
            return Fog(col, Hex(0xF0AE92), (0.3 - i * 0.07) * (1 - depth * 3));
        }
        const double t = y / H;
        Col sky = SkyGradient(t, {{0.0, Hex(0x1F2A63)}, {0.22, Hex(0x4D4590)}, {0.42, Hex(0xC97D9E)}, {0.6, Hex(0xFFC08A)}});
        const double d = std::hypot(x - sun.x, y - sun.y);
        sky = sky + Hex(0xFFD7A0) * (0.5 * std::exp(-d / 80));
        const double cloud = Smooth(0.55, 0.8, Fbm(x / 170, y / 16, 5, 3u)) * Smooth(0.04, 0.2, t) * (1 - Smooth(0.3, 0.45, t));
        sky = Mix(sky, Mix(Hex(0xFFB0A0), Hex(0x8A6FA8), Clamp01(t * 2.5)), cloud * 0.8);
        // d is in pixels, so the sun is solid up to 19.5 pixels from its centre and gone at 20.5,
        // which gives a soft edge one pixel wide.
        return Mix(sky, Hex(0xFFF4D6), Clamp01(20.5 - d));
    });
}

void Aurora(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Profile hills = Ridge(c.W(), H * 0.80, H * 0.16, 1 / 260.0, 41u, false);
    const Profile far = Ridge(c.W(), H * 0.74, H * 0.22, 1 / 140.0, 43u, true);
    Rng rng(808);
    std::vector<PineStand::Tree> trees;
    // The gap in the middle keeps the view open. The step is drawn from rng even where no tree is
    // planted, so moving the borders of the gap leaves the tree positions unchanged.
    for (double x = rng.U(0, 20); x < W; x += rng.U(6, 40))
        if (x < W * 0.3 || x > W * 0.62)
            trees.push_back({x, hills(x) + 6, rng.U(28, 70), 8});
    const PineStand pines(c.W(), std::move(trees));
    const auto sky = [&](double x, double y) {
        const double t = y / H;
        Col col = Mix(Hex(0x020816), Hex(0x0B2238), t);
        col = col + Col{1, 1, 1} * StarField(x, y, 9, 0.25, 5u) * (1 - t);
        // Two curtains: a wavy band whose folds hang downwards.
        for (int k = 0; k < 2; ++k) {
            // The height of the curtain's line at this x: the second curtain hangs lower by 0.14
            // of the height, and noise bends both so that they don't look like plain sine waves.
            const double center =
                H * (0.28 + 0.14 * k) + H * 0.09 * std::sin(x / W * (5 + k * 2) + k) + 40 * (Fbm(x / 300, k * 3.0, 3, 9u) - 0.5);
            const double below = y - center;
            const double rays = 0.55 + 0.45 * Fbm(x / 6, k + 0.5, 3, 17u + k);
            // Light dies off quickly under the line, to 37% after 18 pixels, while fade lets it
            // climb much further, at a scale of 55. That gives a sharp lower hem and long streaks
            // upwards.
            const double body = std::exp(-std::max(0.0, below) / 18) * Smooth(-160, 0, below) * rays;
            const double fade = std::exp(-std::max(0.0, -below) / 55);
            const Col green = Hex(0x3BFF9A), violet = Hex(0xB44BFF);
            // Green at the line turns to full violet 120 pixels above it. The colour is added to
            // the sky, so stars still show through.
            col = col + Mix(green, violet, Clamp01(-below / 120)) * (body * fade * (k ? 0.55 : 0.85));
        }
        return col;
    };
    // Tests go from near to far: pines, snowy hills, the far ridge, then sky. The first hit
    // returns, so the order of the tests is the drawing order.
    c.Fill([&](double x, double y) {
        if (pines.Covers(x, y))
            return Hex(0x050B14);
        if (y > hills(x)) {
            const double d = (y - hills(x)) / H;
            const double snow = 0.55 + 0.3 * Fbm(x / 30, y / 10, 3, 2u) - d;
            return Mix(Hex(0x0E1D33), Hex(0x5E8AA6), Clamp01(snow)) + Hex(0x1E6650) * (0.25 * (1 - d * 3));
        }
        if (y > far(x))
            return Mix(Hex(0x0A1626), Hex(0x1F3F52), Clamp01((y - far(x)) / 60) * 0.5);
        return sky(x, y);
    });
    // A few lit cabin windows on the snow.
    c.Glow(W * 0.22, hills(W * 0.22) + 14, 6, Hex(0xFFB347), 0.9);
    c.Glow(W * 0.24, hills(W * 0.24) + 13, 5, Hex(0xFFB347), 0.7);
}

void DesertMoon(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const Point moon{W * 0.78, H * 0.2};
    std::vector<Profile> dunes;
    for (int i = 0; i < 4; ++i)
        dunes.push_back(Profile(c.W(), [=](double x) {
            // Sharp crests and smooth troughs: a folded sine, drifting with noise.
            const double p = x / W * (1.6 + i * 0.7) + i * 1.9 + 1.2 * Fbm(x / 300, i, 3, 61u);
            // The sine is folded by its absolute value, giving 1 where it crosses zero and 0 at
            // its extremes. The kink at the crossing makes the sharp crest, and the power narrows
            // it.
            const double crest = std::pow(1 - std::fabs(std::sin(p * kPi / 2 + 0.3)), 1.6);
            return H * (0.6 + i * 0.11) - H * (0.1 + 0.04 * i) * crest - H * 0.015 * std::sin(p * 3.1);
        }));
    c.Fill([&](double x, double y) {
        for (int i = 3; i >= 0; --i) {
            const double top = dunes[i](x);
            if (y < top)
                continue;
            const double depth = y - top;
            // The shadow edge leans down from each crest: sample the slope a
            // little to the side the further down we are.
            const double sx = x - depth * 0.35;
            // A positive slope means the crest line falls to the right, the side of the moon.
            // Level sand gets 0.4 light before the depth shading, full light comes at a slope of
            // about 0.55, and anything below about -0.36 is in full shadow.
            const double slope = dunes[i](sx + 1.5) - dunes[i](sx - 1.5);
            // Lit faces near the crests; the troughs between dunes lie in shade.
            const double lit = Clamp01(0.4 + slope * 1.1) * (1 - 0.35 * Smooth(0, 160, depth));
            const Col shadow = Mix(Hex(0x3A2250), Hex(0x6A3A5A), 0.3 * i);
            const Col sun = Mix(Hex(0xE89A58), Hex(0xFFD28A), 0.25 * i);
            Col sand = Mix(shadow, sun, lit);
            sand = sand * (1 + 0.05 * std::sin(x * 0.3 + y * 1.1 + 4 * Fbm(x / 50, y / 30, 2, 71u)));
            // Haze drops from 0.32 on the farthest dune to 0.02 on the nearest.
            return Fog(sand, Hex(0xE08A7A), 0.32 - i * 0.1);
        }
        const double t = y / H;
        Col sky = SkyGradient(t, {{0, Hex(0x151436)}, {0.3, Hex(0x45306A)}, {0.5, Hex(0xC8607A)}, {0.64, Hex(0xFFB070)}});
        sky = sky + Col{1, 0.95, 0.85} * (StarField(x, y, 11, 0.18, 13u) * Smooth(0.35, 0.0, t));
        const double d = std::hypot(x - moon.x, y - moon.y);
        sky = sky + Hex(0xFFE0C0) * (0.18 * std::exp(-d / 40));
        // A thin crescent: the lit disc minus a shifted one.
        const double lit = Clamp01(15.5 - d) * Clamp01(std::hypot(x - moon.x - 6, y - moon.y + 3) - 14.5);
        // Here lit is the product of being inside a disc of radius 15 and outside one of radius 14
        // or so moved 6 right and 3 up. At the moon's centre the second factor is 0, so only a
        // sliver at the lower left remains.
        return Mix(sky, Hex(0xFFF0D0), lit);
    });
}

void MistyForest(Canvas& c)
{
    const double W = c.W(), H = c.H();
    Rng rng(1234);
    std::vector<PineStand> layers;
    const int kLayers = 4;
    for (int layer = 0; layer < kLayers; ++layer) {
        std::vector<PineStand::Tree> trees;
        const double scales[] = {0.14, 0.22, 0.36, 0.95};
        const double scale = scales[layer];
        const double ground = H * (0.56 + 0.1 * layer);
        // Trees stand closer than they are tall, at roughly 16% to 36% of the layer's nominal
        // height, so their outlines merge into a wood. The row starts and ends outside the canvas
        // to let trees be cut by its edges.
        for (double x = rng.U(-20, 0); x < W + 20; x += rng.U(0.35, 0.8) * H * scale * 0.45) {
            // The nearest layer frames the picture at its sides only.
            if (layer == kLayers - 1 && x > W * 0.2 && x < W * 0.8)
                continue;
            trees.push_back({x, ground + rng.U(4, 14), H * scale * rng.U(0.75, 1.25), 9 + static_cast<int>(rng.U(0, 5))});
        }
        layers.emplace_back(c.W(), std::move(trees));
    }
    const Point sun{W * 0.58, H * 0.3};
    const Col fog = Hex(0xDDE8DC);
    const Col layerCol[] = {Hex(0x8FAEA4), Hex(0x5E827A), Hex(0x2F5550), Hex(0x0F2624)};
    c.Fill([&](double x, double y) {
        // The angle around the sun is multiplied by a whole number, so the 31 shafts meet without
        // a seam where atan2 jumps from pi to -pi. The power of 3 narrows the bright parts.
        const double rays =
            std::pow(0.5 + 0.5 * std::sin(std::atan2(y - sun.y, x - sun.x) * 31 + 2 * Fbm(x / 200, y / 200, 2, 3u)), 3);
        const double rayAmount = 0.22 * rays * Smooth(sun.y, H, y) * std::exp(-std::hypot(x - sun.x, y - sun.y) / 500);
        for (int layer = kLayers - 1; layer >= 0; --layer) {
            // Repeats the ground formula used to plant the trees. Both must change together, or
            // trunks and mist part from the forest floor.
            const double ground = H * (0.56 + 0.1 * layer);
            const double mist =
                Smooth(ground - 70 - layer * 20, ground + 10, y) * (0.7 + 0.4 * Fbm(x / 90, y / 25 + layer, 4, 20u + layer));
            // A pixel belongs to the layer if a tree covers it or it lies below the uneven floor.
            // Without the second test, farther layers would show through beneath the trees.
            if (layers[layer].Covers(x, y) || y > ground + 8 + 5 * Fbm(x / 60, layer, 2, 7u)) {
                // Base haze is 0.55 for the farthest layer and 0.04 for the nearest; mist near the
                // ground is added on top, also more weakly for nearer layers.
                const double haze = 0.55 - 0.17 * layer;
                const Col col = Fog(layerCol[layer], fog, haze + mist * (0.75 - 0.15 * layer));
                return col + Hex(0xFFF2C8) * (rayAmount * (0.4 + 0.2 * (kLayers - layer)));
            }
        }
        const double t = y / H;
        Col sky = Mix(Hex(0xA9C9C4), Hex(0xF8EBCB), Smooth(0, 0.6, t));
        sky = sky + Hex(0xFFF4D2) * (0.6 * std::exp(-std::hypot(x - sun.x, y - sun.y) / 70));
        return sky + Hex(0xFFF2C8) * rayAmount;
    });
}

void MountainLake(Canvas& c)
{
    const double H = c.H();
    const double shore = H * 0.6;
    const Profile peaks = Profile(c.W(), [=](double x) {
        return shore - H * 0.42 * (0.7 * Ridged(x / 170, 0.5, 6, 77u) + 0.3 * Fbm(x / 340, 2.5, 3, 78u));
    });
    const Profile hills = Ridge(c.W(), shore + 2, H * 0.14, 1 / 90.0, 79u, false);
    // Writes out and returns true where there is ground, and returns false, leaving out alone,
    // where the sky shows. The view and its reflection both go through it, so a change to the land
    // appears in the lake as well.
    const auto land = [&](double x, double y, Col& out) {
        if (y >= hills(x)) {
            const double tree = Fbm(x / 4, y / 7, 3, 12u);
            out = Mix(Hex(0x1D3B2A), Hex(0x3E6B3A), tree) * (0.8 + 0.3 * (shore - y) / (H * 0.14));
            return true;
        }
        if (y >= peaks(x)) {
            // Rock facets lit from the right; snow on the crests and high ground.
            const double depth = (y - peaks(x)) / H;
            const double rock = Ridged(x / 40, y / 34, 5, 31u);
            const double dx = Ridged((x + 1.5) / 40, y / 34, 5, 31u) - Ridged((x - 1.5) / 40, y / 34, 5, 31u);
            const double face = std::tanh(dx * 14 + (peaks(x + 3) - peaks(x - 3)) * 0.15);
            const double snow = Smooth(0.5, 0.58, rock * 0.55 + 0.6 - depth * 2.2 - (y / H) * 0.5);
            const Col stone = Mix(Hex(0x3A4458), Hex(0x8A90A2), 0.5 + 0.5 * face);
            out = Mix(stone, Mix(Hex(0xB4C4DC), Hex(0xFFFFFF), 0.5 + 0.5 * face), snow);
            // A blue veil of 20% at the crest, rising to 50% once depth reaches a third of the
            // height, sets the mountains back behind the green hills.
            out = Mix(out, Hex(0xA9C4E0), 0.2 + 0.3 * Clamp01(depth * 3));
            return true;
        }
        return false;
    };
    const auto sky = [&](double x, double y) {
        Col col = Mix(Hex(0x3F7CC8), Hex(0xCFE6F5), Smooth(0, 1, y / shore));
        const double cloud = Smooth(0.5, 0.75, Fbm(x / 120, y / 40, 5, 8u));
        return Mix(col, Hex(0xFFFFFF), cloud * 0.85);
    };
    c.Fill([&](double x, double y) {
        Col out;
        if (y < shore)
            return land(x, y, out) ? out : sky(x, y);
        // The lake mirrors the scene, rippled, darkened and tinted.
        const double ripple = 3 * std::sin(y * 0.9 + 4 * Fbm(x / 60, y / 8, 2, 3u)) * (y - shore) / (H - shore);
        // A pixel 10 below the shore looks up about 10 above it. The bottom edge reads near 0.2 of
        // the height, so the top of the sky never appears in the water.
        const double my = 2 * shore - y + ripple * 0.3;
        // This can fall up to 3 pixels outside the canvas, so peaks and hills are also asked for
        // heights just beyond its sides.
        const double mx = x + ripple;
        const Col mirror = land(mx, my, out) ? out : sky(mx, my);
        const double glint = Smooth(0.7, 0.9, Fbm(x / 30, y / 3, 3, 66u)) * 0.15;
        return Mix(mirror * 0.78, Hex(0x1F4E6E), 0.2 + 0.3 * (y - shore) / (H - shore)) + Col{1, 1, 1} * glint;
    });
}

void Volcano(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double peakX = W * 0.55;
    const Profile cone(c.W(), [=](double x) {
        const double dx = std::fabs(x - peakX) / W;
        // Nonzero only within 3.5% of the width from the peak. It is added to y and so lowers the
        // surface, digging a crater about 0.126 of the height deep at its centre.
        const double rim = std::max(0.0, 0.035 - dx) * 1.2;
        // Outside the crater the flank starts steep and flattens with distance. At dx = 0.235 it
        // has dropped by 1.5 * 0.2 * 0.765, about 0.23 of the height.
        return H * 0.30 + H * 1.5 * std::max(dx - 0.035, 0.0) * (1 - std::min(dx, 0.5)) + H * rim * 3 +
               H * 0.04 * Fbm(x / 40, 0, 4, 90u);
    });
    const Profile sea(c.W(), [=](double) { return H * 0.82; });
    Rng rng(77);
    c.Fill([&](double x, double y) {
        const double t = y / H;
        // The sea is tested before the cone, so it cuts off the foot of the mountain in a level
        // shoreline.
        if (y > sea(x)) {
            const double reflect =
                std::exp(-std::pow((x - peakX) / 60, 2)) * (0.6 + 0.4 * std::sin(y * 1.7 + Fbm(x / 20, y / 4, 2, 4u) * 6));
            return Mix(Hex(0x0B0A1A), Hex(0x2A1020), 0.5) + Hex(0xFF5A1F) * (0.45 * reflect);
        }
        if (y > cone(x)) {
            const double depth = (y - cone(x)) / H;
            // Lava rivers run down from the crater.
            const double flow = std::fabs(std::sin((x - peakX) / (18 + y * 0.08) + 4 * Fbm(x / 50, y / 80, 3, 6u)));
            // Only the peaks of the folded sine, above 0.93, become lava, which keeps the streams
            // thin; the second factor lets them fade in below the crater.
            const double lava = Smooth(0.93, 1.0, flow) * Smooth(H * 0.3, H * 0.45, y);
            const Col rock = Mix(Hex(0x1A1416), Hex(0x3A2A2E), Fbm(x / 10, y / 10, 3, 5u)) * (1 - depth);
            return Mix(rock, Mix(Hex(0xFFD23A), Hex(0xFF3A10), Clamp01(depth * 3)), lava);
        }
        Col sky = Mix(Hex(0x140A1E), Hex(0x5A1E2A), Smooth(0.1, 0.85, t));
        // Ash plume billowing up from the crater, lit from below.
        const double plumeX = peakX + (H * 0.3 - y) * 0.5;
        const double width = 25 + (H * 0.3 - y) * 0.6;
        const double inPlume = Smooth(1.1, 0.4, std::fabs(x - plumeX) / width + 0.5 * (Fbm(x / 45, y / 45, 5, 3u) - 0.5));
        if (y < H * 0.32) {
            const double heat = std::exp(-(H * 0.3 - y) / 90);
            sky = Mix(sky, Mix(Hex(0x2A2028), Hex(0xFF6A2A), heat * 0.8), inPlume * 0.95);
        }
        sky = sky + Hex(0xFF7A30) * (0.6 * std::exp(-std::hypot(x - peakX, y - H * 0.3) / 40));
        return sky + Col{1, 0.9, 0.8} * StarField(x, y, 10, 0.2, 19u) * (1 - inPlume) * (1 - t);
    });
    for (int i = 0; i < 60; ++i) {
        // The angles all point upwards, from up and left to up and right. The term in v² then
        // pulls fast sparks down, by 40 pixels at v = 100, so they follow arcs.
        const double a = rng.U(-2.4, -0.7), v = rng.U(30, 140);
        const Point p{peakX + std::cos(a) * v, H * 0.3 + std::sin(a) * v + 0.004 * v * v};
        c.Glow(p.x, p.y, rng.U(1.2, 2.6), Hex(0xFFB040), 1.2);
    }
}

void RainbowMeadow(Canvas& c)
{
    const double W = c.W(), H = c.H();
    std::vector<Profile> hills;
    for (int i = 0; i < 3; ++i)
        hills.push_back(Profile(c.W(), [=](double x) {
            return H * (0.6 + i * 0.12) - H * 0.1 * std::sin(x / W * (2.5 + i) + i * 2) - H * 0.04 * Fbm(x / 150, i, 3, 50u);
        }));
    const Point arc{W * 0.5, H * 0.95};
    c.Fill([&](double x, double y) {
        for (int i = 2; i >= 0; --i) {
            if (y < hills[i](x))
                continue;
            const double grass = Fbm(x / 6, y / 2, 3, 80u + i);
            // Nearer hills are darker, at 1, 0.82 and 0.64, while the haze on the next line falls
            // from 0.3 to 0; together they separate the three hills.
            Col col = Mix(Hex(0x4E9A2E), Hex(0x9FCF4A), grass) * (1 - 0.18 * i);
            col = Mix(col, Hex(0xB6D9C8), 0.3 - 0.15 * i);
            // Flowers scattered on the nearest hill.
            if (i == 2) {
                const double f = StarField(x, y, 7, 0.5, 33u);
                // The hue comes from the whole-number cell, so all pixels of one cell share a
                // colour. The 7 matches the size passed to StarField; if only one changes, flowers
                // can split into two colours.
                col = Mix(col, Hsv(Hash01(static_cast<int>(x / 7), static_cast<int>(y / 7), 2u), 0.7, 1), Clamp01(f * 2));
            }
            return col;
        }
        const double t = y / H;
        Col sky = Mix(Hex(0x4A8EE0), Hex(0xD8ECFA), Smooth(0, 0.7, t));
        const double r = std::hypot(x - arc.x, y - arc.y);
        // Runs from 0 at the inner edge, a radius of 0.55 of the height, to 1 at the outer edge,
        // 0.65.
        const double band = (r - H * 0.55) / (H * 0.1);
        if (band > 0 && band < 1)
            sky = Mix(sky, Hsv(0.8 * (1 - band) - 0.02, 0.75, 1), 0.45 * std::sin(band * kPi));
        // Clouds are mixed in after the rainbow, so they pass in front of it. The bow itself runs
        // from violet inside to red outside, with hues from 0.78 to -0.02, and its sine weight
        // fades both edges.
        const double cloud = Smooth(0.52, 0.72, Fbm(x / 90, y / 45, 5, 9u)) * Smooth(0.65, 0.2, t);
        return Mix(sky, Mix(Hex(0xFFFFFF), Hex(0xC8D4E8), Smooth(0.6, 0.9, Fbm(x / 40, y / 20, 2, 1u))), cloud);
    });
}

void SunsetSail(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double horizon = H * 0.6;
    // The centre is 22 pixels above the horizon and the disc about 36 in radius, so the water
    // hides its lower part and the sun appears to be setting.
    const Point sun{W * 0.42, horizon - 22};
    c.Fill([&](double x, double y) {
        if (y < horizon) {
            const double t = y / horizon;
            Col sky = SkyGradient(t, {{0, Hex(0x2B1B4F)}, {0.4, Hex(0xB0406A)}, {0.8, Hex(0xFF8A3D)}, {1, Hex(0xFFC46A)}});
            const double d = std::hypot(x - sun.x, y - sun.y);
            sky = sky + Hex(0xFFB050) * (0.6 * std::exp(-d / 80));
            const double streak = Smooth(0.5, 0.75, Fbm(x / 220, y / 10, 5, 14u));
            sky = Mix(sky, Mix(Hex(0x4A1E4A), Hex(0xFF7A5A), t), streak * 0.8);
            return Mix(sky, Hex(0xFFF0B0), Clamp01(36 - d));
        }
        const double t = (y - horizon) / (H - horizon);
        Col sea = Mix(Hex(0x5A2850), Hex(0x1A0E2A), t);
        // A glittering path of light under the sun.
        const double wave = Fbm(x / (20 + 80 * t), y / (1.5 + 6 * t), 3, 23u);
        // The path of light widens in the same way, from a scale of 30 pixels to 150.
        const double path = std::exp(-std::pow((x - sun.x) / (30 + 120 * t), 2));
        sea = sea + Hex(0xFFB060) * (path * Smooth(0.45, 0.75, wave) * 0.9);
        return sea + Hex(0xFF7A50) * (0.12 * wave * (1 - t));
    });
    // The sailing boat, a dark silhouette against the sun's path.
    const double bx = W * 0.68, by = horizon + 18;
    c.Polygon({{bx - 48, by}, {bx + 52, by}, {bx + 38, by + 12}, {bx - 36, by + 12}}, Hex(0x140A18));
    c.Stroke({bx, by}, {bx, by - 118}, 1.6, 1.2, Hex(0x140A18));
    c.Polygon({{bx + 3, by - 114}, {bx + 3, by - 6}, {bx + 52, by - 8}}, Hex(0x1E1024));
    c.Polygon({{bx - 3, by - 100}, {bx - 3, by - 6}, {bx - 40, by - 6}}, Hex(0x1E1024));
    // Three small birds, each two strokes that meet 3 pixels below the wing tips.
    for (int i = 0; i < 3; ++i) {
        const double gx = W * (0.15 + 0.12 * i), gy = H * (0.2 + 0.05 * i);
        c.Stroke({gx - 9, gy}, {gx, gy + 3}, 1, 0.8, Hex(0x1E1024));
        c.Stroke({gx, gy + 3}, {gx + 9, gy}, 0.8, 1, Hex(0x1E1024));
    }
}

void CityNight(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double river = H * 0.7;
    Rng rng(9);
    struct Building {
        double x0, x1, top;
        int layer;
    };
    std::vector<Building> bs;
    // The back row is stored first and the front row after it; the lookup below depends on that
    // order. Front buildings are lower, 32 to 136 pixels against 40 to 230, so the back row rises
    // over them.
    for (int layer = 0; layer < 2; ++layer)
        for (double x = -10; x < W;) {
            const double w = rng.U(22, 60);
            bs.push_back({x, x + w, river - rng.U(40, layer ? 170 : 230) * (layer ? 0.8 : 1), layer});
            // The next building may overlap this one by up to 6 pixels or leave a gap of up to 4,
            // through which the back row or sky shows.
            x += w + rng.U(-6, 4);
        }
    const auto building = [&](double x, double y, Col& out) {
        // Scans from the end so that the front row, and the later of two overlapping buildings,
        // wins.
        for (int i = static_cast<int>(bs.size()) - 1; i >= 0; --i) {
            const Building& b = bs[static_cast<std::size_t>(i)];
            if (x < b.x0 || x >= b.x1 || y < b.top)
                continue;
            const double lx = x - b.x0 - 4, ly = y - b.top - 6;
            const int cx = static_cast<int>(std::floor(lx / 7)), cy = static_cast<int>(std::floor(ly / 9));
            // Windows repeat every 7 by 9 pixels, with 4 by 5 of each cell as glass. The tests for
            // positive lx and ly come first, as they keep the wall margin free of windows.
            const bool window = lx > 0 && ly > 0 && x < b.x1 - 4 && std::fmod(lx, 7) < 4 && std::fmod(ly, 9) < 5;
            // The lit state depends only on building and cell, so the reflection shows the same
            // windows lit. No building is wide enough for cx to reach 100, so buildings don't
            // share window patterns.
            const double on = Hash01(cx + i * 100, cy, 3u);
            out = b.layer ? Hex(0x10121E) : Hex(0x1C2036);
            if (window && on < 0.45)
                out = Mix(Hex(0xFFD27A), Hex(0xFFF2C0), on * 2) * (b.layer ? 1.0 : 0.7);
            return true;
        }
        return false;
    };
    c.Fill([&](double x, double y) {
        Col out;
        // Takes its own coordinates rather than the pixel's, so the same sky and moon can be
        // sampled at mirrored positions for the river.
        const auto sky = [&](double sx, double sy) {
            const double t = sy / river;
            Col s = Mix(Hex(0x060A22), Hex(0x3A2458), Smooth(0.2, 1, t));
            s = s + Hex(0xE07A40) * (0.25 * Smooth(0.7, 1, t));
            s = s + Col{1, 1, 1} * StarField(sx, sy, 9, 0.25, 44u) * (1 - t);
            const double d = std::hypot(sx - W * 0.8, sy - H * 0.16);
            return Mix(s + Hex(0xBFC8FF) * (0.3 * std::exp(-d / 40)), Hex(0xF4F0DC), Clamp01(20 - d));
        };
        if (y < river)
            return building(x, y, out) ? out : sky(x, y);
        const double t = (y - river) / (H - river);
        // The sideways wobble of the reflection is four times stronger at the bottom edge than at
        // the far bank.
        const double wob = 4 * (Fbm(x / 3, y / 2, 2, 8u) - 0.5) * (1 + t * 3);
        const double my = 2 * river - y;
        const Col m = building(x + wob, my, out) ? out : sky(x + wob, my);
        return Mix(m * 0.75, Hex(0x060814), 0.25 + 0.4 * t);
    });
}

void Lighthouse(Canvas& c)
{
    const double W = c.W(), H = c.H();
    const double sea = H * 0.66;
    const Point lamp{W * 0.64, H * 0.3};
    const Profile cliff(c.W(), [=](double x) {
        // Left of 0.45 of the width the cliff sits at the bottom edge, leaving open sea. From
        // there to 0.55 it climbs, starting 0.16 of the width lower than the plateau.
        return x < W * 0.45 ? H : H * 0.52 + 30 * Fbm(x / 40, 1, 4, 14u) + std::max(0.0, W * 0.55 - x) * 1.6;
    });
    c.Fill([&](double x, double y) {
        if (y > cliff(x)) {
            const double n = Fbm(x / 12, y / 12, 4, 15u);
            return Mix(Hex(0x1A1C2A), Hex(0x3C3A48), n) * (1 - 0.4 * (y - cliff(x)) / H);
        }
        const double ang = std::atan2(y - lamp.y, x - lamp.x);
        // Two narrow wedges of light, one to the left and slightly down, the other to the right
        // and up. The jump of atan2 at pi lies 0.24 from the first axis, where the beam has
        // already dropped below 0.001, so no seam shows.
        const double beam = std::exp(-std::pow((ang - 2.9) / 0.09, 2)) + std::exp(-std::pow((ang + 0.35) / 0.07, 2));
        const double dist = std::hypot(x - lamp.x, y - lamp.y);
        if (y > sea) {
            const double t = (y - sea) / (H - sea);
            const double wave = Fbm(x / 25, y / 4, 4, 16u);
            Col water = Mix(Hex(0x2C3E6A), Hex(0x0C1430), t) * (0.8 + 0.4 * wave);
            water = water +
                    Hex(0xFFE9A0) * (0.5 * Smooth(0.6, 0.8, wave) * std::exp(-std::pow((x - lamp.x * 0.6) / 50, 2)) * (1 - t));
            return water;
        }
        const double t = y / sea;
        Col sky = SkyGradient(t, {{0, Hex(0x0E1838)}, {0.6, Hex(0x3A4E8A)}, {1, Hex(0xE69A6A)}});
        const double cloud = Smooth(0.5, 0.75, Fbm(x / 80, y / 30, 5, 17u));
        sky = Mix(sky, Mix(Hex(0x5A5A8A), Hex(0xE8A08A), t), cloud * 0.7);
        sky = sky + Col{1, 1, 1} * StarField(x, y, 8, 0.2, 18u) * (1 - t) * (1 - cloud);
        return sky + Hex(0xFFF2C0) * (0.4 * beam * std::exp(-dist / 420));
    });
    // Tower with red bands, gallery and lantern.
    const double bx = lamp.x, top = lamp.y + 14, base = H * 0.56;
    c.PolygonShaded({{bx - 12, top}, {bx + 12, top}, {bx + 20, base}, {bx - 20, base}}, [&](double x, double y) {
        // Four repeats down the tower, each red in its upper half and pale in its lower half,
        // starting with red under the gallery.
        const bool red = std::fmod((y - top) / (base - top) * 4, 1.0) < 0.5;
        const Col col = red ? Hex(0xB02A2A) : Hex(0xE8E0D0);
        // Brightness falls from left to right across the tower, from 1.05 at 16 pixels left of the
        // axis to 0.55 at 14 right of it, which makes the flat shape look round.
        return col * (0.55 + 0.5 * Clamp01((bx + 14 - x) / 30));
    });
    c.Polygon({{bx - 17, top}, {bx + 17, top}, {bx + 17, top + 4}, {bx - 17, top + 4}}, Hex(0x201820));
    c.Polygon({{bx - 9, top - 14}, {bx + 9, top - 14}, {bx + 9, top}, {bx - 9, top}}, Hex(0xFFE68A));
    c.Polygon({{bx - 12, top - 14}, {bx + 12, top - 14}, {bx, top - 28}}, Hex(0x2A1A1A));
    // Comes last because it is additive: it brightens the lantern, gallery and roof already drawn,
    // centred on the middle of the lantern.
    c.Glow(bx, top - 7, 14, Hex(0xFFE090), 1.0);
}

void Balloons(Canvas& c)
{
    const double W = c.W(), H = c.H();
    std::vector<Profile> fields;
    for (int i = 0; i < 3; ++i)
        fields.push_back(Profile(c.W(), [=](double x) {
            return H * (0.72 + i * 0.09) - H * 0.05 * std::sin(x / W * (3 + i) + i) - 12 * Fbm(x / 100, i, 3, 4u);
        }));
    c.Fill([&](double x, double y) {
        for (int i = 2; i >= 0; --i) {
            if (y < fields[i](x))
                continue;
            // Patchwork fields in rows.
            const int px = static_cast<int>(std::floor((x + y * 0.6) / (60 + i * 30)));
            const Col tones[] = {Hex(0x7DAA4A), Hex(0xC9B24A), Hex(0x4F8A3A), Hex(0xA7C45A), Hex(0xD9A24A)};
            const Col col = tones[Hash(px, i, 5u) % 5] * (0.85 + 0.2 * Fbm(x / 4, y / 2, 2, 9u));
            return Mix(col, Hex(0xBFD8E8), 0.35 - i * 0.15);
        }
        const double t = y / H;
        Col sky = Mix(Hex(0x6FA8E8), Hex(0xFCE3C4), Smooth(0, 0.75, t));
        const double cloud = Smooth(0.55, 0.75, Fbm(x / 70, y / 35, 5, 6u));
        return Mix(sky, Hex(0xFFFFFF), cloud * 0.8);
    });
    struct B {
        double x, y, r;
        double hue;
    };
    const B bal[] = {{W * 0.3, H * 0.3, 52, 0.0},
                     {W * 0.72, H * 0.18, 34, 0.58},
                     {W * 0.78, H * 0.5, 24, 0.13},
                     {W * 0.15, H * 0.58, 15, 0.8},
                     {W * 0.5, H * 0.62, 10, 0.33}};
    for (const B& b : bal) {
        // Envelope: a circle stretched into a teardrop, with vertical gores.
        c.Blend(b.x - b.r, b.y - b.r, b.x + b.r, b.y + b.r * 1.5, [&](double x, double y, Col& out) {
            // Offsets in balloon radii, so one shape serves all sizes.
            const double dx = (x - b.x) / b.r, dy = (y - b.y) / b.r;
            // Narrows the envelope below its middle, to 0.45 of the full width one radius down.
            // The lower half is also stretched by 1.3, so it ends within the box, which reaches
            // 1.5 radii down.
            const double squeeze = dy > 0 ? 1 - 0.55 * dy : 1;
            const double r = std::hypot(dx / std::max(squeeze, 0.1), dy > 0 ? dy / 1.3 : dy);
            // The arcsine treats the width as the front of a ball, so the stripes get narrower
            // towards the sides. Adding 2 keeps the value positive on the left half, which fmod
            // needs to alternate evenly between the two hues.
            const double gore =
                std::floor((std::asin(Clamp01(std::fabs(dx / std::max(squeeze, 0.1)))) * (dx < 0 ? -1 : 1) + 2) * 3);
            out = Hsv(b.hue + 0.08 * std::fmod(gore, 2.0), 0.75, 0.95) * (0.7 + 0.35 * Clamp01(1 - dx - dy * 0.5));
            // Scaling by the radius turns the distance from the edge into pixels, so large and
            // small balloons get the same edge, about one pixel wide.
            return Clamp01((1 - r) * b.r);
        });
        // The ropes start just under the envelope, at 1.35 radii below the centre, and end at 1.7,
        // exactly where the top of the basket begins.
        const double by = b.y + b.r * 1.45;
        c.Stroke({b.x - b.r * 0.25, by - b.r * 0.1}, {b.x - b.r * 0.12, by + b.r * 0.25}, 0.5, 0.5, Hex(0x3A2A1A));
        c.Stroke({b.x + b.r * 0.25, by - b.r * 0.1}, {b.x + b.r * 0.12, by + b.r * 0.25}, 0.5, 0.5, Hex(0x3A2A1A));
        c.Polygon({{b.x - b.r * 0.13, by + b.r * 0.25},
                   {b.x + b.r * 0.13, by + b.r * 0.25},
                   {b.x + b.r * 0.11, by + b.r * 0.42},
                   {b.x - b.r * 0.11, by + b.r * 0.42}},
                  Hex(0x6A4424));
    }
}

} // namespace picgen
