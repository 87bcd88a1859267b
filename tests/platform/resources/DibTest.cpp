// Bitmap resources: every DIB layout the decoder takes, straight and through
// a library file written by our writer; and the headers it must refuse.
#include <gtest/gtest.h>

#include <functional>

#include "platform/resources/Dib.h"
#include "platform/resources/Library.h"
#include "tests/platform/resources/Fixtures.h"

using namespace fixtures;
using platform::Bitmap;
using platform::DecodeDib;

namespace {

// DIB rows are padded to four bytes, and 11 pixels need padding at every depth below 32: 2 bytes
// become 4 at 1 bpp, 6 become 8 at 4 bpp, 11 become 12 at 8 bpp and 33 become 36 at 24 bpp. A
// decoder that forgets it goes wrong from the second row on.
constexpr int W = 11; // odd, and crosses byte boundaries at 1 and 4 bpp
constexpr int H = 3;

// Each channel grows at its own rate, so swapped channels show: colour 1 is 0x255B14. Colour 0 is
// 0x000007 and not black, which tells a pixel set to colour 0 from one left at zero.
std::uint32_t Colour(std::uint32_t i) { return ((i * 37) & 0xFF) << 16 | ((i * 91) & 0xFF) << 8 | ((i * 13 + 7) & 0xFF); }
std::vector<std::uint32_t> Colours(std::size_t n)
{
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < n; ++i)
        p.push_back(Colour(i));
    return p;
}
// Narrow channels widen by repeating their bits.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
// Repeating the top bits reaches both ends of the range: 63 becomes 252 + 3 = 255 and 0 stays 0,
// where a plain shift would stop at 252.
std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// Lets byte streams be written as plain ints, which std::byte doesn't accept without a cast.
Bytes B(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back(static_cast<std::byte>(v));
    return b;
}

struct Case {
    std::string Name;
    Bytes Dib;
    Bitmap Expected;
};

