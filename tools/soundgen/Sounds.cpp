/*
 * Composes the nine sounds by mixing synthetic notes and noise into a track. A composing function
 * picks start times, notes and levels; the instrument helpers turn these into envelopes and
 * pitches and hand them to the synthesiser calls, which add to the same track. Reverb closes every
 * composition, because it is given only the track and so can act only on what is already mixed in.
 * The table at the end ties each function to its file name, sample format, length and peak, and
 * the caller makes a track of that length before composing. Times are in seconds and notes are
 * MIDI numbers.
 */
#include "Sounds.h"

#include <cmath>

namespace soundgen {

using namespace artkit;

namespace {

// --- instruments ---

struct Vibrato {
    // Depth 0 is the default, so a note built without this argument stays steady and the other two
    // values have no effect.
    double Depth = 0, Rate = 5.5, Delay = 0.1;
};

// A note that sinks to `fall` times its pitch over `glide` seconds.
Pitch Sagging(int midi, double fall, double glide, Vibrato vibrato = {})
{
    // GlideTo is a frequency in its own right, not a factor: with fall 0.97 the note ends 3 %
    // below its start. Code that shifts Freq afterwards has to shift GlideTo as well.
    return Pitch{.Freq = NoteHz(midi),
                 .GlideTo = NoteHz(midi) * fall,
                 .GlideTime = glide,
                 .VibratoDepth = vibrato.Depth,
                 .VibratoRate = vibrato.Rate,
                 .VibratoDelay = vibrato.Delay};
}

// A glassy bell: an octave modulator whose brightness dies away quickly.
void Glass(Track& t, double at, int midi, double amp, double decay, float pan = 0)
{
    // Length follows decay, so a caller sets one number: decay 0.16 gives 0.64 s. With Sustain 0
    // the note rings out instead of being held.
    Envelope e{.Attack = 0.002, .Decay = decay, .Sustain = 0, .Length = decay * 4, .Release = 0.03};
    AddFm(t, at, amp, pan, Pitch{.Freq = NoteHz(midi)}, e, FmVoice{.Ratio = 2.0, .Index = 1.2, .IndexDecay = 0.06});
}

// A glockenspiel-like bell with an inharmonic modulator.
void Glock(Track& t, double at, int midi, double amp, double decay, float pan)
{
    // The ratio 3.5 is not a whole number, so the side tones miss the harmonic series and sound
    // metallic; Glass uses 2.0 and stays in tune.
    Envelope e{.Attack = 0.001, .Decay = decay, .Sustain = 0, .Length = decay * 4, .Release = 0.03};
    AddFm(t, at, amp, pan, Pitch{.Freq = NoteHz(midi)}, e, FmVoice{.Ratio = 3.5, .Index = 1.8, .IndexDecay = 0.03});
}

// A marimba bar: fundamental with the bar's fourth and tenth partials.
void Marimba(Track& t, double at, int midi, double amp, double decay, float pan = 0)
{
    Envelope e{.Attack = 0.002, .Decay = decay, .Sustain = 0, .Length = decay * 4, .Release = 0.03};
    AddAdditive(t, at, amp, pan, Pitch{.Freq = NoteHz(midi)}, e, {{1.0, 1.0}, {3.93, 0.22, 0.35}, {9.85, 0.07, 0.15}});
}

// Brass: the FM index follows the swell of the note.
void Brass(Track& t, double at, int midi, double amp, double length, float pan = 0, double vibrato = 0)
{
    // Unlike the struck instruments, this one has a Sustain above 0, so length really is how long
    // the note is held.
    Envelope e{.Attack = 0.025, .Decay = 0.15, .Sustain = 0.75, .Length = length, .Release = 0.06};
    Pitch p{.Freq = NoteHz(midi), .VibratoDepth = vibrato, .VibratoRate = 5.5, .VibratoDelay = 0.15};
    AddFm(t, at, amp, pan, p, e, FmVoice{.Ratio = 1.0, .Index = 2.6, .IndexSustain = 1.6, .IndexDecay = 0.06});
}

// A plucked bass: a few harmonics, the upper ones fading first.
void Bass(Track& t, double at, int midi, double amp, double decay, float pan = 0)
{
    Envelope e{.Attack = 0.004, .Decay = decay, .Sustain = 0, .Length = decay * 3, .Release = 0.04};
    // The third figure of a partial drops from 0.6 to 0.3 as the harmonics rise, which is what
    // makes the upper ones fade first.
    AddAdditive(t, at, amp, pan, Pitch{.Freq = NoteHz(midi)}, e, {{1, 1.0}, {2, 0.45, 0.6}, {3, 0.2, 0.4}, {4, 0.08, 0.3}});
}

// A soft pad note, two slightly detuned copies spread left and right.
void Pad(Track& t, double at, int midi, double amp, double length)
{
    // The copies lie 0.6 % apart: a 500 Hz note becomes 498.5 and 501.5 Hz. Panned to opposite
    // sides this sounds wide; mixed down to one channel it would beat 3 times a second.
    Envelope e{.Attack = 0.12, .Decay = 0.8, .Sustain = 0.6, .Length = length, .Release = 0.15};
    const std::vector<Partial> partials{{1, 1.0}, {2, 0.25}, {3, 0.08}};
    AddAdditive(t, at, amp, -0.5f, Pitch{.Freq = NoteHz(midi) * 0.997}, e, partials);
    AddAdditive(t, at, amp, 0.5f, Pitch{.Freq = NoteHz(midi) * 1.003}, e, partials);
}

// A short burst of band-passed noise: clicks, ticks, whooshes.
void Burst(Track& t, double at, double amp, double length, double decay, double from, double to, double q, std::uint32_t seed,
           double attack = 0.0005)
{
    // The band moves from the first frequency to the second during the burst. Callers pass a fixed
    // seed, so a rebuild gives the same noise.
    Envelope e{.Attack = attack, .Decay = decay, .Sustain = 0, .Length = length, .Release = decay / 2};
    AddNoise(t, at, amp, 0, e, from, to, q, seed);
}

// A damped sine: the body of a click, a drum's thud.
void Thud(Track& t, double at, double hz, double glideTo, double amp, double decay)
{
    Envelope e{.Attack = 0.001, .Decay = decay, .Sustain = 0, .Length = decay * 4, .Release = 0.01};
    // Index 0 switches the modulation off, leaving a plain sine. The glide lasts half the length:
    // decay 0.08 gives a glide of 0.16 s within 0.32 s.
    AddFm(t, at, amp, 0, Pitch{.Freq = hz, .GlideTo = glideTo, .GlideTime = decay * 2}, e, FmVoice{.Index = 0});
}

// --- the program's own effects ---

void Select(Track& t)
{
    Burst(t, 0.0, 0.35, 0.01, 0.006, 4200, 3000, 2.0, 11);
    Glass(t, 0.005, 81, 0.55, 0.16); // A5
    Glass(t, 0.075, 88, 0.45, 0.20); // E6
    Reverb(t, 0.25, 0.8);
}

// Runs Select backwards: the first note slides from E6 down to A5, the two bells Select plays
// upwards. A lower, softer slide follows at 0.11 s, just before the first has ended, so the two
// join up.
void Undo(Track& t)
{
    Envelope e1{.Attack = 0.004, .Decay = 0.09, .Sustain = 0, .Length = 0.12, .Release = 0.03};
    AddFm(t, 0.0, 0.6, 0, Pitch{.Freq = NoteHz(88), .GlideTo = NoteHz(81), .GlideTime = 0.08}, e1,
          FmVoice{.Ratio = 1.0, .Index = 0.7, .IndexDecay = 0.05});
    Envelope e2{.Attack = 0.004, .Decay = 0.07, .Sustain = 0, .Length = 0.1, .Release = 0.03};
    AddFm(t, 0.11, 0.45, 0, Pitch{.Freq = NoteHz(76), .GlideTo = NoteHz(74), .GlideTime = 0.06}, e2,
          FmVoice{.Ratio = 1.0, .Index = 0.5, .IndexDecay = 0.05});
    Reverb(t, 0.15, 0.6);
}

void Change(Track& t)
{
    // Sustain 1.0 keeps the noise at full level after its attack, so Decay changes nothing here.
    // The first marimba note enters at 0.08 s, while the noise is still swelling.
    Envelope whoosh{.Attack = 0.14, .Decay = 1.0, .Sustain = 1.0, .Length = 0.24, .Release = 0.05};
    AddNoise(t, 0.0, 0.55, 0, whoosh, 500, 3500, 3.0, 7);
    Marimba(t, 0.08, 72, 0.45, 0.16); // C5
    Marimba(t, 0.16, 76, 0.45, 0.16); // E5
    Marimba(t, 0.24, 79, 0.45, 0.18); // G5
    Marimba(t, 0.32, 84, 0.50, 0.28); // C6
    Reverb(t, 0.22, 1.0);
}

void Colors(Track& t)
{
    // The loop bound 7 and the divisor 6.0 below belong to this array's length. Pan runs from -0.8
    // through 0 at the fourth bell to 0.8 at the seventh, which also rings about twice as long.
    const int run[] = {84, 86, 88, 91, 93, 96, 98}; // one bell for each of the seven colours
    for (int i = 0; i < 7; ++i)
        Glock(t, 0.045 * i, run[i], 0.32, i == 6 ? 0.35 : 0.18, static_cast<float>(-0.8 + 1.6 * i / 6.0));
    for (int note : {72, 76, 79})
        Pad(t, 0.0, note, 0.07, 0.55);
    // One envelope serves two noise bursts, set apart by start time, side, band and seed so that
    // they don't merge into a single hiss.
    Envelope sparkle{.Attack = 0.06, .Decay = 0.2, .Sustain = 0, .Length = 0.3, .Release = 0.08};
    AddNoise(t, 0.05, 0.05, -0.3f, sparkle, 6000, 9000, 5.0, 3);
    AddNoise(t, 0.12, 0.05, 0.3f, sparkle, 6500, 9500, 5.0, 5);
    Reverb(t, 0.3, 1.1);
}

void Fehler(Track& t)
{
    // Two rough, beating tones a tritone apart, the second wobbling down.
    Envelope e1{.Attack = 0.01, .Decay = 0.25, .Sustain = 0.6, .Length = 0.28, .Release = 0.05};
    // Shared by all four tones. The high index that stays up at 1.3 gives the rough edge.
    const FmVoice buzz{.Ratio = 1.0, .Index = 2.2, .IndexSustain = 1.3, .IndexDecay = 0.1};
    AddFm(t, 0.0, 0.3, 0, Pitch{.Freq = NoteHz(63)}, e1, buzz);
    // The 1.2 % offset makes the pair beat: near 311 Hz that is between 3 and 4 beats a second.
    AddFm(t, 0.0, 0.3, 0, Pitch{.Freq = NoteHz(63) * 1.012}, e1, buzz);
    Envelope e2{.Attack = 0.01, .Decay = 0.3, .Sustain = 0.55, .Length = 0.85, .Release = 0.1};
    Pitch low = Sagging(57, 0.97, 0.8, Vibrato{.Depth = 0.02, .Rate = 6, .Delay = 0.15});
    AddFm(t, 0.36, 0.3, 0, low, e2, buzz);
    // Start and end are scaled alike, so the copies stay 1.2 % apart all the way down. Scaling
    // Freq alone would let them meet at the end of the glide and the beating would die out.
    low.Freq *= 0.988;
    low.GlideTo *= 0.988;
    AddFm(t, 0.36, 0.3, 0, low, e2, buzz);
    Thud(t, 0.36, 110, 70, 0.35, 0.08);
    Reverb(t, 0.18, 0.9);
}

// The track runs at 11025 Hz, so nothing above about 5.5 kHz can be held. The seventh harmonic of
// the highest note, G4 at 392 Hz, lies near 2.7 kHz and fits.
void Vergeigt(Track& t)
{
    // Wah, wah, wah, waaah: four falling brass notes, the last one wavering.
    const std::vector<Partial> brass{{1, 1.0},        {2, 0.55, 0.7}, {3, 0.35, 0.5}, {4, 0.2, 0.4},
                                     {5, 0.12, 0.35}, {6, 0.07, 0.3}, {7, 0.04, 0.3}};
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        // Length and release add up to 0.18 s against a spacing of 0.19 s, which leaves a tiny gap
        // between the notes.
        Envelope e{.Attack = 0.03, .Decay = 0.12, .Sustain = 0.5, .Length = 0.15, .Release = 0.03};
        AddAdditive(t, 0.19 * i, 0.4, 0, Sagging(notes[i], 0.985, 0.15), e, brass);
    }
    Envelope last{.Attack = 0.04, .Decay = 0.3, .Sustain = 0.55, .Length = 0.36, .Release = 0.07};
    // Starts at 3 x 0.19 s, in step with the loop. Its glide of 0.45 s outlasts the 0.36 s length,
    // so the note is still sinking when it is let go.
    AddAdditive(t, 0.57, 0.45, 0, Sagging(64, 0.96, 0.45, Vibrato{.Depth = 0.025, .Rate = 5.5, .Delay = 0.08}), last, brass);
    Reverb(t, 0.15, 0.8);
}

// --- the sound library ---

void Highscore(Track& t)
{
    Brass(t, 0.00, 67, 0.3, 0.09); // G4 G4 G4
    Brass(t, 0.13, 67, 0.3, 0.09);
    Brass(t, 0.26, 67, 0.3, 0.09);
    Brass(t, 0.39, 72, 0.34, 0.28); // C5
    Brass(t, 0.72, 67, 0.3, 0.1);   // G4
    for (int note : {72, 76, 79})   // C major, held
        Brass(t, 0.86, note, 0.24, 0.75, 0, 0.008);
    Brass(t, 0.86, 60, 0.2, 0.75);
    // The chord's downbeat gets a drum tuned to its root, C3. It sinks only 5 %, so it still
    // agrees with the chord.
    Thud(t, 0.86, NoteHz(48), NoteHz(48) * 0.95, 0.45, 0.3);
    Burst(t, 0.86, 0.25, 0.02, 0.05, 1200, 600, 1.2, 19);
    Reverb(t, 0.25, 1.2);
}

void Intro(Track& t)
{
    // All three layers count in this unit and meet on the final C at 2.88 s: 16 melody eighths, 8
    // bass steps of two, 4 chords of four. A new tempo needs only this value, but the clip length
    // in the table must still fit.
    constexpr double kEighth = 0.18;
    const int melody[] = {72, 76, 79, 76, 81, 79, 76, 79, 77, 81, 84, 81, 79, 76, 74, 79};
    for (int i = 0; i < 16; ++i)
        Marimba(t, kEighth * i, melody[i], 0.32, 0.22, 0.25f);
    Glass(t, kEighth * 16, 84, 0.3, 0.45, 0.25f);
    Marimba(t, kEighth * 16, 84, 0.3, 0.5, 0.25f);
    const int bass[] = {48, 55, 45, 52, 41, 48, 43, 50, 48};
    for (int i = 0; i < 9; ++i)
        Bass(t, 2 * kEighth * i, bass[i], 0.4, i == 8 ? 0.45 : 0.18, -0.15f);
    // Written an octave below where they sound; the loop adds 12. A pad is let go 0.1 s before the
    // next chord, and its 0.15 s release bridges the change.
    const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {60, 64, 67}};
    for (int c = 0; c < 5; ++c)
        for (int note : chords[c])
            Pad(t, 4 * kEighth * c, note + 12, 0.045, c == 4 ? 0.6 : 4 * kEighth - 0.1);
    Reverb(t, 0.25, 1.1);
}

