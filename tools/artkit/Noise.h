#pragma once
// Deterministic noise and random numbers for the art generators: every
// picture comes out the same on every build.
#include <cmath>
#include <cstdint>

namespace artkit {

inline std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h =
        seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
inline double Hash01(std::int32_t x, std::int32_t y, std::uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0 / 16777216.0); }

double ValueNoise(double x, double y, std::uint32_t seed); // 0..1
// About 0..1. The octaves turn against each other to hide the lattice; a
// stretched pattern (wood grain) stays stretched, as it is scaled first.
double Fbm(double x, double y, int octaves, std::uint32_t seed, double gain = 0.5);
double Ridged(double x, double y, int octaves, std::uint32_t seed); // 0..1, sharp crests

inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double Smooth(double e0, double e1, double x)
{
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
constexpr double kPi = 3.14159265358979323846;

class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double U() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
    double U(double a, double b) { return a + (b - a) * U(); }

private:
    std::uint64_t s_;
};

} // namespace artkit
