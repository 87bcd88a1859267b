#pragma once
#include <cstdint>
#include <vector>

namespace videogen {

// The victory fanfare as unsigned 8-bit mono samples (silence = 128),
// exactly frames * kSamplesPerFrame long (cut short for a shorter clip).
std::vector<std::uint8_t> SynthesiseFanfare(int frames);

} // namespace videogen
