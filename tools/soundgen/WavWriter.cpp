/*
 * Turns a finished track into PCM samples and wraps them in a WAVE header. The samples are
 * quantised first into their own buffer, since the header has to state their size before they
 * appear.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/artkit/Bytes.h"

namespace soundgen {

using artkit::Track;

using artkit::PutLe16;
using artkit::PutLe32;

void WriteWav(const std::filesystem::path& file, const Track& track, WavFormat format, std::uint32_t seed)
{
    const int frames = track.Frames();
    const double full = format.Bits == 8 ? 127.0 : 32767.0;
    // This generator would stay at 0 for good if started there, so the lowest bit is forced on.
    std::uint32_t state = seed | 1u;
    auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    };
    std::vector<std::uint8_t> data;
    std::vector<double> level(static_cast<std::size_t>(format.Channels), 0.0);
    // Falls to 1/e in 10 ms, which is about 220 frames at 22050 Hz.
    const double follow = std::exp(-1.0 / (0.01 * track.Rate));
    for (int i = 0; i < frames; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        for (int c = 0; c < format.Channels; ++c) {
            const double v = format.Channels == 1 ? 0.5 * (track.L[idx] + track.R[idx]) : (c == 0 ? track.L[idx] : track.R[idx]);
            const double scaled = v * full;
            auto& lv = level[static_cast<std::size_t>(c)];
            // Jumps up with a peak at once and sinks slowly, so zero crossings don't switch the
            // dither off.
            lv = std::max(std::abs(scaled), lv * follow);
            // Full dither once the signal is a few steps loud, none in silence.
            const double ditherAmp = std::clamp((lv - 0.5) / 4.0, 0.0, 1.0);
            // The difference of two uniform values is triangular between -1 and 1 step and
            // averages 0.
            const double dither = ditherAmp * (uniform() - uniform());
            // Limited before the cast, to -128..127 or -32768..32767, so a loud peak can't wrap
            // round.
            const double q = std::clamp(std::round(scaled + dither), -full - 1, full);
            if (format.Bits == 8)
                data.push_back(static_cast<std::uint8_t>(static_cast<int>(q) + 128));
            else
                PutLe16(data, static_cast<std::uint32_t>(static_cast<int>(q)) & 0xFFFF);
        }
    }
    const int blockAlign = format.Channels * format.Bits / 8;
    const auto tag = [](std::vector<std::uint8_t>& out, const char* four) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(four[i]));
    };
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size() + 1);
    tag(out, "RIFF");
    // Counts all but the first 8 bytes: 11245 data bytes and one pad byte give 11282.
    PutLe32(out, static_cast<std::uint32_t>(36 + data.size() + (data.size() & 1)));
    tag(out, "WAVE");
    tag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1);
    PutLe16(out, static_cast<std::uint32_t>(format.Channels));
    PutLe32(out, static_cast<std::uint32_t>(track.Rate));
    PutLe32(out, static_cast<std::uint32_t>(track.Rate * blockAlign));
    PutLe16(out, static_cast<std::uint32_t>(blockAlign));
    PutLe16(out, static_cast<std::uint32_t>(format.Bits));
    tag(out, "data");
    PutLe32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // RIFF chunks are padded to even length; the data size above leaves the pad byte out.
    if (data.size() & 1)
        out.push_back(format.Bits == 8 ? 128 : 0);
    artkit::WriteFile(file, out);
}

} // namespace soundgen
