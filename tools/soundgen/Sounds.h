#pragma once
// The game's sounds: the six effects stored in the program and the three of
// the sound library, each with its sample format and exact length.
#include <functional>
#include <string>
#include <vector>

#include "WavWriter.h"
#include "tools/artkit/Synth.h"

namespace soundgen {

struct SoundDesign {
    std::string File; // e.g. "SELECT.wav"
    int Rate;
    double Seconds;
    WavFormat Format;
    double Peak; // of the finished sound, 1 = full scale
    std::function<void(artkit::Track&)> Compose;
};

const std::vector<SoundDesign>& Sounds();

} // namespace soundgen
