/*
 * Paints wood as one brightness per pixel: noise fields add up to a tone, the ramp turns the tone
 * into a colour, and a light factor scales that colour. Noise is sampled in logical pixels, so a
 * larger scale shows the same grain in finer steps. The fields use Seed + 1 to Seed + 6, so
 * neighbouring seeds share some number streams.
 */
#include "tools/artkit/Wood.h"

#include <algorithm>
#include <cmath>

#include "tools/artkit/Noise.h"

namespace artkit {

const std::vector<Stop> kMahogany{{0.0f, {36, 6, 4}},    {0.2f, {86, 15, 10}},  {0.4f, {130, 28, 17}},
                                  {0.6f, {168, 50, 29}}, {0.8f, {200, 82, 46}}, {1.0f, {216, 108, 62}}};

void PaintWood(QImage& image, int scale, const Wood& wood)
{
    const double s = scale;
    const std::uint32_t seed = wood.Seed;
    // Squared distance in units of the radii: 0 at the centre, 1 on the rim, 4 at twice the
    // radius.
    const auto inside = [](double u, double v, QPointF c, QSizeF r) {
        const double du = (u - c.x()) / r.width(), dv = (v - c.y()) / r.height();
        return du * du + dv * dv;
    };
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs an image with 32 bits per pixel.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = (y + 0.5) / s;
        double band = 1;
        for (const Wood::Band& b : wood.Bands)
            if (v >= b.From && v < b.To)
                band *= b.Light;
        for (int x = 0; x < image.width(); ++x) {
            const double u = (x + 0.5) / s;
            // Rings bent by a slow wander, crossed by fine fibres and pores.
            const double warp =
                (Fbm(u * 0.006, v * 0.03, 4, seed + 1) - 0.5) * 34 + (Fbm(u * 0.002, v * 0.008, 3, seed + 2) - 0.5) * 80;
            // At a RingFrequency of 0.085 a ring repeats about every 11.8 logical pixels, before
            // the warp bends it.
            const double ring = (v + warp) * wood.RingFrequency;
            const double t = ring - std::floor(ring);
            const double late = Smooth(0.5, 0.9, t) * (1 - Smooth(0.9, 1.0, t));
            // The step along u is 50 times smaller than along v, which draws the noise out into
            // horizontal fibres.
            const double fibre = Fbm(u * 0.016, v * 0.8, 3, seed + 3);
            const double pore = Smooth(0.80, 0.96, ValueNoise(u * 0.3, v * 2.2, seed + 4));
            const double broad = Fbm(u * 0.003, v * 0.012, 3, seed + 5);
            double tone = wood.Tone + (broad - 0.5) * 0.45 - late * 0.2 + (fibre - 0.5) * 0.3 - pore * 0.1;
            if (wood.Figure > 0)
                tone += std::sin(u * 0.05 + Fbm(u * 0.004, v * 0.004, 3, seed + 6) * 10) * 0.5 * wood.Figure;
            if (wood.Sheen > 0)
                tone += wood.Sheen * (1 - Smooth(0.0, 1.0, inside(u, v, wood.SheenCentre, wood.SheenRadii)));
            const double light = band * (1 - wood.Falloff * Smooth(0.4, 1.4, inside(u, v, wood.LightCentre, wood.LightRadii)));
            const QColor c = artkit::Ramp(wood.Ramp, static_cast<float>(std::clamp(tone, 0.0, 1.0)));
            line[x] =
                qRgb(static_cast<int>(c.red() * light), static_cast<int>(c.green() * light), static_cast<int>(c.blue() * light));
        }
    }
}

} // namespace artkit
