/*
 * Builds sound by summing samples into the two float channels of a Track. A voice function steps
 * through its note frame by frame, takes the level from Envelope and, for pitched voices, the
 * frequency from Pitch, and hands the result to Track::Add, so notes can overlap. Reverb and
 * Finish rewrite the whole track in place and belong after the last voice, Finish at the very end
 * because it sets the peak. The track never grows, so its length must leave room for releases and
 * echoes.
 */
#include "tools/artkit/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artkit {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// xorshift32: portable, so every build makes the same noise.
struct Noise {
    // Must not be zero: shifts and XORs of zero stay zero and the output would stick at -1.
    // AddNoise sets the lowest bit for this, so seeds 6 and 7 sound the same.
    std::uint32_t State;
    float Next()
    {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return static_cast<float>(State) / 2147483648.0f - 1.0f;
    }
};

// A delay line fed back through a one-pole low-pass (Store), so echoes grow duller as they repeat.
// Reading before writing makes the delay exactly Buf.size() samples, which must not be zero.
struct Comb {
    std::vector<float> Buf;
    std::size_t Pos = 0;
    float Feedback, Damp, Store = 0;
    float Process(float in)
    {
        const float out = Buf[Pos];
        Store = out * (1 - Damp) + Store * Damp;
        Buf[Pos] = in + Store * Feedback;
        Pos = (Pos + 1) % Buf.size();
        return out;
    }
};

// A unit impulse comes out as -1 at once, then as 1, 0.5, 0.25 at intervals of Buf.size() samples,
// which thickens the combs' echoes.
struct AllPass {
    std::vector<float> Buf;
    std::size_t Pos = 0;
    float Process(float in)
    {
        const float buffered = Buf[Pos];
        Buf[Pos] = in + buffered * 0.5f;
        Pos = (Pos + 1) % Buf.size();
        return buffered - in;
    }
};

void ReverbChannel(std::vector<float>& x, int rate, double wet, double size, double damping, int spread)
{
    const double combMs[] = {29.7, 37.1, 41.1, 43.7};
    const double allMs[] = {5.0, 1.7};
    std::vector<Comb> combs;
    for (double ms : combMs) {
        const auto n = static_cast<std::size_t>(ms * size * rate / 1000.0) + static_cast<std::size_t>(spread);
        // Size 1 gives a feedback of 0.78; the cap at 1.5 holds it to 0.82, below 1, so the echoes
        // die away.
        combs.push_back(Comb{std::vector<float>(n, 0.0f), 0, static_cast<float>(0.70 + 0.12 * std::min(size, 1.5) / 1.5),
                             static_cast<float>(damping)});
    }
    std::vector<AllPass> alls;
    for (double ms : allMs)
        alls.push_back(AllPass{
            std::vector<float>(static_cast<std::size_t>(ms * rate / 1000.0) + static_cast<std::size_t>(spread / 3), 0.0f)});
    for (float& s : x) {
        float r = 0;
        for (auto& c : combs)
            r += c.Process(s * 0.25f);
        for (auto& a : alls)
            r = a.Process(r);
        s = static_cast<float>(s * (1 - wet * 0.5) + r * wet);
    }
}
} // namespace

// R takes its size from L, which works because Track declares L first and members are initialised
// in declaration order.
Track::Track(int rate, double seconds)
    : Rate(rate), L(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f), R(L.size(), 0.0f)
{}

void Track::Add(int frame, float value, float pan)
{
    if (frame < 0 || frame >= Frames())
        return;
    // Pan becomes an angle from 0 to 90 degrees; sqrt2 gives a centred sound gain 1 on both sides,
    // a hard-panned one 1.41 on one.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    L[static_cast<std::size_t>(frame)] += static_cast<float>(value * std::cos(angle) * std::numbers::sqrt2);
    R[static_cast<std::size_t>(frame)] += static_cast<float>(value * std::sin(angle) * std::numbers::sqrt2);
}

double Envelope::At(double t) const
{
    if (t < 0)
        return 0;
    auto held = [this](double u) {
        const double rise = u < Attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * u / Attack) : 1.0;
        const double fall = u < Attack ? 1.0 : Sustain + (1 - Sustain) * std::exp(-(u - Attack) / Decay);
        return rise * fall;
    };
    if (t < Length)
        return held(t);
    // The release starts from the level reached at Length, so a note shorter than its attack fades
    // without a jump. End() allows six time constants, down to about 0.25 % of that level.
    return held(Length) * std::exp(-(t - Length) / Release);
}

double Pitch::At(double t) const
{
    double f = Freq;
    // The glide is even in musical intervals: halfway from 440 to 880 Hz it is at 622.
    if (GlideTo > 0)
        f *= std::pow(GlideTo / Freq, std::min(1.0, t / GlideTime));
    if (VibratoDepth > 0 && t > VibratoDelay) {
        const double fadeIn = std::min(1.0, (t - VibratoDelay) / 0.15);
        f *= 1 + VibratoDepth * fadeIn * std::sin(kTwoPi * VibratoRate * (t - VibratoDelay));
    }
    return f;
}

