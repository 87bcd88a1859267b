#pragma once
// A small deterministic synthesiser for the generated sounds: stereo float
// tracks, FM and additive voices with envelopes, filtered noise, and a
// Schroeder reverb. The same inputs always give the same samples.
#include <cstdint>
#include <vector>

namespace artkit {

struct Track {
    Track(int rate, double seconds);
    int Rate;
    std::vector<float> L, R;
    int Frames() const { return static_cast<int>(L.size()); }
    // Equal-power pan: -1 left, 0 centre, +1 right.
    void Add(int frame, float value, float pan);
};

// Attack with a raised-cosine ramp, exponential decay towards Sustain, note
// off after Length seconds, then an exponential release.
struct Envelope {
    double Attack = 0.005;
    double Decay = 0.2; // time constant of the fall from 1 to Sustain
    double Sustain = 0.0;
    double Length = 1.0;   // note-off time
    double Release = 0.05; // time constant after note-off
    double At(double t) const;
    double End() const { return Length + 6 * Release; }
};

// Pitch movement of one note: a glide from Freq to GlideTo over GlideTime,
// and a vibrato that fades in after VibratoDelay.
struct Pitch {
    double Freq = 440;
    double GlideTo = 0; // 0: no glide
    double GlideTime = 0.1;
    double VibratoDepth = 0; // fraction of the frequency
    double VibratoRate = 5.5;
    double VibratoDelay = 0.1;
    double At(double t) const;
};

// Two-operator FM: carrier at the pitch, modulator at Ratio times it; the
// index falls from Index to IndexSustain with time constant IndexDecay.
struct FmVoice {
    double Ratio = 1.0;
    double Index = 1.0;
    double IndexSustain = 0.0;
    double IndexDecay = 0.1;
};

struct Partial {
    double Ratio;
    double Amp;
    double DecayScale = 1.0; // multiplies the envelope's decay time
};

void AddFm(Track& track, double start, double amp, float pan, const Pitch& pitch, const Envelope& env, const FmVoice& fm);
// Partials above 45 % of the sample rate are left out, so nothing aliases.
void AddAdditive(Track& track, double start, double amp, float pan, const Pitch& pitch, const Envelope& env,
                 const std::vector<Partial>& partials);
// White noise through a band-pass whose centre glides from `from` to `to` Hz.
void AddNoise(Track& track, double start, double amp, float pan, const Envelope& env, double from, double to, double q,
              std::uint32_t seed);

// A little room: four combs and two all-passes per side, mixed in at `wet`.
void Reverb(Track& track, double wet, double size = 1.0, double damping = 0.35);
// Removes any DC, scales the peak to `peak`, and ramps the first and last
// few milliseconds so the sound starts and ends at silence.
void Finish(Track& track, double peak, double fadeIn = 0.002, double fadeOut = 0.03);

double NoteHz(int midi);

} // namespace artkit
