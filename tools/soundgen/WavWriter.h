#pragma once
// Writes a track as a RIFF WAVE file with PCM samples.
#include <filesystem>

#include "tools/artkit/Synth.h"

namespace soundgen {

struct WavFormat {
    int Channels = 1; // 1: the two sides mixed down
    int Bits = 8;     // 8 or 16
};

// Quantises with triangular dither that follows the signal's level, so
// silence stays digital silence and the ends carry no hiss. Throws
// std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& file, const artkit::Track& track, WavFormat format, std::uint32_t seed);

} // namespace soundgen
