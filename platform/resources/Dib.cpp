/*
 * Turns a bitmap resource held in memory into opaque 32-bit pixels. DecodeDib has ReadHeader check
 * the header and work out where the colour table and the pixel data start, then Palette copies the
 * table into a fixed 256 entries. Compressed pictures go to DecodeRle, which checks its input as
 * it walks. The rest go to DecodeRows, which relies on the size test DecodeDib makes first. The
 * readers U8, U16 and U32 do no bounds checks, so a caller must know that its offset lies inside
 * the data.
 */
#include "platform/resources/Dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace platform {
namespace {

// The values of the header's compression field that are read.
enum DibCompression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };
// The alpha byte, or'd into each pixel and table entry, so alpha stored in the file is dropped. By
// itself it is opaque black.
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint8_t U8(std::span<const std::byte> d, std::size_t at) { return static_cast<std::uint8_t>(d[at]); }
// Puts the value together from single bytes, low byte first, so neither the host's byte order nor
// the alignment of at matters.
std::uint16_t U16(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint16_t>(U8(d, at) | (U8(d, at + 1) << 8));
}
std::uint32_t U32(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint32_t>(U16(d, at)) | (static_cast<std::uint32_t>(U16(d, at + 2)) << 16);
}

// One colour channel of a bit-field pixel, widened to 8 bits by repeating
// its bits (5-bit 0x1F gives 0xFF, 0x10 gives 0x84), as the GDI does.
class Channel {
public:
    explicit Channel(std::uint32_t mask = 0) : mask_(mask)
    {
        if (mask == 0)
            return;
        shift_ = std::countr_zero(mask);
        bits_ = std::bit_width(mask >> shift_);
        // A wider channel would overrun the 256-entry table; operator() shifts it down instead.
        if (bits_ > 8)
            return;
        for (std::uint32_t v = 0; v < (1u << bits_); ++v) {
            std::uint32_t wide = 0;
            // For 5 bits and v = 0x10, at runs through 3 and -2: 0x10 << 3 is 0x80 and 0x10 >> 2
            // is 0x04, together 0x84. At -bits_ and below no bit of v would be left.
            for (int at = 8 - bits_; at > -bits_; at -= bits_)
                wide |= at >= 0 ? v << at : v >> -at;
            table_[v] = static_cast<std::uint8_t>(wide);
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (mask_ == 0)
            return 0;
        const std::uint32_t v = (pixel & mask_) >> shift_;
        // A 10-bit channel loses its two low bits, so 0x3FF becomes 0xFF.
        return bits_ <= 8 ? table_[v] : v >> (bits_ - 8);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::array<std::uint8_t, 256> table_{};
};

struct Header {
    // Held in 64 bits so that the lowest 32-bit height, -2147483648, can be negated without
    // overflow.
    std::int64_t Width = 0;
    std::int64_t Height = 0; // negative: top-down
    unsigned Bpp = 0;
    std::uint32_t Compression = kRgb;
    std::uint32_t SizeImage = 0;
    std::uint64_t Colours = 0; // entries in the colour table
    unsigned EntrySize = 4;    // RGBQUAD, or RGBTRIPLE for the core header
    std::uint64_t TableAt = 0;
    std::uint64_t BitsAt = 0;
    // Red, green and blue; filled in for 16 and 32 bits per pixel, zero for other depths.
    std::uint32_t Masks[3] = {};
};

// On success the depth suits the compression, both sides are non-zero and within the limits, and
// BitsAt is not beyond the end of the data. Whether enough pixel data follows is left to the
// decoding step.
std::optional<Header> ReadHeader(std::span<const std::byte> d)
{
    if (d.size() < 12)
        return std::nullopt;
    Header h;
    const std::uint32_t size = U32(d, 0);
    std::uint64_t maskBytes = 0;
    if (size == 12) {
        // The core header's sizes are unsigned 16-bit values, so its rows run bottom-up. It has no
        // colour count either, so a table is taken to be full.
        h.Width = U16(d, 4);
        h.Height = U16(d, 6);
        h.Bpp = U16(d, 10);
        h.EntrySize = 3;
        if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 24)
            return std::nullopt;
        h.Colours = h.Bpp <= 8 ? 1u << h.Bpp : 0;
    } else if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) {
        if (d.size() < size)
            return std::nullopt;
        h.Width = static_cast<std::int32_t>(U32(d, 4));
        h.Height = static_cast<std::int32_t>(U32(d, 8));
        h.Bpp = U16(d, 14);
        h.Compression = U32(d, 16);
        h.SizeImage = U32(d, 20);
        const std::uint32_t used = U32(d, 32);
        // A count of 0 means a full table up to 8 bits and no table above that. A count given with
        // a deeper picture still matters: its entries lie before the pixels and have to be
        // skipped.
        h.Colours = used != 0 ? used : (h.Bpp <= 8 ? 1u << h.Bpp : 0);
        switch (h.Compression) {
        case kRgb:
            if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 16 && h.Bpp != 24 && h.Bpp != 32)
                return std::nullopt;
            break;
        case kRle8:
        case kRle4:
            if (h.Bpp != (h.Compression == kRle8 ? 8u : 4u) || h.Height < 0)
                return std::nullopt; // compressed bitmaps are always bottom-up
            break;
        case kBitFields:
        case kAlphaBitFields: {
            if (h.Bpp != 16 && h.Bpp != 32)
                return std::nullopt;
            // The masks end the header from V2 on; a plain info header is
            // followed by them (three, or four with alpha).
            std::size_t at = size;
            // With compression 3 the masks take bytes 40 to 51 and the table starts at 52.
            // Compression 6 has a fourth mask, which is skipped without being read, and the table
            // starts at 56.
            if (size == 40) {
                maskBytes = h.Compression == kAlphaBitFields ? 16 : 12;
                if (d.size() < 40 + maskBytes)
                    return std::nullopt;
            } else {
                // Here the masks are already counted in size, so maskBytes stays 0.
                at = 40;
            }
            for (int i = 0; i < 3; ++i)
                h.Masks[i] = U32(d, at + 4 * static_cast<std::size_t>(i));
            break;
        }
        default: return std::nullopt; // JPEG, PNG and unknown
        }
    } else {
        return std::nullopt;
    }
    // Uncompressed 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8. Giving them masks lets
    // DecodeRows handle them like bit fields.
    if (h.Compression == kRgb && h.Bpp == 16) {
        h.Masks[0] = 0x7C00;
        h.Masks[1] = 0x03E0;
        h.Masks[2] = 0x001F;
    } else if (h.Compression == kRgb && h.Bpp == 32) {
        h.Masks[0] = 0xFF0000;
        h.Masks[1] = 0x00FF00;
        h.Masks[2] = 0x0000FF;
    }

    const std::int64_t height = h.Height < 0 ? -h.Height : h.Height;
    // The sides are bounded before they are multiplied, so the product is at most 1 << 28.
    if (h.Width <= 0 || height == 0 || h.Width > kDibMaxDimension || height > kDibMaxDimension ||
        static_cast<std::uint64_t>(h.Width * height) > kDibMaxPixels)
        return std::nullopt;
    h.TableAt = size + maskBytes;
    // An 8-bit picture with a 40-byte header and a full table has its pixels at 40 + 256 * 4 =
    // 1064. Refusing a start beyond the end lets later code subtract BitsAt from d.size() without
    // wrapping.
    h.BitsAt = h.TableAt + h.Colours * h.EntrySize;
    if (h.BitsAt > d.size())
        return std::nullopt;
    return h;
}