// Builds the same list in the same order on each call. One test takes an entry by its position, so
// new cases belong after the first three.
std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Makes a case for a picture with a colour table. used is what the header states: 0 stands for
    // the full table, so 4 bpp gets 1 << 4 = 16 colours, while 20 at 8 bpp stores only 20.
    auto indexed = [&](std::string name, std::uint32_t header, std::uint16_t bpp, std::uint32_t used,
                       std::function<std::uint32_t(int, int)> index) {
        const std::size_t colours = used != 0 ? used : std::size_t{1} << bpp;
        // The order is header size, width, height, bits per pixel, compression, colours used,
        // image size, colour table, masks and pixel data. The later cases fill it the same way.
        DibLayout s{header, W, H, bpp, 0, used, 0, Colours(colours), {}, PackRows(W, H, bpp, false, index)};
        // The stored indices and the expected colours come from the same function, so the two
        // can't drift apart.
        cases.push_back({name, MakeDib(s), Picture(W, H, [&](int x, int y) { return Colour(index(x, y)); })});
    };
    indexed("bpp1", 40, 1, 0, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 2); });
    indexed("bpp4", 40, 4, 0, [](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % 16); });
    indexed("bpp8_short_table", 40, 8, 20, [](int x, int y) { return static_cast<std::uint32_t>((x * y + x) % 20); });
    // The largest index is 10 * 20 + 2 = 202, so the full 256-colour table is needed. The 12-byte
    // header has no field for a colour count; its table size follows from the depth.
    indexed("bpp8_core_header", 12, 8, 0, [](int x, int y) { return static_cast<std::uint32_t>(x * 20 + y); });
    indexed("bpp4_core_header", 12, 4, 0, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 16); });

    // The channel values stay within five bits: red goes up to 30, green is cut by the remainder,
    // and blue runs from 31 down to 21.
    auto r5 = [](int x, int) { return static_cast<std::uint32_t>(x * 3 % 32); };
    auto g5 = [](int x, int y) { return static_cast<std::uint32_t>((y * 7 + x) % 32); };
    auto b5 = [](int x, int) { return static_cast<std::uint32_t>(31 - x); };
    // Without masks, 16 bits mean five per channel. Pixel (1, 0) has red 3, green 1 and blue 30,
    // is stored as 0x0C3E, and widens to 0x1808F7.
    cases.push_back(
        {"bpp16_555",
         MakeDib({40,
                  W,
                  H,
                  16,
                  0,
                  0,
                  0,
                  {},
                  {},
                  PackRows(W, H, 16, false, [&](int x, int y) { return r5(x, y) << 10 | g5(x, y) << 5 | b5(x, y); })}),
         Picture(W, H, [&](int x, int y) { return Expand5(r5(x, y)) << 16 | Expand5(g5(x, y)) << 8 | Expand5(b5(x, y)); })});
    auto g6 = [](int x, int y) { return static_cast<std::uint32_t>((x * 5 + y * 11) % 64); };
    // Compression 3 takes the channels' places from the masks. Green has six bits here, so reading
    // these pixels as 5-5-5 would give wrong colours.
    cases.push_back(
        {"bpp16_565_bitfields",
         MakeDib({40,
                  W,
                  H,
                  16,
                  3,
                  0,
                  0,
                  {},
                  {0xF800, 0x07E0, 0x001F},
                  PackRows(W, H, 16, false, [&](int x, int y) { return r5(x, y) << 11 | g6(x, y) << 5 | b5(x, y); })}),
         Picture(W, H, [&](int x, int y) { return Expand5(r5(x, y)) << 16 | Expand6(g6(x, y)) << 8 | Expand5(b5(x, y)); })});
    // The negative height says that the top row is stored first, and PackRows gets true to match.
    // Four bits widen by a factor of 17, which repeats the digit: 10 becomes 170, or 0xAA. The
    // fourth mask is for alpha, whose bits are zero in these pixels and must not change the
    // expected colours.
    cases.push_back(
        {"bpp16_444_v3_top_down",
         MakeDib({56,
                  W,
                  -H,
                  16,
                  3,
                  0,
                  0,
                  {},
                  {0x0F00, 0x00F0, 0x000F, 0xF000},
                  PackRows(W, H, 16, true, [](int x, int y) { return static_cast<std::uint32_t>(x << 8 | y << 4 | (15 - x)); })}),
         Picture(W, H, [](int x, int y) { return static_cast<std::uint32_t>(x * 17 << 16 | y * 17 << 8 | (15 - x) * 17); })});

    // No channel spills into its neighbour: red ends at 230, green at 160, and blue falls from 255
    // to 165.
    auto rgb = [](int x, int y) { return static_cast<std::uint32_t>(x * 23 << 16 | y * 80 << 8 | (255 - x * 9)); };
    cases.push_back({"bpp24", MakeDib({40, W, H, 24, 0, 0, 0, {}, {}, PackRows(W, H, 24, false, rgb)}), Picture(W, H, rgb)});
    cases.push_back(
        {"bpp24_v5_top_down", MakeDib({124, W, -H, 24, 0, 0, 0, {}, {}, PackRows(W, H, 24, true, rgb)}), Picture(W, H, rgb)});
    // Pixels of 24 bits don't use a table, but the two stated entries still take 8 bytes before
    // the pixel data. Starting too early would shift the whole picture.
    cases.push_back({"bpp24_colour_table_skipped",
                     MakeDib({40, W, H, 24, 0, 2, 0, {0x123456, 0x654321}, {}, PackRows(W, H, 24, false, rgb)}),
                     Picture(W, H, rgb)});
    // The top byte has no meaning without masks; the 0xAB must not turn up in the decoded pixel.
    cases.push_back(
        {"bpp32",
         MakeDib(
             {40, W, H, 32, 0, 0, 0, {}, {}, PackRows(W, H, 32, false, [&](int x, int y) { return 0xAB000000u | rgb(x, y); })}),
         Picture(W, H, rgb)});
    // BI_RGB ignores whatever masks a V5 header carries.
    cases.push_back({"bpp32_v5_rgb_masks_ignored",
                     MakeDib({124, W, H, 32, 0, 0, 0, {}, {0xFF, 0xFF00, 0xFF0000, 0}, PackRows(W, H, 32, false, rgb)}),
                     Picture(W, H, rgb)});
    // Exchanges red and blue: 0x123456 becomes 0x563412. rgb leaves the top byte zero, so the
    // shift by 16 yields red alone.
    auto swapped = [&](int x, int y) {
        const std::uint32_t c = rgb(x, y);
        return (c >> 16) | (c & 0xFF00) | ((c & 0xFF) << 16);
    };
    // Here the masks count: they find red in the lowest byte and so undo the swap, which gives the
    // same picture as the plain case.
    cases.push_back(
        {"bpp32_v4_bitfields_bgr",
         MakeDib({108, W, H, 32, 3, 0, 0, {}, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, PackRows(W, H, 32, false, swapped)}),
         Picture(W, H, rgb)});
    // Compression 6 puts four masks after the 40-byte header instead of three; taking only three
    // would start the pixels four bytes early. The alpha of 0x80 is not carried into the picture.
    cases.push_back({"bpp32_alpha_bitfields",
                     MakeDib({40,
                              W,
                              H,
                              32,
                              6,
                              0,
                              0,
                              {},
                              {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                              PackRows(W, H, 32, false, [&](int x, int y) { return 0x80000000u | rgb(x, y); })}),
                     Picture(W, H, rgb)});

    // RLE8, bottom row first: a run, an odd absolute run with its pad byte,
    // end of line; a delta, a run, a delta across a line, a run cut at the
    // right edge, end of bitmap. Skipped pixels take colour 0.
    const Bytes rle8 = B({4, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 2, 0, 2, 3, 0, 2, 1, 1, 20, 2, 0, 1});
    // Bottom row: four 1s, then 2, 3, 2 as they stand and a pad byte. Middle row: a delta of 2
    // skips two pixels, then two 3s end at x = 4. The delta (1, 1) leads to x = 5 in the top row,
    // where the run of 20 has room for six.
    const std::vector<std::vector<std::uint32_t>> rle8Rows{// top row first
                                                           {0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2},
                                                           {0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0},
                                                           {1, 1, 1, 1, 2, 3, 2, 0, 0, 0, 0}};
    // States the exact size of its data, while the RLE4 case leaves that field 0; both have to
    // decode.
    cases.push_back({"rle8", MakeDib({40, W, H, 8, 1, 4, static_cast<std::uint32_t>(rle8.size()), Colours(4), {}, rle8}),
                     Picture(W, H, [&](int x, int y) { return Colour(rle8Rows[y][x]); })});
    // RLE4: runs alternate two nibbles; absolute runs pack two per byte.
    const Bytes rle4 = B({5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 5, 0x67, 0x89, 0xA0, 0, 0, 0, 11, 0xFF, 0, 1});
    // The run 5, 0x12 gives 1, 2, 1, 2, 1. The three values after it fit in two bytes and need no
    // pad byte; the five of the next row take three bytes, so a zero follows to keep the stream at
    // an even length. The run of 11 fills the top row exactly.
    const std::vector<std::vector<std::uint32_t>> rle4Rows{
        {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}, {6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}, {1, 2, 1, 2, 1, 3, 4, 5, 0, 0, 0}};
    cases.push_back({"rle4", MakeDib({40, W, H, 4, 2, 0, 0, Colours(16), {}, rle4}),
                     Picture(W, H, [&](int x, int y) { return Colour(rle4Rows[y][x]); })});
    return cases;
}