void Foto(Track& t)
{
    // The shutter opens and closes, then the film is wound on.
    Burst(t, 0.0, 0.9, 0.02, 0.008, 2500, 1800, 1.5, 23);
    // Each shutter movement is three layers: the noise click, a high ring and a low knock.
    Thud(t, 0.0, 1650, 1600, 0.25, 0.012);
    Thud(t, 0.0, 180, 120, 0.35, 0.02);
    Burst(t, 0.075, 0.7, 0.02, 0.006, 3200, 2200, 1.5, 29);
    Thud(t, 0.075, 2100, 2000, 0.2, 0.01);
    Thud(t, 0.075, 150, 110, 0.3, 0.018);
    Envelope wind{.Attack = 0.02, .Decay = 1.0, .Sustain = 1.0, .Length = 0.22, .Release = 0.015};
    // Harmonics at strength 1/n build a sawtooth, the buzz of a small motor. At the top pitch of
    // 130 Hz the 24th lies at 3120 Hz, well below half the sample rate.
    std::vector<Partial> motor;
    for (int n = 1; n <= 24; ++n)
        motor.push_back({static_cast<double>(n), 1.0 / n});
    AddAdditive(t, 0.17, 0.09, 0, Pitch{.Freq = 95, .GlideTo = 130, .GlideTime = 0.2}, wind, motor);
    AddNoise(t, 0.17, 0.12, 0, wind, 1100, 1500, 2.0, 31);
    // The winding is over by about 0.405 s, so this click marks its stop.
    Burst(t, 0.41, 0.3, 0.01, 0.005, 3000, 2500, 2.0, 37);
    Reverb(t, 0.08, 0.5);
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Entries
// are filled in by position, and the caller numbers its dither seeds in this order, so moving an
// entry changes the dither of others.
const std::vector<SoundDesign>& Sounds()
{
    static const std::vector<SoundDesign> sounds{
        {"SELECT.wav", 22050, 0.76, {1, 8}, 0.70, Select},       {"UNDO.wav", 22050, 0.51, {1, 8}, 0.60, Undo},
        {"CHANGE.wav", 22050, 1.25, {1, 8}, 0.75, Change},       {"COLORS.wav", 44100, 1.36, {2, 16}, 0.75, Colors},
        {"FEHLER.wav", 22050, 1.87, {1, 8}, 0.80, Fehler},       {"VERGEIGT.wav", 11025, 1.15, {1, 8}, 0.85, Vergeigt},
        {"Highscore.wav", 22050, 2.2, {1, 16}, 0.89, Highscore}, {"Intro.wav", 22050, 3.9, {2, 16}, 0.80, Intro},
        {"Foto.wav", 22050, 0.5, {1, 16}, 0.80, Foto},
    };
    return sounds;
}

} // namespace soundgen