std::array<std::uint32_t, 256> Palette(std::span<const std::byte> d, const Header& h)
{
    std::array<std::uint32_t, 256> palette;
    // Indices the table does not list stay black, so whatever index a pixel or a run holds can be
    // looked up unchecked.
    palette.fill(kOpaque);
    if (h.Bpp > 8)
        return palette;
    const auto at = static_cast<std::size_t>(h.TableAt);
    // A header may claim more entries than the depth can address, say 300 at 8 bits. All 300 count
    // towards BitsAt, but reading more than 256 would run past the array.
    const std::size_t count = std::min<std::uint64_t>(h.Colours, std::uint64_t{1} << h.Bpp);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = at + i * h.EntrySize;
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
        palette[i] = kOpaque | (std::uint32_t{U8(d, e + 2)} << 16) | (std::uint32_t{U8(d, e + 1)} << 8) | U8(d, e);
    }
    return palette;
}

// Bytes in a stored row, rounded up to a multiple of 4. Three 24-bit pixels are 72 bits, (72 + 31)
// / 32 is 3, so the row takes 12 bytes.
std::uint64_t Stride(const Header& h) { return (static_cast<std::uint64_t>(h.Width) * h.Bpp + 31) / 32 * 4; }

// The caller has checked that all rows lie inside the data.
void DecodeRows(std::span<const std::byte> d, const Header& h, const std::array<std::uint32_t, 256>& palette, Bitmap& bmp)
{
    const std::uint64_t stride = Stride(h);
    const Channel red(h.Masks[0]), green(h.Masks[1]), blue(h.Masks[2]);
    const auto width = static_cast<std::size_t>(bmp.Width);
    for (std::size_t row = 0; row < static_cast<std::size_t>(bmp.Height); ++row) {
        const std::byte* src = d.data() + h.BitsAt + stride * row;
        // Unless the height is negative the first stored row is the lowest: with 4 rows, row 0
        // goes to y = 3.
        const std::size_t y = h.Height < 0 ? row : static_cast<std::size_t>(bmp.Height) - 1 - row;
        std::uint32_t* out = bmp.Pixels.data() + y * width;
        auto byte = [src](std::size_t i) { return static_cast<std::uint32_t>(src[i]); };
        switch (h.Bpp) {
        case 1:
        case 4:
        case 8: {
            const unsigned perByte = 8 / h.Bpp;
            const std::uint32_t mask = (1u << h.Bpp) - 1;
            for (std::size_t x = 0; x < width; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x
                // = 1 by 0.
                const unsigned shift = 8 - h.Bpp * (1 + static_cast<unsigned>(x % perByte));
                out[x] = palette[(byte(x / perByte) >> shift) & mask];
            }
            break;
        }
        case 16:
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = byte(2 * x) | (byte(2 * x + 1) << 8);
                out[x] = kOpaque | (red(p) << 16) | (green(p) << 8) | blue(p);
            }
            break;
        case 24:
            for (std::size_t x = 0; x < width; ++x)
                out[x] = kOpaque | (byte(3 * x + 2) << 16) | (byte(3 * x + 1) << 8) | byte(3 * x);
            break;
        case 32:
            // With these masks each channel is a whole byte, so the bytes can be placed directly.
            // The result equals that of the general path, without the lookups.
            if (h.Masks[0] == 0xFF0000 && h.Masks[1] == 0xFF00 && h.Masks[2] == 0xFF) {
                for (std::size_t x = 0; x < width; ++x)
                    out[x] = kOpaque | (byte(4 * x + 2) << 16) | (byte(4 * x + 1) << 8) | byte(4 * x);
            } else {
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint32_t p =
                        byte(4 * x) | (byte(4 * x + 1) << 8) | (byte(4 * x + 2) << 16) | (byte(4 * x + 3) << 24);
                    out[x] = kOpaque | (red(p) << 16) | (green(p) << 8) | blue(p);
                }
            }
            break;
        default: break; // refused by ReadHeader
        }
    }
}

