#pragma once
#include <cstdint>
#include <vector>

namespace videogen {

// The victory fanfare as unsigned 8-bit mono samples (silence = 128),
// exactly kFrames * kSamplesPerFrame long.
std::vector<std::uint8_t> SynthesiseFanfare();

} // namespace videogen
