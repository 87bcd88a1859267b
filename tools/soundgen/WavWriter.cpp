#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace soundgen {

namespace {
void Put16(std::string& out, unsigned v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
} // namespace

bool WriteWav(const std::filesystem::path& file, const Track& track, WavFormat format, std::uint32_t seed)
{
    const int frames = track.Frames();
    const double full = format.Bits == 8 ? 127.0 : 32767.0;
    std::uint32_t state = seed | 1u;
    auto uniform = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    };
    std::string data;
    std::vector<double> level(static_cast<std::size_t>(format.Channels), 0.0);
    const double follow = std::exp(-1.0 / (0.01 * track.Rate));
    for (int i = 0; i < frames; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        for (int c = 0; c < format.Channels; ++c) {
            const double v = format.Channels == 1 ? 0.5 * (track.L[idx] + track.R[idx]) : (c == 0 ? track.L[idx] : track.R[idx]);
            const double scaled = v * full;
            auto& lv = level[static_cast<std::size_t>(c)];
            lv = std::max(std::abs(scaled), lv * follow);
            // Full dither once the signal is a few steps loud, none in silence.
            const double ditherAmp = std::clamp((lv - 0.5) / 4.0, 0.0, 1.0);
            const double dither = ditherAmp * (uniform() - uniform());
            const double q = std::clamp(std::round(scaled + dither), -full - 1, full);
            if (format.Bits == 8)
                data.push_back(static_cast<char>(static_cast<int>(q) + 128));
            else
                Put16(data, static_cast<unsigned>(static_cast<int>(q)) & 0xFFFF);
        }
    }
    const int blockAlign = format.Channels * format.Bits / 8;
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(36 + data.size() + (data.size() & 1)));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(format.Channels));
    Put32(out, static_cast<std::uint32_t>(track.Rate));
    Put32(out, static_cast<std::uint32_t>(track.Rate * blockAlign));
    Put16(out, static_cast<unsigned>(blockAlign));
    Put16(out, static_cast<unsigned>(format.Bits));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (data.size() & 1)
        out.push_back(format.Bits == 8 ? static_cast<char>(128) : '\0');
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f.flush());
}

} // namespace soundgen