void AddFm(Track& track, double start, double amp, float pan, const Pitch& pitch, const Envelope& env, const FmVoice& fm)
{
    const int first = static_cast<int>(std::lround(start * track.Rate));
    const int count = static_cast<int>(env.End() * track.Rate);
    // Phases are accumulated because the pitch moves; frequency times t would make the wave jump.
    double carrier = 0, modulator = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.Rate;
        const double f = pitch.At(t);
        const double index = fm.IndexSustain + (fm.Index - fm.IndexSustain) * std::exp(-t / fm.IndexDecay);
        const double v = std::sin(carrier + index * std::sin(modulator));
        track.Add(first + i, static_cast<float>(amp * env.At(t) * v), pan);
        carrier = std::fmod(carrier + kTwoPi * f / track.Rate, kTwoPi);
        modulator = std::fmod(modulator + kTwoPi * f * fm.Ratio / track.Rate, kTwoPi);
    }
}

void AddAdditive(Track& track, double start, double amp, float pan, const Pitch& pitch, const Envelope& env,
                 const std::vector<Partial>& partials)
{
    const int first = static_cast<int>(std::lround(start * track.Rate));
    const int count = static_cast<int>(env.End() * track.Rate);
    std::vector<double> phase(partials.size(), 0.0);
    const double limit = 0.45 * track.Rate;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.Rate;
        const double f = pitch.At(t);
        double v = 0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const double pf = f * partials[p].Ratio;
            if (pf < limit) {
                Envelope e = env;
                e.Decay *= partials[p].DecayScale;
                v += partials[p].Amp * e.At(t) * std::sin(phase[p]);
            }
            // Advanced even while the partial is left out, so it re-enters in step when a glide
            // brings it back under the limit.
            phase[p] = std::fmod(phase[p] + kTwoPi * pf / track.Rate, kTwoPi);
        }
        track.Add(first + i, static_cast<float>(amp * v), pan);
    }
}

void AddNoise(Track& track, double start, double amp, float pan, const Envelope& env, double from, double to, double q,
              std::uint32_t seed)
{
    Noise noise{seed | 1u};
    const int first = static_cast<int>(std::lround(start * track.Rate));
    const int count = static_cast<int>(env.End() * track.Rate);
    // State-variable filter, band-pass output.
    double low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / track.Rate;
        // Moves by equal ratios, so both ends must be positive, and stays at `to` during the
        // release.
        const double centre = from * std::pow(to / from, std::min(1.0, t / std::max(env.Length, 1e-3)));
        // The cap holds f to 2 * sin(36 degrees), about 1.18, as this filter turns unstable when f
        // grows too large.
        const double f = 2 * std::sin(std::numbers::pi * std::min(centre, 0.2 * track.Rate) / track.Rate);
        const double in = noise.Next();
        const double high = in - low - band / q;
        band += f * high;
        low += f * band;
        track.Add(first + i, static_cast<float>(amp * env.At(t) * band), pan);
    }
}

void Reverb(Track& track, double wet, double size, double damping)
{
    ReverbChannel(track.L, track.Rate, wet, size, damping, 0);
    // At 44100 Hz this lengthens the right combs by 46 samples and the right all-passes by 15, so
    // the two sides echo differently.
    ReverbChannel(track.R, track.Rate, wet, size, damping, track.Rate / 1000 * 23 / 22);
}

void Finish(Track& track, double peak, double fadeIn, double fadeOut)
{
    for (auto* x : {&track.L, &track.R}) {
        // One-pole high-pass at about 10 Hz.
        const double a = std::exp(-kTwoPi * 10.0 / track.Rate);
        double prevIn = 0, prevOut = 0;
        for (float& s : *x) {
            const double out = a * (prevOut + s - prevIn);
            prevIn = s;
            prevOut = out;
            s = static_cast<float>(out);
        }
    }
    // Measured after the high-pass, since an offset would distort the peak, and over both
    // channels, so that one gain keeps the stereo balance.
    float max = 0;
    for (std::size_t i = 0; i < track.L.size(); ++i)
        max = std::max({max, std::abs(track.L[i]), std::abs(track.R[i])});
    const double gain = max > 0 ? peak / max : 0;
    const int n = track.Frames();
    const double in = fadeIn * track.Rate, out = fadeOut * track.Rate;
    for (int i = 0; i < n; ++i) {
        double g = gain;
        if (i < in)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
        if (n - 1 - i < out)
            g *= 0.5 - 0.5 * std::cos(std::numbers::pi * (n - 1 - i) / out);
        track.L[static_cast<std::size_t>(i)] = static_cast<float>(track.L[static_cast<std::size_t>(i)] * g);
        track.R[static_cast<std::size_t>(i)] = static_cast<float>(track.R[static_cast<std::size_t>(i)] * g);
    }
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

} // namespace artkit
