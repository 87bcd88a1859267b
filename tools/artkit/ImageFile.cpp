/*
 * Turns pictures in memory into the complete bytes of a BMP or PNG file; nothing here touches the
 * disk. Both bitmap encoders take their header from Headers and their row length from Stride, then
 * append rows from last to first, since a positive height in the header promises that order. The
 * PNG encoder wraps its rows in an uncompressed zlib stream and frames the parts with Chunk. The
 * vectors must hold Width * Height entries, as the loops index them by those sizes.
 */
#include "tools/artkit/ImageFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace artkit {
namespace {

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n)
{
    // Built once, on the first call: each entry is the effect of eight shift steps on one byte
    // value, so the loop below takes a byte at a time instead of a bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, while the checksum also covers the four type letters, so
    // start is taken after the length has been written.
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBe32(png, Crc32(png.data() + start, png.size() - start));
}

std::size_t Stride(int width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes for 15 of colour.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, std::uint32_t paletteEntries)
{
    const std::size_t imageBytes = Stride(width, bitsPerPixel) * static_cast<std::size_t>(height);
    // File header, info header and palette come before the pixels: 118 bytes with 16 entries, 1078
    // with 256 and 54 with none.
    const std::uint32_t bitsAt = 14 + 40 + paletteEntries * 4;
    std::vector<std::uint8_t> out;
    out.reserve(bitsAt + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, static_cast<std::uint32_t>(bitsAt + imageBytes));
    PutLe32(out, 0);
    PutLe32(out, bitsAt);
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(width));
    PutLe32(out, static_cast<std::uint32_t>(height)); // positive: bottom-up
    PutLe16(out, 1);
    PutLe16(out, static_cast<std::uint32_t>(bitsPerPixel));
    PutLe32(out, 0); // BI_RGB
    PutLe32(out, static_cast<std::uint32_t>(imageBytes));
    PutLe32(out, 2835); // 72 dpi
    PutLe32(out, 2835);
    PutLe32(out, paletteEntries);
    PutLe32(out, 0);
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
    // The header has announced the full table, so missing entries are written as black to keep the
    // pixel data at its stated offset.
    for (std::uint32_t i = 0; i < entries; ++i) {
        const Rgb c = i < image.Palette.size() ? image.Palette[i] : Rgb{};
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
            if (src[x] >= entries)
                throw std::invalid_argument("index outside the palette");
            // With 4 bits the left pixel of a pair takes the high half: indices 3 and 10 become
            // 0x3A. The range check above keeps an index from spilling into its neighbour.
            if (bitsPerPixel == 8)
                row[static_cast<std::size_t>(x)] = src[x];
            else
                row[static_cast<std::size_t>(x) / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? src[x] << 4 : src[x]);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodeRgbBmp(const Pixels& image)
{
    std::vector<std::uint8_t> out = Headers(image.Width, image.Height, 24, 0);
    const std::size_t stride = Stride(image.Width, 24);
    for (int y = image.Height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < image.Width; ++x) {
            const std::uint32_t p =
                image.Argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)];
            row[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(p);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(p >> 16);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<std::uint8_t> EncodePng(const Pixels& image)
{
    const int w = image.Width, h = image.Height;
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * 3 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p =
                image.Argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
        }
    }
    // Two-byte zlib header. The Adler-32 that closes the stream is taken over the uncompressed
    // bytes: a starts at 1 and b sums the successive values of a, both modulo 65521.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw)
        a = (a + v) % 65521, b = (b + a) % 65521;
    // A stored block's length has 16 bits, so the data is cut at 65535 bytes: 100000 bytes give
    // blocks of 65535 and 34465, the second flagged as last. The at == 0 case still writes one
    // empty final block when there is no data.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        PutLe16(z, static_cast<std::uint32_t>(n));
        PutLe16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        if (n == 0)
            break;
    }
    PutBe32(z, (b << 16) | a);
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(w));
    PutBe32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace artkit