// Runs and escapes of RLE8/RLE4. Rows run bottom-up; whatever lands outside
// the picture is dropped, and the data may end anywhere.
void DecodeRle(std::span<const std::byte> d, const Header& h, const std::array<std::uint32_t, 256>& palette, Bitmap& bmp)
{
    std::size_t end = d.size();
    // A stated size counts when it is non-zero and fits; otherwise the data is taken to run to the
    // end of d.
    if (h.SizeImage != 0 && h.SizeImage <= d.size() - h.BitsAt)
        end = h.BitsAt + h.SizeImage;
    const bool four = h.Compression == kRle4;
    const auto width = static_cast<std::size_t>(bmp.Width);
    const auto height = static_cast<std::size_t>(bmp.Height);
    std::size_t x = 0;
    std::size_t y = 0; // from the bottom
    auto put = [&](std::uint32_t index) {
        // y needs no test here, because the loop checks it and a run stays on one row. x counts on
        // past the right edge, so the rest of a long run is dropped and does not wrap into the
        // next row.
        if (x < width)
            bmp.Pixels[(height - 1 - y) * width + x] = palette[index];
        ++x;
    };
    std::size_t i = h.BitsAt;
    while (i + 1 < end && y < height) {
        const std::size_t n = U8(d, i);
        const std::uint8_t c = U8(d, i + 1);
        i += 2;
        if (n > 0) {
            // With width 5 and x = 3, a run of 4 draws 2 pixels, and adding the other 2 afterwards
            // leaves x at 7, as if all had been drawn.
            const std::size_t count = std::min(n, x < width ? width - x : 0);
            // A 4-bit run alternates the halves of c, high half first: five pixels of 0x12 are 1 2
            // 1 2 1.
            for (std::size_t k = 0; k < count; ++k)
                put(four ? (k % 2 == 0 ? c >> 4 : c & 0x0F) : c);
            x += n - count;
            continue;
        }
        if (c == 0) { // end of line
            x = 0;
            ++y;
        } else if (c == 1) { // end of bitmap
            return;
        } else if (c == 2) { // delta
            if (i + 1 >= end)
                return;
            // The pixels passed over keep the colour DecodeDib filled in. A y beyond the top row
            // ends the loop.
            x += U8(d, i);
            y += U8(d, i + 1);
            i += 2;
        } else { // absolute run of c pixels, padded to a word
            const std::size_t bytes = four ? (c + 1u) / 2 : c;
            // i is at most end here, since the loop saw two bytes before stepping over them, so
            // the subtraction cannot wrap. A run that is cut short is not drawn at all.
            if (bytes > end - i)
                return;
            for (std::size_t k = 0; k < c; ++k) {
                if (four) {
                    const std::uint8_t b = U8(d, i + k / 2);
                    put(k % 2 == 0 ? b >> 4 : b & 0x0F);
                } else {
                    put(U8(d, i + k));
                }
            }
            // Five 4-bit pixels take 3 bytes and one of padding, so i moves on by 4. It may pass
            // end, which the loop condition catches.
            i += bytes + (bytes % 2);
        }
    }
}

} // namespace

