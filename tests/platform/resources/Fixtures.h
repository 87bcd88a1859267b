#pragma once
// Small DIB and library fixtures made in code, and scratch folders.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"
#include "tools/reswriter/ResDllWriter.h"

namespace fixtures {

using Bytes = std::vector<std::byte>;

void PutU16(Bytes& b, std::size_t at, std::uint16_t v);
void PutU32(Bytes& b, std::size_t at, std::uint32_t v);
std::uint32_t GetU32(const Bytes& b, std::size_t at);
Bytes FromText(const std::string& text);
Bytes Noise(std::size_t n, unsigned seed);

// A folder under the system's temporary directory, removed again.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const Bytes& data);

// A DIB put together field by field. The colour table is written as given
// (RGBQUAD, or RGBTRIPLE for the 12-byte core header); masks, when given, go
// right after a 40-byte header or into the V2..V5 header.
struct DibLayout {
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 0;
    std::int32_t Height = 0; // negative: top-down
    std::uint16_t Bpp = 8;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
    std::uint32_t SizeImage = 0;
    std::vector<std::uint32_t> Palette; // 0xRRGGBB
    std::vector<std::uint32_t> Masks;
    Bytes Bits;
};
Bytes MakeDib(const DibLayout& layout);

// The same DIB as a .bmp file (14-byte file header in front).
Bytes BmpFile(const Bytes& dib);

// Uncompressed rows, bottom-up unless topDown, each padded to 4 bytes.
// pixel(x, y) gives the value of the pixel in the top-down picture: a colour
// index for 1..8 bpp, the raw pixel value for 16/24/32 bpp.
template <typename PixelFn> Bytes PackRows(int width, int height, int bpp, bool topDown, PixelFn pixel)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
    Bytes bits(stride * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        std::byte* out = bits.data() + stride * static_cast<std::size_t>(row);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bpp < 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bpp;
                out[bit / 8] |= static_cast<std::byte>(v << (8 - bpp - bit % 8));
            } else {
                for (int k = 0; k < bpp / 8; ++k)
                    out[static_cast<std::size_t>(x) * (bpp / 8) + k] = static_cast<std::byte>(v >> (8 * k));
            }
        }
    }
    return bits;
}

// A picture from a function of (x, y) giving 0xRRGGBB.
template <typename ColourFn> platform::Bitmap Picture(int width, int height, ColourFn colour)
{
    platform::Bitmap b;
    b.Width = width;
    b.Height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Pixels.push_back(0xFF000000u | colour(x, y));
    return b;
}

// A library file made by our writer.
Bytes Library(const std::vector<reswriter::Resource>& resources);
reswriter::Resource Res(const std::string& type, const std::string& name, const Bytes& data,
                        std::uint16_t language = reswriter::kLangGerman);

} // namespace fixtures
