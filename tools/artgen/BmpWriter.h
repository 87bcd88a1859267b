#pragma once
// Uncompressed Windows bitmaps (BITMAPINFOHEADER, bottom-up rows): the form in
// which the program stores its bitmap resources.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace artgen {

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

// 4 or 8 bits per pixel; the palette is padded to the full 16 or 256 entries.
std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, int bitsPerPixel);
// 24 bits per pixel from 0xAARRGGBB pixels, top row first; alpha is ignored.
std::vector<std::uint8_t> EncodeRgbBmp(const std::vector<std::uint32_t>& pixels, int width, int height);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace artgen
