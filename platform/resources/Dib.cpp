#include "platform/resources/Dib.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

std::uint32_t U32(std::span<const std::byte> d, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(d[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t U16(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint8_t>(d[at + 1]) << 8));
}

} // namespace

std::optional<Bitmap> DecodeDib(std::span<const std::byte> d)
{
    if (d.size() < 40)
        return std::nullopt;
    const std::uint32_t headerSize = U32(d, 0);
    if (headerSize < 40 || headerSize > d.size())
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(U32(d, 4));
    const auto rawHeight = static_cast<std::int32_t>(U32(d, 8));
    const std::uint16_t bpp = U16(d, 14);
    const std::uint32_t compression = U32(d, 16);
    std::uint32_t colours = U32(d, 32);
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (static_cast<std::int64_t>(width) * height > (1 << 26))
        return std::nullopt;
    if (bpp != 8 && bpp != 24 && bpp != 32)
        return std::nullopt;
    if (bpp == 8 && (colours == 0 || colours > 256))
        colours = 256;
    const std::size_t paletteAt = headerSize;
    const std::size_t paletteBytes = bpp == 8 ? colours * 4u : 0u;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    const std::size_t bitsAt = paletteAt + paletteBytes;
    if (bitsAt > d.size() || stride * static_cast<std::size_t>(height) > d.size() - bitsAt)
        return std::nullopt;

    Bitmap bmp;
    bmp.Width = width;
    bmp.Height = static_cast<int>(height);
    bmp.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int64_t row = 0; row < height; ++row) {
        const std::size_t src = bitsAt + stride * static_cast<std::size_t>(row);
        const std::int64_t y = topDown ? row : height - 1 - row;
        std::uint32_t* out = &bmp.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            if (bpp == 8) {
                const auto index = static_cast<std::uint8_t>(d[src + static_cast<std::size_t>(x)]);
                rgb = index < colours ? (U32(d, paletteAt + index * 4u) & 0xFFFFFFu) : 0u;
            } else {
                const std::size_t p = src + static_cast<std::size_t>(x) * (bpp / 8u);
                rgb = static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[p])) |
                      (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[p + 1])) << 8) |
                      (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[p + 2])) << 16);
            }
            out[x] = 0xFF000000u | rgb;
        }
    }
    return bmp;
}

} // namespace platform
