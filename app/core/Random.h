#pragma once
// The game's random numbers: a small seedable generator, so a test can fix the
// seed and compare a dealt board with literal values.
#include <cstdint>

namespace chromalia {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    // Uniform over lo..hi (inclusive), without modulo bias.
    int Uniform(int lo, int hi);

private:
    std::uint64_t s_[4]{};
};

// Milliseconds since midnight, local time: the seed the program uses.
std::uint64_t MillisecondsOfDay();

} // namespace chromalia
