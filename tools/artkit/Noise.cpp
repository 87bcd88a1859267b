/*
 * Computes repeatable noise: ValueNoise blends hashed values at the lattice points, and Fbm and
 * Ridged sum octaves of it, dividing by the total weight to keep the range. Both need at least one
 * octave, or that division is 0 / 0.
 */
#include "tools/artkit/Noise.h"

namespace artkit {

double ValueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    const double tx = x - fx, ty = y - fy;
    // Quintic fade with zero slope at 0 and 1, so cells join without visible creases.
    const double sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    const double sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

double Fbm(double x, double y, int octaves, std::uint32_t seed, double gain)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        amp *= gain;
        // Rotate between octaves to hide the lattice.
        const double nx = x * 1.6 - y * 1.2, ny = x * 1.2 + y * 1.6;
        // The step above also doubles the frequency, as 1.6 and 1.2 make a vector of length 2.
        x = nx + 3.1, y = ny + 7.7;
    }
    return sum / norm;
}

double Ridged(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        // Highest where the noise is 0.5. In the first octave, 0.25 folds to 0.5, squares to 0.25
        // and lets the next octave in at weight 0.5, so detail gathers on the crests.
        double n = 1 - std::fabs(ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 131u) * 2 - 1);
        n *= n * weight;
        weight = Clamp01(n * 2);
        sum += amp * n;
        norm += amp;
        amp *= 0.5;
        const double nx = x * 1.6 - y * 1.2, ny = x * 1.2 + y * 1.6;
        x = nx + 5.3, y = ny + 1.9;
    }
    return sum / norm;
}

} // namespace artkit
