// The generated artwork as the program will load it: bare DIBs behind the
// 14-byte file header, in the sizes and depths the main window expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/resources/Dib.h"
#include "tools/artgen/Layout.h"

namespace {

namespace fs = std::filesystem;
namespace layout = artgen::layout;

std::vector<std::byte> ReadAll(const fs::path& path)
{
    // A file that cannot be opened gives an empty vector, not an error. Load turns that into a
    // failed size check, and the generator test into a difference.
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<std::byte>(bytes[i]);
    return out;
}

struct Loaded {
    platform::Bitmap Picture;
    // The depth as the file stores it, kept apart because the decoded picture hands out 32-bit
    // colours whatever the source depth was.
    int BitsPerPixel = 0;
};

Loaded Load(const std::string& name)
{
    const std::vector<std::byte> file = ReadAll(fs::path(CHROMALIA_ART_DIR) / name);
    // 54 bytes are the 14-byte file header and the 40-byte info header. EXPECT only records the
    // failure, so the return below must keep the header reads off a short file.
    EXPECT_GT(file.size(), 54u) << name;
    if (file.size() <= 54)
        return {};
    EXPECT_EQ(static_cast<char>(file[0]), 'B');
    EXPECT_EQ(static_cast<char>(file[1]), 'M');
    const auto dib = std::span<const std::byte>(file).subspan(14);
    const auto decoded = platform::DecodeDib(dib);
    EXPECT_TRUE(decoded.has_value()) << name;
    // Byte 14 of the info header is the low byte of its bit count: size, width and height take 4
    // bytes each, the planes 2. After a failed decode the caller gets a default Bitmap, so callers
    // assert the size before they read pixels.
    return {decoded.value_or(platform::Bitmap{}), static_cast<int>(dib[14])};
}

int Luma(std::uint32_t argb)
{
    // The weights add up to 100, so the result stays within 0 to 255. Pure blue gives 255 * 11 /
    // 100 = 28, which still passes the gems' limit of 20.
    return static_cast<int>((((argb >> 16) & 0xFF) * 30 + ((argb >> 8) & 0xFF) * 59 + (argb & 0xFF) * 11) / 100);
}

constexpr std::uint32_t kBlack = 0xFF000000u;
const char* const kGemNames[] = {"AQUA", "BLAU", "GELB", "GRAU", "GRUEN", "ROT", "VIOLETT"};

TEST(ArtGems, AreCutOutOfPureBlackWithoutDarkFringe)
{
    for (const char* name : kGemNames)
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(name) + " x" + std::to_string(scale));
            const Loaded gem = Load(std::string(name) + (scale == 1 ? ".bmp" : "@2x.bmp"));
            const int size = 32 * scale;
            // ASSERT, because the pixel reads below rely on this size.
            ASSERT_EQ(gem.Picture.Width, size);
            ASSERT_EQ(gem.Picture.Height, size);
            EXPECT_EQ(gem.BitsPerPixel, scale == 1 ? 8 : 24);
            // The window cuts away the bottom-left colour: it must be the black surround.
            EXPECT_EQ(gem.Picture.BottomLeft(), kBlack);
            EXPECT_EQ(gem.Picture.At(0, 0), kBlack);
            EXPECT_EQ(gem.Picture.At(size - 1, 0), kBlack);
            EXPECT_EQ(gem.Picture.At(size - 1, size - 1), kBlack);
            EXPECT_NE(gem.Picture.At(size / 2, size / 2), kBlack);
            int gemPixels = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const std::uint32_t c = gem.Picture.At(x, y);
                    if (c == kBlack)
                        continue;
                    ++gemPixels;
                    // Near-black gem pixels would show as a dirty rim or, once
                    // keyed, as holes.
                    EXPECT_GE(Luma(c), 20) << "at " << x << "," << y;
                }
            // Without a minimum, an all-black picture would pass the loop untested. At 32 pixels
            // the limit is 1024 / 3 = 341, so at least 342 pixels must belong to the gem.
            EXPECT_GT(gemPixels, size * size / 3);
        }
}