// Sizes come first, because the loops read both pictures with the expected bounds. ASSERT leaves
// only this function, so one bad case reports its first wrong pixel and the caller goes on to the
// next.
void ExpectSame(const Bitmap& expected, const Bitmap& actual, const std::string& what)
{
    ASSERT_EQ(expected.Width, actual.Width) << what;
    ASSERT_EQ(expected.Height, actual.Height) << what;
    for (int y = 0; y < expected.Height; ++y)
        for (int x = 0; x < expected.Width; ++x)
            ASSERT_EQ(expected.At(x, y), actual.At(x, y)) << what << " at " << x << "," << y;
}

TEST(Dib, DecodesEveryLayout)
{
    for (const Case& c : Cases()) {
        const std::optional<Bitmap> bmp = DecodeDib(c.Dib);
        ASSERT_TRUE(bmp) << c.Name;
        ExpectSame(c.Expected, *bmp, c.Name);
    }
}

// Every layout goes in as a .bmp file the way the build stores it (file
// header dropped) and comes out of the library file unchanged.
TEST(Dib, RoundTripsThroughLibraryFile)
{
    std::vector<reswriter::Resource> resources;
    for (const Case& c : Cases())
        resources.push_back(Res("2", c.Name, reswriter::DibFromBmpFile(BmpFile(c.Dib))));
    TempDir dir;
    WriteFile(dir / "Pics.dll", Library(resources));
    const auto lib = platform::LoadLibraryFile(dir / "Pics.dll");
    ASSERT_TRUE(lib);
    for (const Case& c : Cases()) {
        const auto data = lib->Find(platform::rt::Bitmap, c.Name);
        ASSERT_TRUE(data) << c.Name;
        // Comparing the stored bytes as well separates a fault in the writer or the lookup from
        // one in the decoder.
        EXPECT_TRUE(std::equal(data->begin(), data->end(), c.Dib.begin(), c.Dib.end())) << c.Name;
        ExpectSame(c.Expected, platform::LoadBitmapResource(*lib, c.Name), c.Name);
    }
    // A name that isn't in the library gives an empty bitmap and not an exception.
    EXPECT_TRUE(platform::LoadBitmapResource(*lib, "TA099").Empty());
}

