#pragma once
// A device-independent picture in memory: what a bitmap resource decodes to and
// what the picture controls hold. Plain data, no window system.
#include <cstdint>
#include <vector>

namespace platform {

struct Bitmap {
    int Width = 0;
    int Height = 0;
    // Row-major, top row first, 0xAARRGGBB; alpha is always 0xFF for decoded DIBs.
    std::vector<std::uint32_t> Pixels;
    // Drawn transparent: pixels of exactly TransparentColor are left out.
    bool Transparent = false;
    std::uint32_t TransparentColor = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // The colour of the bottom-left pixel, which picks the transparent colour
    // automatically; 0 for an empty bitmap.
    std::uint32_t BottomLeft() const { return Empty() ? 0u : At(0, Height - 1); }
    void MarkTransparentAuto()
    {
        Transparent = true;
        TransparentColor = BottomLeft();
    }
};

} // namespace platform
