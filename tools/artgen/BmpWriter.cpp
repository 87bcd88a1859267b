/*
 * Builds complete Windows bitmap files in memory and saves byte vectors to disk. Both encoders
 * start with Headers, which works out all sizes and offsets in advance, and then append the
 * palette, if there is one, and the rows from the last to the first. They must add exactly the
 * number of bytes the headers announce, so both sides take the row length from Stride.
 */
#include "tools/artgen/BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace artgen {
namespace {

// Writes the low byte first whatever the host's byte order, and drops the upper 16 bits of v.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// Bytes per row, rounded up to a multiple of four as the format demands. Five pixels of 24 bits
// are 120 bits: (120 + 31) / 32 = 4 words, or 16 bytes, one of them padding.
std::size_t Stride(int width, int bitsPerPixel)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, std::uint32_t paletteEntries)
{
    const std::size_t imageBytes = Stride(width, bitsPerPixel) * static_cast<std::size_t>(height);
    // File header, info header and palette come before the pixels: 54 bytes at 24 bits, 118 with
    // 16 colours, 1078 with 256.
    const std::uint32_t bitsAt = 14 + 40 + paletteEntries * 4;
    std::vector<std::uint8_t> out;
    // Room for the whole file, so the callers can append without reallocating.
    out.reserve(bitsAt + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(bitsAt + imageBytes));
    Put32(out, 0);
    Put32(out, bitsAt);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height)); // positive: bottom-up
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, 0); // BI_RGB
    Put32(out, static_cast<std::uint32_t>(imageBytes));
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, paletteEntries);
    Put32(out, 0);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image, int bitsPerPixel)
{
    if (bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("indexed bitmaps have 4 or 8 bits per pixel");
    const std::uint32_t entries = 1u << bitsPerPixel;
    if (image.Palette.size() > entries)
        throw std::invalid_argument("palette too large");
    std::vector<std::uint8_t> out = Headers(image.Width, image.Height, bitsPerPixel, entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        const Rgb c = i < image.Palette.size() ? image.Palette[i] : Rgb{};
        // Palette entries are stored as blue, green, red and a zero byte.
        out.push_back(c.B);
        out.push_back(c.G);
        out.push_back(c.R);
        out.push_back(0);
    }
    const std::size_t stride = Stride(image.Width, bitsPerPixel);
    for (int y = image.Height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        const std::uint8_t* src = &image.Indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width)];
        for (int x = 0; x < image.Width; ++x) {
            // Only 4 bit images can fail here, as a byte never reaches 256. An index in the padded
            // part of the palette passes and shows black.
            if (src[x] >= entries)
                throw std::invalid_argument("index outside the palette");
            if (bitsPerPixel == 8)
                row[static_cast<std::size_t>(x)] = src[x];
            else
                row[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? src[x] << 4 : src[x]);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodeRgbBmp(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::vector<std::uint8_t> out = Headers(width, height, 24, 0);
    const std::size_t stride = Stride(width, 24);
    for (int y = height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // The lowest byte of a pixel is blue, so the file's order of blue, green, red comes
            // from shifting by 0, 8 and 16.
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(p);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode matters on Windows, where text mode would turn each byte 0x0A into two.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers both steps: after a failed open the stream is already in its fail state and
    // the write does nothing.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace artgen
