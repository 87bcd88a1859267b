// Shrinking for the thumbnail: area averages with exact weights, transparent
// pixels counted as empty.
#include <gtest/gtest.h>

#include <vector>

#include "pictures/core/ThumbScale.h"

namespace {

using platform::Bitmap;

// Calls colour row by row from the top, the order in which Bitmap stores its pixels. The plain
// function pointer accepts only lambdas without captures.
Bitmap Picture(int w, int h, std::uint32_t (*colour)(int x, int y))
{
    Bitmap b;
    b.Width = w;
    b.Height = h;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(colour(x, y));
    b.Pixels = std::move(pixels);
    return b;
}

// The buffer starts with a marker value, so a pixel the scaler skips shows up in the comparisons.
// Rows lie without gaps, as the stride equals the width.
std::vector<std::uint32_t> Shrunk(const Bitmap& b, int w, int h)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0xDEADBEEFu);
    EXPECT_TRUE(pictures::ShrinkPremultiplied(b, w, h, out.data(), static_cast<std::size_t>(w)));
    return out;
}

TEST(ThumbScale, SameSizeCopiesEveryPixel)
{
    // The largest values are 6 * 30 = 180 and 4 * 50 = 200, so neither channel spills into its
    // neighbour.
    const Bitmap b = Picture(7, 5, [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x * 30 << 16 | y * 50); });
    const std::vector<std::uint32_t> out = Shrunk(b, 7, 5);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), b.Pixels.begin()));
}

TEST(ThumbScale, AnEvenColourStaysExactAtAnyRatio)
{
    const Bitmap b = Picture(600, 450, [](int, int) { return 0xFF8E1C18u; });
    // The sizes cover an ordinary thumbnail, all 270,000 pixels summed into one, targets that
    // straddle source pixels nearly everywhere, and shrinking in width alone. Weights that did not
    // add up exactly would shift the colour.
    for (const auto& [w, h] : {std::pair{249, 187}, std::pair{1, 1}, std::pair{599, 449}, std::pair{7, 450}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        const std::vector<std::uint32_t> out = Shrunk(b, w, h);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0xFF8E1C18u), static_cast<long>(out.size()));
    }
}

TEST(ThumbScale, HalvingAveragesEachBlock)
{
    // Columns alternate black and white; rows alternate a red tint.
    const Bitmap b = Picture(4, 2, [](int x, int y) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u | (y ? 0x640000u : 0u); });
    const std::vector<std::uint32_t> out = Shrunk(b, 2, 1);
    // (255 + 0 + 255 + 100) / 4 = 152.5 for red, (255 + 255) / 4 = 127.5 for the others; halves round up.
    EXPECT_EQ(out[0], 0xFF998080u);
    EXPECT_EQ(out[1], 0xFF998080u);
}

TEST(ThumbScale, ThirdsSplitTheMiddlePixel)
{
    // Three source pixels onto two: the middle one gives half to each side.
    const Bitmap b = Picture(3, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : x == 1 ? 0xFF00FF00u : 0xFF0000FFu; });
    // Each target pixel covers 1.5 source pixels, one whole and half of the middle one: 255 * 2/3
    // = 170 (0xAA) and 255 * 1/3 = 85 (0x55).
    const std::vector<std::uint32_t> out = Shrunk(b, 2, 1);
    EXPECT_EQ(out[0], 0xFFAA5500u); // 2/3 red, 1/3 green
    EXPECT_EQ(out[1], 0xFF0055AAu);
}

TEST(ThumbScale, TransparentPixelsCountAsEmpty)
{
    Bitmap b = Picture(2, 2, [](int x, int y) { return x == 0 && y == 1 ? 0xFF00FF00u : 0xFFFF0000u; });
    b.Transparent = true;
    b.TransparentColor = 0xFF00FF00u;
    // Alpha is 255 * 3/4 = 191.25, so 0xBF, and red is the same because the result is
    // premultiplied.
    EXPECT_EQ(Shrunk(b, 1, 1)[0], 0xBFBF0000u); // three red quarters over nothing
    // Without the mark the green pixel counts again: 255 / 4 = 63.75 rounds to 0x40, and alpha is
    // full.
    b.Transparent = false;
    EXPECT_EQ(Shrunk(b, 1, 1)[0], 0xFFBF4000u);
}

TEST(ThumbScale, RefusesSizesItCannotMake)
{
    const Bitmap b = Picture(4, 4, [](int, int) { return 0xFFFFFFFFu; });
    std::vector<std::uint32_t> out(64, 0u);
    EXPECT_FALSE(pictures::ShrinkPremultiplied(b, 5, 4, out.data(), 8)); // growing
    EXPECT_FALSE(pictures::ShrinkPremultiplied(b, 0, 4, out.data(), 8));
    // With a stride of 3 and a width of 4, each row would begin on the last pixel of the one
    // before.
    EXPECT_FALSE(pictures::ShrinkPremultiplied(b, 4, 4, out.data(), 3)); // rows overlap
    EXPECT_FALSE(pictures::ShrinkPremultiplied(Bitmap{}, 1, 1, out.data(), 1));
    // A refusal must leave the buffer alone; the source is white, so a pixel copied from it would
    // not be zero.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0u), 64);
}

} // namespace
