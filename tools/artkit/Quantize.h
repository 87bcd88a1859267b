#pragma once
// Reduction of a true-colour picture to a small palette: variance-driven
// median cut refined by k-means, then optional Floyd-Steinberg dithering.
// Deterministic: the same picture gives the same bytes.
#include <optional>
#include <vector>

#include "tools/artkit/ImageFile.h"

namespace artkit {

struct QuantizeOptions {
    int Colours = 256;
    bool Dither = true;
    // Share of the error passed on; below 1 keeps flat areas from crawling.
    float DitherStrength = 0.8f;
    // When set, this palette is used as it is (entry 0 must be black).
    std::vector<Rgb> FixedPalette;
    // For a keyed picture: its fully transparent pixels all become the last
    // entry, set to this colour, which no other pixel uses.
    std::optional<Rgb> Key;
};

// Pure black (0,0,0) is palette entry 0 and is kept exactly: such pixels
// neither receive nor spread dithering error, and no other pixel is mapped to
// entry 0. This keeps the transparent surround of the tiles and the black
// thumbnail square exact.
IndexedImage Quantize(const Pixels& image, const QuantizeOptions& options);

} // namespace artkit