TEST(ArtBackground, SizeDepthAndBlackSquare)
{
    for (int scale : {1, 2}) {
        SCOPED_TRACE("x" + std::to_string(scale));
        const Loaded bg = Load(scale == 1 ? "Image1.bmp" : "Image1@2x.bmp");
        ASSERT_EQ(bg.Picture.Width, layout::kWidth * scale);
        ASSERT_EQ(bg.Picture.Height, layout::kHeight * scale);
        EXPECT_EQ(bg.BitsPerPixel, scale == 1 ? 8 : 24);
        int notBlack = 0;
        // The bottom-right corner belongs to the square, so 1 is added before scaling: at scale 2
        // a last row of 10 ends at 21, not 20.
        for (int y = layout::kInnerTopLeft.Y * scale; y < (layout::kInnerBottomRight.Y + 1) * scale; ++y)
            for (int x = layout::kInnerTopLeft.X * scale; x < (layout::kInnerBottomRight.X + 1) * scale; ++x)
                notBlack += bg.Picture.At(x, y) != kBlack;
        // Counted first and checked once, so a wrong picture gives one failure instead of
        // thousands.
        EXPECT_EQ(notBlack, 0);
        // The frame starts right outside the square.
        EXPECT_NE(bg.Picture.At((layout::kInnerTopLeft.X - 3) * scale, 300 * scale), kBlack);
        EXPECT_NE(bg.Picture.At(350 * scale, (layout::kInnerBottomRight.Y + 3) * scale), kBlack);
    }
}

TEST(ArtBackground, SocketsAreDarkAndTextAreasCalm)
{
    const Loaded bg = Load("Image1.bmp");
    ASSERT_EQ(bg.Picture.Width, layout::kWidth);
    // Both tile arrays need the same type, or the braced list does not compile.
    for (const auto& tiles : {layout::kTargetTiles, layout::kFieldTiles})
        for (const auto& t : tiles) {
            // Half of a 32-pixel tile is 16, so this is its centre. The ring is read 19 above
            // that, 3 pixels over the tile's top edge.
            EXPECT_LT(Luma(bg.Picture.At(t.X + 16, t.Y + 16)), 50) << t.X << "," << t.Y;
            // The gold ring around the socket.
            EXPECT_GT(Luma(bg.Picture.At(t.X + 16, t.Y + 16 - 19)), 90) << t.X << "," << t.Y;
        }
    // Only the average counts, so a few bright pixels in a box are allowed. The box must not be
    // empty, as its area is the divisor.
    const auto meanLuma = [&](const layout::Box& b) {
        long sum = 0;
        for (int y = b.Y; y < b.Y + b.H; ++y)
            for (int x = b.X; x < b.X + b.W; ++x)
                sum += Luma(bg.Picture.At(x, y));
        return sum / (b.W * b.H);
    };
    // White text needs a dark ground.
    for (const auto& b : layout::kHeadings)
        EXPECT_LT(meanLuma(b), 80) << b.X << "," << b.Y;
    for (const auto& b : layout::kCounterLabels)
        EXPECT_LT(meanLuma(b), 80) << b.X << "," << b.Y;
}

TEST(ArtIcon, SixteenColoursThirtyTwoSquare)
{
    const Loaded icon = Load("MAINICON.bmp");
    ASSERT_EQ(icon.Picture.Width, 32);
    ASSERT_EQ(icon.Picture.Height, 32);
    EXPECT_EQ(icon.BitsPerPixel, 4);
    // A gem in the middle on a black surround.
    EXPECT_EQ(icon.Picture.At(0, 0), kBlack);
    EXPECT_NE(icon.Picture.At(16, 16), kBlack);
    // The PNG icons are only checked for being there; their contents are not read.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(fs::exists(fs::path(CHROMALIA_ART_DIR) / ("chromalia-" + std::to_string(size) + ".png"))) << size;
}

TEST(ArtGenerator, WritesTheSameBytesEveryRun)
{
    // The process id keeps test runs side by side out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("artgen-rerun-" + std::to_string(::getpid()));
    fs::remove_all(out);
    // Leak detection is off so that a leak in a sanitizer build of the generator does not turn its
    // exit code into a failure. The quotes allow spaces in the paths.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 \"") + CHROMALIA_ARTGEN + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& entry : fs::directory_iterator(CHROMALIA_ART_DIR)) {
        if (entry.path().extension() != ".bmp")
            continue;
        // Compared inside EXPECT_TRUE so that a failure prints the file name and not both byte
        // lists. A picture the new run did not write reads as empty and so differs.
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(out / entry.path().filename())) << entry.path().filename();
    }
    fs::remove_all(out);
}

} // namespace