TEST(Dib, BmpFileWithGapBeforeBitsIsPacked)
{
    const Case c = Cases()[2]; // 8 bpp, 20 colours
    Bytes bmp = BmpFile(c.Dib);
    const std::size_t bitsAt = GetU32(bmp, 10);
    // Six foreign bytes go in between table and pixels, and the offset field at byte 10 moves
    // along with them. A DIB has no such field, so the gap must be gone in the result or the
    // decoder would take it for pixels.
    bmp.insert(bmp.begin() + static_cast<std::ptrdiff_t>(bitsAt), 6, std::byte{0xEE});
    PutU32(bmp, 10, static_cast<std::uint32_t>(bitsAt + 6));
    EXPECT_EQ(reswriter::DibFromBmpFile(bmp), c.Dib);

    // A table shorter than the depth allows, told only by the bit offset.
    Bytes shortTable = BmpFile(MakeDib({40, 2, 1, 8, 0, 0, 0, {0xFF0000, 0x00FF00}, {}, B({1, 0, 0, 0})}));
    // 14 bytes of file header, 40 of info header and two table entries of 4 put the pixels at 62.
    // The colour count in the header is 0, which alone would mean 256 entries. The pixels 1 and 0
    // then pick the second and the first colour, and the two bytes after them are padding.
    PutU32(shortTable, 10, 14 + 40 + 8);
    const std::optional<Bitmap> decoded = DecodeDib(reswriter::DibFromBmpFile(shortTable));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(decoded->At(1, 0), 0xFFFF0000u);

    // The "BM" at the start alone is not enough to be accepted.
    EXPECT_THROW(reswriter::DibFromBmpFile(FromText("BMnot really a bitmap at all")), reswriter::WriteError);
}

