#include "platform/audio/PlaySound.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/Wave.h"

namespace platform::audio {

namespace {

std::vector<std::byte> SynthesizeChime()
{
    constexpr int kRate = 22050;
    constexpr int kFrames = kRate * 3 / 10;
    std::vector<std::byte> bytes(kFrames * 2);
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Two bell partials a fifth apart, the second entering a little later.
        auto partial = [t](double freq, double start, double decay) {
            if (t < start)
                return 0.0;
            const double u = t - start;
            const double attack = std::min(1.0, u / 0.004);
            return attack * std::exp(-u / decay) * std::sin(2 * std::numbers::pi * freq * u);
        };
        double v = 0.45 * partial(987.77, 0.0, 0.06) + 0.4 * partial(1318.5, 0.07, 0.08);
        const double fadeOut = std::min(1.0, (kFrames - 1 - i) / (0.01 * kRate));
        v *= fadeOut;
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0));
        bytes[2 * i] = static_cast<std::byte>(s & 0xFF);
        bytes[2 * i + 1] = static_cast<std::byte>((s >> 8) & 0xFF);
    }
    return bytes;
}

} // namespace

PcmClip DefaultSound()
{
    // Never destroyed: a mixer that outlives main's scope (a test's, say)
    // may still be playing it while the program's statics are torn down.
    static const auto* samples = new std::vector<std::byte>(SynthesizeChime());
    return PcmClip{PcmFormat{22050, 1, SampleType::S16}, *samples, {}};
}

void PlaySoundResource(const ResourceModule& module, std::string_view name, std::shared_ptr<const void> keepAlive, Mixer& mixer)
{
    if (const auto data = module.Find(rt::Wave, name)) {
        if (const auto wave = ParseWave(*data)) {
            mixer.PlayEffect(PcmClip{wave->Format, wave->Samples, std::move(keepAlive)});
            return;
        }
    }
    mixer.PlayEffect(DefaultSound());
}

void StopSound(Mixer& mixer) { mixer.StopEffect(); }

} // namespace platform::audio
