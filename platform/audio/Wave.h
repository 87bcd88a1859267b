#pragma once
// RIFF WAVE reading: the uncompressed PCM formats the mixer plays. Plain C++,
// no audio library, so the fuzzer and the sound generator's checks use it too.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/audio/Audio.h"

namespace platform::audio {

struct WaveSound {
    PcmFormat Format;
    std::span<const std::byte> Samples; // whole frames only, inside the input
};

// The format and sample bytes of a RIFF WAVE file, or nothing when the bytes
// are not one we can play: truncated, a chunk reaching past the end, a format
// other than 8/16-bit PCM mono/stereo (WAVE_FORMAT_PCM or its extensible
// form), a block alignment that does not match, or no data chunk. A file
// with an empty data chunk is valid and has no samples.
std::optional<WaveSound> ParseWave(std::span<const std::byte> file);

} // namespace platform::audio
