#pragma once
// Reduction of a true-colour picture to a small palette: variance-driven
// median cut refined by k-means, then optional Floyd-Steinberg dithering.
#include <cstdint>
#include <vector>

#include "tools/artgen/BmpWriter.h"

namespace artgen {

struct QuantizeOptions {
    int Colours = 256;
    bool Dither = true;
    // Share of the error passed on; below 1 keeps flat areas from crawling.
    float DitherStrength = 0.8f;
    // When set, this palette is used as it is (entry 0 must be black).
    std::vector<Rgb> FixedPalette;
};

// Pixels are 0xAARRGGBB, top row first. Pure black (0,0,0) is palette entry 0
// and is kept exactly: such pixels neither receive nor spread dithering error,
// and no other pixel is mapped to entry 0. This keeps the transparent
// surround of the tiles and the black thumbnail square exact.
IndexedImage Quantize(const std::vector<std::uint32_t>& pixels, int width, int height, const QuantizeOptions& options);

} // namespace artgen
