#include "tools/videogen/Fanfare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/videogen/Timeline.h"

namespace videogen {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Small, fixed generator: the file must come out the same on every build.
struct Lcg {
    std::uint32_t state;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

class Mix {
public:
    explicit Mix(std::size_t n) : buf_(n, 0.0) {}

    // A bright brass voice: odd and even harmonics falling off slowly, a
    // short swell and a touch of vibrato once the note settles.
    void Brass(double start, double length, int note, double gain)
    {
        const double f = Midi(note);
        const double release = 0.08;
        Render(start, length + release, [&](double t) {
            double env = std::min(1.0, t / 0.025);
            env *= t < length ? 0.85 + 0.15 * std::exp(-t * 9.0) : std::exp(-(t - length) / 0.025);
            const double vib = t > 0.18 ? 0.004 * std::sin(2 * kPi * 5.5 * t) : 0.0;
            const double phase = 2 * kPi * f * t * (1.0 + vib);
            double s = 0;
            for (int h = 1; h <= 7; ++h)
                s += std::sin(phase * h) / (0.6 + h * 0.7);
            return gain * env * s * 0.55;
        });
    }

    // A glassy chime for a gem landing or a coin glinting.
    void Chime(double start, double freq, double gain)
    {
        Render(start, 0.6, [&](double t) {
            const double env = std::min(1.0, t / 0.003) * std::exp(-t * 7.0);
            return gain * env * (std::sin(2 * kPi * freq * t) + 0.35 * std::sin(2 * kPi * freq * 2.76 * t) * std::exp(-t * 14.0));
        });
    }

    // Kettle drum: a falling low tone over a little noise.
    void Timpani(double start, double gain, std::uint32_t seed)
    {
        Lcg rng{seed};
        Render(start, 0.7, [&](double t) {
            const double f = 98.0 * (1.0 + 0.25 * std::exp(-t * 30.0));
            const double env = std::min(1.0, t / 0.002) * std::exp(-t * 6.0);
            const double noise = (rng.Next() * 2 - 1) * std::exp(-t * 40.0);
            return gain * env * (std::sin(2 * kPi * f * t) + 0.3 * noise);
        });
    }

    void Normalise(double peak)
    {
        double m = 1e-9;
        for (double v : buf_)
            m = std::max(m, std::abs(v));
        for (double& v : buf_)
            v = std::tanh(v / m * 1.2) / std::tanh(1.2) * peak;
    }

    const std::vector<double>& Samples() const { return buf_; }

private:
    template <class F> void Render(double start, double length, F&& voice)
    {
        const long first = std::lround(start * kSampleRate);
        const long count = std::lround(length * kSampleRate);
        for (long i = 0; i < count; ++i) {
            const long at = first + i;
            if (at < 0 || at >= static_cast<long>(buf_.size()))
                continue;
            buf_[static_cast<std::size_t>(at)] += voice(static_cast<double>(i) / kSampleRate);
        }
    }

    std::vector<double> buf_;
};

} // namespace

std::vector<std::uint8_t> SynthesiseFanfare(int frames)
{
    const std::size_t total = static_cast<std::size_t>(frames) * kSamplesPerFrame;
    Mix mix(total);

    // Gems drop onto the board on a rising pentatonic run.
    const int run[kGems] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (int k = 0; k < kGems; ++k)
        mix.Chime(GemLanding(k), Midi(run[k]), 0.35);

    struct Note {
        double at, len;
        int pitch;
    };
    // Ta-ta-ta-taaa, a climb, a turn and home.
    const Note melody[] = {
        {2.00, 0.13, 67}, {2.20, 0.13, 67}, {2.40, 0.13, 67}, {2.60, 0.85, 72}, {3.60, 0.18, 67}, {3.85, 0.18, 72},
        {4.10, 0.18, 76}, {4.35, 0.80, 79}, {5.35, 0.18, 76}, {5.60, 0.18, 79}, {5.85, 0.90, 84}, {6.95, 0.18, 69},
        {7.20, 0.18, 72}, {7.45, 0.55, 77}, {8.05, 0.18, 76}, {8.30, 0.18, 74}, {8.55, 0.45, 71},
    };
    for (const Note& n : melody)
        mix.Brass(n.at, n.len, n.pitch, 1.0);
    // A second horn a third below on the long notes makes it ring.
    mix.Brass(2.60, 0.85, 64, 0.55);
    mix.Brass(4.35, 0.80, 76, 0.55);
    mix.Brass(5.85, 0.90, 79, 0.55);

    // Final chord, held and fading out before the clip ends.
    const int chord[] = {48, 60, 64, 67, 72};
    for (int p : chord)
        mix.Brass(kFinale, 1.75, p, p == 48 ? 0.6 : 0.7);

    const double hits[] = {2.60, 4.35, 5.85, 7.45, kFinale};
    std::uint32_t seed = 7;
    for (double h : hits)
        mix.Timpani(h, 0.9, seed++);
    for (double r = 8.75; r < kFinale - 0.02; r += 0.07)
        mix.Timpani(r, 0.25 + 0.3 * (r - 8.75), seed++);

    // Coins glint now and then while they rain.
    Lcg rng{2024};
    for (double t = kRainStart + 0.2; t < kRainEnd; t += 0.22 + 0.2 * rng.Next())
        mix.Chime(t, 2400.0 + 1600.0 * rng.Next(), 0.12);

    mix.Normalise(0.92);
    std::vector<std::uint8_t> out(total);
    const std::vector<double>& s = mix.Samples();
    for (std::size_t i = 0; i < total; ++i) {
        // Fade the last few hundredths so the end is silent, not a click.
        const double tail = std::min(1.0, static_cast<double>(total - i) / (0.05 * kSampleRate));
        const long v = std::lround(128.0 + 127.0 * s[i] * tail);
        out[i] = static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
    }
    return out;
}

} // namespace videogen