std::optional<Bitmap> DecodeDib(std::span<const std::byte> d)
{
    const std::optional<Header> h = ReadHeader(d);
    if (!h)
        return std::nullopt;
    const std::array<std::uint32_t, 256> palette = Palette(d, *h);

    Bitmap bmp;
    bmp.Width = static_cast<int>(h->Width);
    bmp.Height = static_cast<int>(h->Height < 0 ? -h->Height : h->Height);
    const std::size_t pixels = static_cast<std::size_t>(bmp.Width) * static_cast<std::size_t>(bmp.Height);
    if (h->Compression == kRle8 || h->Compression == kRle4) {
        // Compressed data may be far smaller than the picture, so its length says nothing here;
        // the pixel limit in ReadHeader bounds this allocation.
        bmp.Pixels.assign(pixels, palette[0]);
        DecodeRle(d, *h, palette, bmp);
        return bmp;
    }
    if (h->Compression == kRgb || h->Compression == kBitFields || h->Compression == kAlphaBitFields) {
        // Checked before allocating, so the size a header claims costs nothing.
        if (Stride(*h) * static_cast<std::uint64_t>(bmp.Height) > d.size() - h->BitsAt)
            return std::nullopt;
        bmp.Pixels.resize(pixels);
        DecodeRows(d, *h, palette, bmp);
        return bmp;
    }
    return std::nullopt;
}

} // namespace platform
