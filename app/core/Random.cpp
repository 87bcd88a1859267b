/*
 * Produces the game's random numbers from four 64-bit state words. Seed fills them by running one
 * seed through SplitMix, Next advances them and returns 32 bits, and Uniform scales such draws to
 * a range, drawing again where bias would arise. Equal seeds followed by equal calls give equal
 * numbers. MillisecondsOfDay stands apart and derives a seed from the local clock.
 */
#include "app/core/Random.h"

#include <chrono>
#include <ctime>

namespace chromalia {
namespace {

// Moves x on by a fixed step and returns a scrambled copy, so repeated calls on the same variable
// give different words.
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k has to lie in 1..63, because with 0 the right shift by 64 would be undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void Random::Seed(std::uint64_t seed)
{
    // xoshiro would stay at zero forever from an all-zero state. SplitMix maps different x to
    // different words, so at most one of the four can be 0, even for seed 0.
    for (auto& s : s_)
        s = SplitMix(seed);
}

// xoshiro256**
std::uint32_t Random::Next()
{
    // Taken from the old s_[1], before the state moves on. The updates below depend on their
    // order, as later lines use words already changed.
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

int Random::Uniform(int lo, int hi)
{
    // Needs lo <= hi and a difference that fits an int. For 1..7 the range is 7.
    const auto range = static_cast<std::uint32_t>(hi - lo) + 1u;
    // Lemire's multiply-and-reject.
    std::uint64_t m = std::uint64_t{Next()} * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        // This is 2^32 mod range, computed in 32 bits. For range 7 it is 4, so low parts 0..3 are
        // drawn again and the remaining 2^32 - 4 draws split evenly by 7. The test against range
        // above avoids the division for most draws.
        const std::uint32_t threshold = -range % range;
        while (low < threshold) {
            m = std::uint64_t{Next()} * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // The high half is below range, so hi is never passed: with 1..7, a draw of 2^31 gives 3.5 *
    // 2^32, high half 3, result 4.
    return lo + static_cast<int>(m >> 32);
}

std::uint64_t MillisecondsOfDay()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // At 01:02:03.004 this is 3723 * 1000 + 4 = 3723004.
    return static_cast<std::uint64_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + ms);
}

} // namespace chromalia