TEST(Dib, RefusesHeadersThatLie)
{
    const Bytes good = MakeDib({40, W, H, 8, 0, 0, 0, Colours(256), {}, PackRows(W, H, 8, false, [](int x, int) { return x; })});
    // If the unspoiled picture didn't decode, the refusals below would prove nothing.
    ASSERT_TRUE(DecodeDib(good));
    struct Bad {
        const char* What;
        std::function<void(Bytes&)> Spoil;
    };
    // Each entry spoils one thing in a picture of 40 + 1024 + 36 = 1100 bytes. The offsets are 0
    // for the header size, 4 width, 8 height, 14 bits per pixel, 16 compression and 32 the colour
    // count. Four rows would need 48 bytes of pixels where 36 are stored. A count of 266 colours
    // ends the table at 40 + 1064 = 1104, just past the data.
    const Bad bad[] = {
        {"empty", [](Bytes& d) { d.clear(); }},
        {"cut inside the header", [](Bytes& d) { d.resize(30); }},
        {"header size beyond the data", [](Bytes& d) { PutU32(d, 0, 4000); }},
        {"unknown header size", [](Bytes& d) { PutU32(d, 0, 64); }},
        {"header size zero", [](Bytes& d) { PutU32(d, 0, 0); }},
        {"colour table cut", [](Bytes& d) { d.resize(40 + 100); }},
        {"bits one byte short", [](Bytes& d) { d.pop_back(); }},
        {"width zero", [](Bytes& d) { PutU32(d, 4, 0); }},
        {"width negative", [](Bytes& d) { PutU32(d, 4, static_cast<std::uint32_t>(-11)); }},
        {"height zero", [](Bytes& d) { PutU32(d, 8, 0); }},
        {"height INT_MIN", [](Bytes& d) { PutU32(d, 8, 0x80000000u); }},
        {"width beyond the cap", [](Bytes& d) { PutU32(d, 4, 40000); }},
        {"pixel count beyond the cap", [](Bytes& d) { PutU32(d, 4, 20000), PutU32(d, 8, 20000); }},
        {"claims more rows than stored", [](Bytes& d) { PutU32(d, 8, 4); }},
        {"bits per pixel 7", [](Bytes& d) { PutU16(d, 14, 7); }},
        {"bits per pixel 0", [](Bytes& d) { PutU16(d, 14, 0); }},
        {"JPEG compression", [](Bytes& d) { PutU32(d, 16, 4); }},
        {"PNG compression", [](Bytes& d) { PutU32(d, 16, 5); }},
        {"RLE4 on 8 bits", [](Bytes& d) { PutU32(d, 16, 2); }},
        {"RLE8 top-down", [](Bytes& d) { PutU32(d, 16, 1), PutU32(d, 8, static_cast<std::uint32_t>(-H)); }},
        {"RLE8 of huge size from a few bytes", [](Bytes& d) { PutU32(d, 16, 1), PutU32(d, 4, 5000), PutU32(d, 8, 5000); }},
        {"bit fields on 8 bits", [](Bytes& d) { PutU32(d, 16, 3); }},
        {"colour count huge", [](Bytes& d) { PutU32(d, 32, 0xFFFFFFFFu); }},
        {"colour count a little too big", [](Bytes& d) { PutU32(d, 32, 257 + 9); }},
    };
    for (const Bad& b : bad) {
        // A fresh copy each time, so one entry's damage doesn't reach the next.
        Bytes d = good;
        b.Spoil(d);
        EXPECT_FALSE(DecodeDib(d)) << b.What;
    }
    // A core header knows palette depths and 24 bits only.
    EXPECT_FALSE(DecodeDib(MakeDib({12, 2, 2, 16, 0, 0, 0, {}, {}, Bytes(8)})));
    // The pixel data is complete, two rows of 6 bytes padded to 8, so the refusal is about masks
    // at 24 bits and not about missing bytes.
    EXPECT_FALSE(DecodeDib(MakeDib({40, 2, 2, 24, 3, 0, 0, {}, {0xFF, 0xFF00, 0xFF0000}, Bytes(16)})));
    // Bit fields on a plain header need all their masks after it.
    EXPECT_FALSE(DecodeDib(MakeDib({40, 1, 1, 32, 3, 0, 0, {}, {0xFF, 0xFF00}, {}})));
}

// Damaged RLE streams still give the picture's size; nothing lands outside
// it and the stream may end anywhere.
TEST(Dib, DamagedRleStaysInsideThePicture)
{
    // Both RLE decoders get all of these on a picture of 5 by 2. The delta of 200 by 200 leaves it
    // at once, and the run after it must write nothing. The runs of 255 are far wider than a row,
    // and the line ends between them lead to a third and fourth row that don't exist.
    const std::vector<Bytes> streams{
        {},                                                    // no data at all
        B({0, 9, 1}),                                          // absolute run cut short
        B({0, 2, 200, 200, 5, 1}),                             // delta far outside
        B({0, 2, 3}),                                          // delta cut short
        B({255, 1, 0, 0, 255, 1, 0, 0, 255, 1, 0, 0, 255, 1}), // rows too long, more rows than the picture, no end
        B({0, 255, 7}),                                        // absolute run beyond the data
    };
    // RLE8 is only valid with 8 bits and RLE4 with 4, so the depth below follows the compression;
    // otherwise the header would be refused before the stream was looked at.
    for (std::uint32_t compression : {1u, 2u}) {
        for (std::size_t i = 0; i < streams.size(); ++i) {
            const auto bmp = DecodeDib(MakeDib({40,
                                                5,
                                                2,
                                                static_cast<std::uint16_t>(compression == 1 ? 8 : 4),
                                                compression,
                                                2,
                                                0,
                                                {0x000010, 0x0000FF},
                                                {},
                                                streams[i]}));
            ASSERT_TRUE(bmp) << "stream " << i;
            // 5 * 2 pixels, even for the stream without any data: the picture's size comes from
            // the header alone.
            EXPECT_EQ(bmp->Pixels.size(), 10u);
        }
    }
    // A stated image size larger than the data is not believed.
    EXPECT_TRUE(DecodeDib(MakeDib({40, 5, 2, 8, 1, 2, 100000, {0, 0}, {}, B({2, 1})})));
}

} // namespace
