// Where each reward picture lives, and loading it from a picture library.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <set>

#include "pictures/core/RewardLibrary.h"
#include "tests/pictures/PictureFiles.h"

namespace {

using pictures::LoadRewardPicture;
using pictures::RewardLibraryName;
using pictures::RewardResourceName;
using testpics::LibraryFolder;

// Numbers below 10, negative ones included, follow "TA00", all others "TA0", so 100 gives TA0100.
// Five pictures share a library: 26 gives (26 - 1) / 5 + 1 = 6. Outside 1 to 30 there is still a
// resource name but no library.
TEST(RewardNames, FollowTheNumberRuleAndTheLibraryTable)
{
    const struct {
        int N;
        const char* Resource;
        const char* Library; // nullptr: no library
    } cases[] = {
        {1, "TA001", "Img001.dll"},
        {5, "TA005", "Img001.dll"},
        {6, "TA006", "Img002.dll"},
        {7, "TA007", "Img002.dll"},
        {9, "TA009", "Img002.dll"},
        {10, "TA010", "Img002.dll"},
        {11, "TA011", "Img003.dll"},
        {20, "TA020", "Img004.dll"},
        {21, "TA021", "Img005.dll"},
        {26, "TA026", "Img006.dll"},
        {30, "TA030", "Img006.dll"},
        {0, "TA000", nullptr},
        {31, "TA031", nullptr},
        {-3, "TA00-3", nullptr},
        {100, "TA0100", nullptr},
        {INT_MAX, "TA02147483647", nullptr},
        {INT_MIN, "TA00-2147483648", nullptr},
    };
    for (const auto& c : cases) {
        // Adds the number to each failure message, as all cases share the same two checks.
        SCOPED_TRACE(c.N);
        EXPECT_EQ(RewardResourceName(c.N), c.Resource);
        EXPECT_EQ(RewardLibraryName(c.N), c.Library ? std::optional<std::string>(c.Library) : std::nullopt);
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// finds only the libraries it puts there itself.
class RewardLoad : public ::testing::Test {
protected:
    LibraryFolder folder;
};

TEST_F(RewardLoad, ReadsTheNamedBitmapFromItsLibrary)
{
    // Three pixels take 9 bytes and are padded to 12, so a loader that ignored the padding would
    // shift the second row. The odd pixel at the top left, with three different colour bytes, also
    // shows up a flipped picture or swapped channels.
    platform::Bitmap second = testpics::Solid(3, 2, 0x102030);
    second.Pixels[0] = 0xFFABCDEFu;
    testpics::WriteLibrary(folder.Path() / "Img001.dll",
                           {{"TA001", testpics::Dib24(testpics::Solid(4, 4, 0xFF0000))}, {"TA002", testpics::Dib24(second)}});
    const auto loaded = LoadRewardPicture(2, folder.SearchPath());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width, 3);
    EXPECT_EQ(loaded->Height, 2);
    // The DIB holds no alpha, so equality also demands that the loader set it to 0xFF.
    EXPECT_EQ(loaded->Pixels, second.Pixels);
    EXPECT_FALSE(loaded->Transparent); // the mark is the full-size picture's business
}

TEST_F(RewardLoad, WithoutTheLibraryGivesNothing)
{
    EXPECT_FALSE(LoadRewardPicture(1, folder.SearchPath()).has_value());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load. A file that is there but is no library must count the same as a missing one.
    std::ofstream(folder.Path() / "Img001.dll") << "MZ but nothing else";
    EXPECT_FALSE(LoadRewardPicture(1, folder.SearchPath()).has_value());
}

TEST_F(RewardLoad, NumbersOutsideTheTableTouchNoLibrary)
{
    // Libraries where a careless (n - 1) / 5 + 1 would look.
    const auto tiny = testpics::Dib24(testpics::Solid(2, 2, 0));
    // Integer division truncates toward zero, so for 0 and -3 the formula gives 0 + 1 = 1, and for
    // 31 it gives 30 / 5 + 1 = 7. The bitmaps lie exactly there, so a loader without a range check
    // would find them.
    testpics::WriteLibrary(folder.Path() / "Img001.dll", {{"TA000", tiny}, {"TA00-3", tiny}});
    testpics::WriteLibrary(folder.Path() / "Img007.dll", {{"TA031", tiny}});
    for (int n : {0, 31, -3})
        EXPECT_FALSE(LoadRewardPicture(n, folder.SearchPath()).has_value()) << n;
}

TEST_F(RewardLoad, MissingOrDamagedBitmapGivesAnEmptyPicture)
{
    std::vector<std::byte> damaged = testpics::Dib24(testpics::Solid(50, 50, 0x00FF00));
    // A 50 x 50 picture needs 40 + 50 * 152 = 7640 bytes; what remains is the header and 60 bytes
    // of pixels.
    damaged.resize(100); // header promises far more pixels
    testpics::WriteLibrary(folder.Path() / "Img002.dll",
                           {{"TA006", testpics::Dib24(testpics::Solid(2, 2, 0))}, {"TA007", damaged}});
    // Number 7 is the damaged bitmap and 8 is not in the library at all. The library itself loads,
    // so both give a value holding an empty picture, unlike the missing library, which gives no
    // value.
    for (int n : {7, 8}) {
        const auto loaded = LoadRewardPicture(n, folder.SearchPath());
        ASSERT_TRUE(loaded.has_value()) << n;
        EXPECT_TRUE(loaded->Empty()) << n;
    }
}

TEST_F(RewardLoad, FindsTheLibraryWhateverTheCaseOfItsNames)
{
    // The loader asks for Img006.dll and TA030; here both file and resource differ from that in
    // case only.
    testpics::WriteLibrary(folder.Path() / "IMG006.DLL", {{"ta030", testpics::Dib24(testpics::Solid(5, 1, 0x123456))}});
    const auto loaded = LoadRewardPicture(30, folder.SearchPath());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->Width, 5);
}

TEST_F(RewardLoad, ReadsTheLibraryAfreshOnEveryCall)
{
    const auto file = folder.Path() / "Img004.dll";
    testpics::WriteLibrary(file, {{"TA016", testpics::Dib24(testpics::Solid(2, 2, 0x111111))}});
    ASSERT_EQ(LoadRewardPicture(16, folder.SearchPath())->At(0, 0), 0xFF111111u);
    // Same path, same resource name, new colour: a library or picture kept from the first call
    // would still show 0x111111.
    testpics::WriteLibrary(file, {{"TA016", testpics::Dib24(testpics::Solid(2, 2, 0x222222))}});
    EXPECT_EQ(LoadRewardPicture(16, folder.SearchPath())->At(0, 0), 0xFF222222u);
    std::filesystem::remove(file);
    // With the file gone, nothing from the earlier calls may stand in for it.
    EXPECT_FALSE(LoadRewardPicture(16, folder.SearchPath()).has_value());
}

// The thirty pictures the build made: all there, all different, the sizes the
// full-size window shows whole, and a bottom-left colour that does not punch
// holes into the thumbnail.
TEST(BuiltPictures, AreThirtyDistinctPicturesInSixLibraries)
{
    LibraryFolder folder;
    // Copying into the private folder keeps the search away from other libraries, and a missing
    // build product is named at once.
    for (int lib = 1; lib <= 6; ++lib)
        ASSERT_TRUE(folder.CopyBuilt("Img00" + std::to_string(lib) + ".dll")) << "built library " << lib << " missing";
    // Holds the pixels of each picture so far; insert reports false in second when the same
    // sequence is already there.
    std::set<std::vector<std::uint32_t>> seen;
    bool square600 = false, small = false;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        const auto picture = LoadRewardPicture(n, folder.SearchPath());
        ASSERT_TRUE(picture.has_value());
        ASSERT_FALSE(picture->Empty());
        EXPECT_LE(picture->Width, 600);
        EXPECT_LE(picture->Height, 600);
        // Over the whole run at least one picture must fill the 600 x 600 window, and at least one
        // must be below 249 both ways, so that the thumbnail shows it without shrinking.
        square600 |= picture->Width == 600 && picture->Height == 600;
        small |= picture->Width < 249 && picture->Height < 249;
        EXPECT_TRUE(seen.insert({picture->Pixels.begin(), picture->Pixels.end()}).second) << "same as an earlier picture";
        const std::uint32_t key = picture->BottomLeft();
        const auto same = std::count(picture->Pixels.begin(), picture->Pixels.end(), key);
        // A black bottom-left colour is exempt, however much of the picture it covers.
        if ((key & 0xFFFFFFu) != 0) {
            // At most one pixel in 200 may have the key colour, which is 1800 of the 360,000 in a
            // 600 x 600 picture. Multiplying avoids the rounding of a division.
            EXPECT_LE(same * 200, static_cast<long>(picture->Pixels.size())) << "bottom-left colour covers too much";
        }
    }
    EXPECT_TRUE(square600);
    EXPECT_TRUE(small);
}

} // namespace
