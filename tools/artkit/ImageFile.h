#pragma once
// Pictures as files. Uncompressed Windows bitmaps (BITMAPINFOHEADER, bottom-up
// rows) are the form in which the program stores its bitmap resources; PNG is
// for a person to look at.
#include <cstdint>
#include <vector>

#include "tools/artkit/Bytes.h"

namespace artkit {

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

// A picture of palette indices, top row first.
struct IndexedImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Indices;
    std::vector<Rgb> Palette;
};

// Pixels are 0xAARRGGBB, top row first; alpha is ignored.
struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Argb;
};

// 4 or 8 bits per pixel; the palette is padded to the full 16 or 256 entries.
std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, int bitsPerPixel);
// 24 bits per pixel.
std::vector<std::uint8_t> EncodeRgbBmp(const Pixels& image);
// 8-bit RGB with stored (uncompressed) deflate blocks: no zlib needed.
std::vector<std::uint8_t> EncodePng(const Pixels& image);

} // namespace artkit
