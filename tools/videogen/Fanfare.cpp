#include "tools/videogen/Fanfare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artkit/Noise.h"
#include "tools/artkit/Synth.h"
#include "tools/videogen/Timeline.h"

namespace videogen {
namespace {

using namespace artkit;

// A bright brass voice: odd and even harmonics falling off slowly, a short
// swell and a touch of vibrato once the note settles.
void Brass(Track& t, double at, double length, int note, double gain)
{
    static const std::vector<Partial> harmonics = [] {
        std::vector<Partial> h;
        for (int n = 1; n <= 7; ++n)
            h.push_back({static_cast<double>(n), 1.0 / (0.6 + n * 0.7)});
        return h;
    }();
    const Envelope e{.Attack = 0.025, .Decay = 1.0 / 9, .Sustain = 0.85, .Length = length, .Release = 0.025};
    const Pitch p{.Freq = NoteHz(note), .VibratoDepth = 0.004, .VibratoRate = 5.5, .VibratoDelay = 0.18};
    AddAdditive(t, at, gain * 0.55, 0, p, e, harmonics);
}

// A glassy chime for a gem landing or a coin glinting.
void Chime(Track& t, double at, double freq, double gain)
{
    const Envelope e{.Attack = 0.003, .Decay = 1.0 / 7, .Sustain = 0, .Length = 0.6, .Release = 0.03};
    AddAdditive(t, at, gain, 0, Pitch{.Freq = freq}, e, {{1.0, 1.0}, {2.76, 0.35, 0.5}});
}

// Kettle drum: a falling low tone over a little noise.
void Timpani(Track& t, double at, double gain, std::uint32_t seed)
{
    const Envelope body{.Attack = 0.002, .Decay = 1.0 / 6, .Sustain = 0, .Length = 0.7, .Release = 0.03};
    AddAdditive(t, at, gain, 0, Pitch{.Freq = 122.5, .GlideTo = 98.0, .GlideTime = 0.08}, body, {{1.0, 1.0}});
    const Envelope hit{.Attack = 0.002, .Decay = 1.0 / 40, .Sustain = 0, .Length = 0.1, .Release = 0.01};
    AddNoise(t, at, gain * 0.6, 0, hit, 400, 150, 1.0, seed);
}

} // namespace

std::vector<std::uint8_t> SynthesiseFanfare(int frames)
{
    const std::size_t total = static_cast<std::size_t>(frames) * kSamplesPerFrame;
    Track mix(kSampleRate, static_cast<double>(total) / kSampleRate);

    // Gems drop onto the board on a rising pentatonic run.
    const int run[kGems] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (int k = 0; k < kGems; ++k)
        Chime(mix, GemLanding(k), NoteHz(run[k]), 0.35);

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
        Brass(mix, n.at, n.len, n.pitch, 1.0);
    // A second horn a third below on the long notes makes it ring.
    Brass(mix, 2.60, 0.85, 64, 0.55);
    Brass(mix, 4.35, 0.80, 76, 0.55);
    Brass(mix, 5.85, 0.90, 79, 0.55);

    // Final chord, held and fading out before the clip ends.
    const int chord[] = {48, 60, 64, 67, 72};
    for (int p : chord)
        Brass(mix, kFinale, 1.75, p, p == 48 ? 0.6 : 0.7);

    const double hits[] = {2.60, 4.35, 5.85, 7.45, kFinale};
    std::uint32_t seed = 7;
    for (double h : hits)
        Timpani(mix, h, 0.9, seed++);
    for (double r = 8.75; r < kFinale - 0.02; r += 0.07)
        Timpani(mix, r, 0.25 + 0.3 * (r - 8.75), seed++);

    // Coins glint now and then while they rain.
    Rng rng(2024);
    for (double t = kRainStart + 0.2; t < kRainEnd; t += 0.22 + 0.2 * rng.U())
        Chime(mix, t, 2400.0 + 1600.0 * rng.U(), 0.12);

    // Faded out over the last few hundredths so the end is silent, not a click.
    Finish(mix, 0.92, 0.002, 0.05);
    std::vector<std::uint8_t> out(total);
    for (std::size_t i = 0; i < total; ++i) {
        const long v = std::lround(128.0 + 127.0 * mix.L[i]);
        out[i] = static_cast<std::uint8_t>(std::clamp(v, 0L, 255L));
    }
    return out;
}

} // namespace videogen
