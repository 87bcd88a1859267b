/*
 * Keeps the ordered table that pairs a picture's title and size with its drawing function, plus
 * two helpers for those functions. Profile trades a costly function of x for a table lookup, and
 * StarField computes stars from hashes of the cell, with no stored state.
 */
#include "tools/picgen/Scenes.h"

#include <algorithm>
#include <cmath>

namespace picgen {

const std::vector<Scene>& AllScenes()
{
    // Built on the first call and then shared, so the returned reference stays valid. Order is
    // meaningful: moving a row changes which picture is unlocked when.
    static const std::vector<Scene> scenes{
        {"Alpine dawn", 600, 450, AlpineDawn},
        {"Gem still life", 600, 450, GemStillLife},
        {"Mandelbrot valley", 600, 450, MandelbrotValley},
        {"Kaleidoscope", 600, 600, Kaleidoscope},
        {"Aurora", 600, 450, Aurora},
        {"Underwater", 450, 600, Underwater},
        {"Stained glass", 450, 600, StainedGlass},
        {"Julia spirals", 600, 450, JuliaSpirals},
        {"Desert moon", 600, 450, DesertMoon},
        {"Lighthouse", 450, 600, Lighthouse},
        {"Misty forest", 600, 450, MistyForest},
        {"Mountain lake", 600, 450, MountainLake},
        {"Ringed planet", 600, 450, RingedPlanet},
        {"Spiral galaxy", 600, 450, SpiralGalaxy},
        {"Marbles", 600, 450, Marbles},
        {"Autumn tree", 450, 600, AutumnTree},
        {"Newton basins", 600, 450, NewtonBasins},
        {"Star tiles", 600, 450, StarTiles},
        {"City night", 600, 450, CityNight},
        {"Sunflower", 450, 600, Sunflower},
        {"Volcano", 600, 450, Volcano},
        {"Coral reef", 600, 450, CoralReef},
        {"Crystal cave", 450, 600, CrystalCave},
        {"Rainbow meadow", 600, 450, RainbowMeadow},
        {"Balloons", 450, 600, Balloons},
        {"Snowflake", 480, 480, Snowflake},
        {"Lyapunov", 600, 450, Lyapunov},
        {"Peacock feather", 450, 600, PeacockFeather},
        {"Sunset sail", 600, 450, SunsetSail},
        {"Lotus pond", 200, 150, LotusPond},
    };
    return scenes;
}

Profile::Profile(int width, const std::function<double(double)>& f)
{
    // Sample i stands for x = (i - 4) / 4, leaving a margin on both sides: width 600 gives 2408
    // samples from -1 to 600.75.
    v_.resize(static_cast<std::size_t>(width) * 4 + 8);
    for (std::size_t i = 0; i < v_.size(); ++i)
        v_[i] = f((static_cast<double>(i) - 4) / 4);
}

double Profile::operator()(double x) const
{
    // The upper limit is size - 2 so that i + 1 stays in range; x outside the table gets the end
    // values. For x = 10.1, p is 44.4, and the result lies 0.4 of the way from sample 44 to 45.
    const double p = std::clamp(x * 4 + 4, 0.0, static_cast<double>(v_.size() - 2));
    const auto i = static_cast<std::size_t>(p);
    return v_[i] + (v_[i + 1] - v_[i]) * (p - static_cast<double>(i));
}

double StarField(double x, double y, double cell, double density, std::uint32_t seed)
{
    const double cx = std::floor(x / cell), cy = std::floor(y / cell);
    const auto ix = static_cast<std::int32_t>(cx), iy = static_cast<std::int32_t>(cy);
    if (Hash01(ix, iy, seed) > density)
        return 0;
    // A pixel looks only at its own cell, so the star is kept 15% away from the borders to limit
    // cut-off glow.
    const double sx = (cx + 0.15 + 0.7 * Hash01(ix, iy, seed + 1)) * cell;
    const double sy = (cy + 0.15 + 0.7 * Hash01(ix, iy, seed + 2)) * cell;
    // The fourth power makes large stars rare: a hash of 0.5 gives only about 0.57.
    const double size = 0.5 + 1.1 * std::pow(Hash01(ix, iy, seed + 3), 4);
    const double d = std::hypot(x - sx, y - sy);
    const double bright = 0.35 + 0.65 * Hash01(ix, iy, seed + 4);
    return bright * Clamp01(size + 0.5 - d) + bright * 0.25 * std::exp(-d * d / (size * size * 6));
}

} // namespace picgen
