// ShowTitts as the main window runs it: the current reward picture and the
// thumbnail, and the plain box when a library cannot be loaded.
#include <gtest/gtest.h>

#include <QWidget>

#include "ModalScript.h"
#include "pictures/core/RewardLibrary.h"
#include "pictures/ui/RewardPicture.h"
#include "tests/pictures/PictureFiles.h"

namespace {

using pictures::ShowRewardPicture;

// Holds what ShowRewardPicture works on, the current picture and the thumbnail, so that successive
// calls in a test act on the state the earlier ones left.
class ShowTitts : public ::testing::Test {
protected:
    ShowTitts() : thumb(&window)
    {
        thumb.setObjectName("ThumbView1");
        thumb.setGeometry(225, 188, 249, 249);
        thumb.SetBevel(false);
    }

    // Only the plain box may have been shown, each time with the one text.
    void ExpectMessages(std::size_t count)
    {
        // The count is the total since the test began, not since the last check.
        ASSERT_EQ(script.seen.size(), count);
        for (const platform::ModalRequest& r : script.seen) {
            EXPECT_EQ(r.Text, QString("Fehler beim Laden der DLL"));
            EXPECT_EQ(r.Icon, platform::BoxIcon::None);
            EXPECT_EQ(r.Buttons, platform::MsgButtons::Ok);
        }
    }

    testpics::LibraryFolder folder;
    ModalScript script;
    // Must be declared before thumb, which takes it as parent. Members are destroyed in reverse
    // order, so thumb goes first and detaches itself; the other way round the window would delete
    // a child that is itself a member.
    QWidget window;
    platform::Bitmap current;
    pictures::TThumbView thumb;
};

TEST_F(ShowTitts, MissingLibraryKeepsThePreviousPicture)
{
    ASSERT_TRUE(folder.CopyBuilt("Img002.dll"));
    ShowRewardPicture(10, folder.SearchPath(), current, thumb);
    ExpectMessages(0);
    const platform::Bitmap ten = current;
    ASSERT_FALSE(ten.Empty());
    // The loader leaves the transparency mark off, so only the pixels are compared here; the mark
    // checked next is set by ShowRewardPicture.
    EXPECT_EQ(ten.Pixels, pictures::LoadRewardPicture(10, folder.SearchPath())->Pixels);
    EXPECT_TRUE(ten.Transparent);
    // The mark travels with the thumbnail's copy.
    EXPECT_TRUE(thumb.ThumbBitmap().Transparent);
    EXPECT_EQ(thumb.ThumbBitmap().TransparentColor, ten.BottomLeft());
    EXPECT_EQ(thumb.ThumbBitmap().Pixels, ten.Pixels);
    const QImage shown = thumb.Surface();

    // Number 11 is the first one in the third library, and only the second was copied.
    ShowRewardPicture(11, folder.SearchPath(), current, thumb); // Img003.dll is not there
    ExpectMessages(1);
    EXPECT_EQ(current.Pixels, ten.Pixels);
    EXPECT_EQ(thumb.ThumbBitmap().Pixels, ten.Pixels);
    EXPECT_EQ(thumb.Surface(), shown);
    ShowRewardPicture(11, folder.SearchPath(), current, thumb); // and again, for as long as it lasts
    ExpectMessages(2);
}

TEST_F(ShowTitts, NumbersWithoutLibraryLeaveTheThumbnailBlack)
{
    for (int lib = 1; lib <= 6; ++lib)
        folder.CopyBuilt("Img00" + std::to_string(lib) + ".dll");
    // All three numbers lie outside the table, so each call brings its own box although the six
    // libraries were copied.
    for (int n : {0, 31, -3})
        ShowRewardPicture(n, folder.SearchPath(), current, thumb);
    ExpectMessages(3);
    EXPECT_TRUE(current.Empty());
    EXPECT_TRUE(thumb.ThumbBitmap().Empty());
    // The window is never shown, so no paint event arrives and the test has to paint by itself.
    thumb.Paint(); // the window's first paint
    // Pixel 124 is the middle of 0 to 248. Setting the alpha bits on both sides leaves only the
    // colour to compare.
    EXPECT_EQ(thumb.Surface().pixel(124, 124) | 0xFF000000u, 0xFF000000u);
}

TEST_F(ShowTitts, LibraryWithoutTheBitmapEmptiesBothSilently)
{
    platform::Bitmap two = testpics::Solid(300, 200, 0x3366FF);
    // Index 199 * 300 is the first pixel of the last row. In the plain blue picture the
    // transparent colour would be the blue itself, and nothing would be left to see.
    two.Pixels[static_cast<std::size_t>(199) * 300] = 0xFF000000u; // bottom-left black: drawn opaque
    testpics::WriteLibrary(folder.Path() / "Img001.dll", {{"TA002", testpics::Dib24(two)}});
    ShowRewardPicture(2, folder.SearchPath(), current, thumb);
    ASSERT_FALSE(thumb.ThumbBitmap().Empty());
    EXPECT_NE(thumb.Surface().pixel(124, 124) | 0xFF000000u, 0xFF000000u);

    // Picture 1 belongs to the same library, which loads but has no TA001. That is no loading
    // error, so no box appears, yet the old picture must go, unlike when the library is missing.
    ShowRewardPicture(1, folder.SearchPath(), current, thumb);
    ExpectMessages(0);
    EXPECT_TRUE(current.Empty());
    EXPECT_TRUE(thumb.ThumbBitmap().Empty());
    EXPECT_EQ(thumb.Surface().pixel(124, 124) | 0xFF000000u, 0xFF000000u);
}

TEST_F(ShowTitts, AfterPictureThirtyComesPictureOne)
{
    ASSERT_TRUE(folder.CopyBuilt("Img006.dll"));
    ASSERT_TRUE(folder.CopyBuilt("Img001.dll"));
    // The two pictures are in different libraries, the sixth and the first, so the second call has
    // to change files.
    ShowRewardPicture(30, folder.SearchPath(), current, thumb);
    const platform::Bitmap thirty = current;
    ShowRewardPicture(1, folder.SearchPath(), current, thumb);
    ExpectMessages(0);
    EXPECT_FALSE(current.Empty());
    // Different pixels show that the second call really replaced the picture instead of keeping
    // the old one.
    EXPECT_NE(current.Pixels, thirty.Pixels);
}

} // namespace
