// The full-size picture window: where the picture lands, what the window
// looks like, and its sound from opening to the closing click.
#include <gtest/gtest.h>

#include <QTest>

#include "ModalScript.h"
#include "SoundWindows.h"
#include "pictures/Vollbild.h"
#include "platform/audio/Audio.h"

namespace {

using pictures::FullSizePlacement;
using pictures::PlaceFullSize;
using pictures::TForm5;

// A picture whose every pixel tells where it came from.
platform::Bitmap Numbered(int w, int h)
{
    platform::Bitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Pixels[static_cast<std::size_t>(y) * w + x] =
                0xFF000000u | (static_cast<std::uint32_t>(x & 0xFF) << 16) | (static_cast<std::uint32_t>(y & 0xFF) << 8) | 0x40u;
    return b;
}

TEST(FullSizePlacement, CentresAndTruncatesTowardZero)
{
    struct Case {
        int w, h;
        FullSizePlacement at;
    };
    const Case cases[] = {
        {600, 450, {0, 75}},                                           // black bands of 75 above and below
        {700, 525, {-50, 37}},                                         // 50 cut off left and right; bands of 37 and 38
        {701, 601, {-50, 0}},                                          // -101 / 2 and -1 / 2 truncate toward zero
        {600, 600, {0, 0}},    {1, 3, {299, 298}}, {0, 0, {300, 300}}, // nothing loaded: nothing drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(PlaceFullSize(c.w, c.h), c.at);
    }
}

TEST(FullSizeWindow, IsAFixedBlackDialogWithoutTitleBarButtons)
{
    soundtest::LibraryLoads loads;
    TForm5 form(nullptr, {}, loads.sounds, false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vollbild (Schließen durch Mausklick innerhalb des Fensters)"));
    EXPECT_EQ(form.size(), QSize(600, 600));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Image1->geometry(), QRect(0, 0, 600, 600));

    // No picture: all black.
    const QImage shot = form.grab().toImage();
    for (const QPoint pt : {QPoint(0, 0), QPoint(300, 300), QPoint(599, 599)})
        EXPECT_EQ(shot.pixel(pt), qRgb(0, 0, 0));
}

TEST(FullSizeWindow, DrawsALargerPictureCentredCutOffAndOpaque)
{
    soundtest::LibraryLoads loads;
    platform::Bitmap picture = Numbered(700, 525);
    // A transparency mark from the main window's picture is ignored here.
    picture.MarkTransparentAuto();
    TForm5 form(nullptr, picture, loads.sounds, false);
    const QImage shot = form.grab().toImage();
    EXPECT_EQ(shot.pixel(300, 36), qRgb(0, 0, 0)); // last row of the top band
    EXPECT_EQ(shot.pixel(0, 37), picture.At(50, 0));
    EXPECT_EQ(shot.pixel(599, 561), picture.At(649, 524));
    EXPECT_EQ(shot.pixel(300, 562), qRgb(0, 0, 0)); // first row of the bottom band
    // The bottom-left pixel's colour recurs at x = 256 and is drawn all the same.
    ASSERT_EQ(picture.At(256, 524), picture.TransparentColor);
    EXPECT_EQ(shot.pixel(206, 561), picture.At(256, 524));
}

TEST(FullSizeWindow, AClickAnywhereStopsTheSoundAndClosesTheWindow)
{
    soundtest::LibraryLoads loads(true);
    ModalScript script;
    bool playingWhileOpen = false, openAfterRightClick = false, closed = false;
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* form = qobject_cast<TForm5*>(r.Dialog);
        ASSERT_NE(form, nullptr);
        playingWhileOpen = loads.EffectPlaying();
        if (auto library = loads.last.lock()) {
            EXPECT_EQ(library->requested, std::vector<std::string>{"Foto"});
        }
        QTest::mouseClick(form->Image1, Qt::RightButton, {}, QPoint(300, 300));
        openAfterRightClick = form->isVisible();
        // In the black band above the picture: Image1 covers the whole window.
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(5, 5));
        closed = !form->isVisible();
    };
    pictures::ShowFullSizePicture(nullptr, Numbered(600, 450), loads.sounds, true);
    EXPECT_EQ(loads.count, 1);
    EXPECT_TRUE(playingWhileOpen);
    EXPECT_TRUE(openAfterRightClick);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(loads.EffectPlaying());
    EXPECT_TRUE(loads.last.expired()); // the library went with its sound
    ASSERT_EQ(script.seen.size(), 1u); // no message box
}

TEST(FullSizeWindow, EscapeAndReturnDoWhatTheClickDoes)
{
    soundtest::ExpectClosingKeys(
        [](media::SoundEffects& sounds) { pictures::ShowFullSizePicture(nullptr, Numbered(600, 450), sounds, true); });
}

TEST(FullSizeWindow, WithSoundOffNothingLoadsButTheClickStillStopsAnEarlierSound)
{
    soundtest::LibraryLoads loads(true);
    // Started while sound effects were still on.
    loads.sounds.PlayLibrarySound("Intro", true, [](const platform::Text&) { ADD_FAILURE(); });
    ASSERT_TRUE(loads.EffectPlaying());
    ModalScript script;
    script.onWindow = [&](const platform::ModalRequest& r) {
        auto* form = qobject_cast<TForm5*>(r.Dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(loads.count, 1); // only the earlier request loaded the library
        EXPECT_TRUE(loads.EffectPlaying());
        QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(300, 300));
    };
    pictures::ShowFullSizePicture(nullptr, Numbered(600, 450), loads.sounds, false);
    EXPECT_FALSE(loads.EffectPlaying());
    ASSERT_EQ(script.seen.size(), 1u);
}

TEST(FullSizeWindow, AMissingSoundLibraryIsReportedBeforeTheWindowOpensSilently)
{
    soundtest::LibraryLoads loads(false);
    ModalScript script;
    bool opened = false;
    script.onWindow = [&](const platform::ModalRequest& r) {
        opened = r.Dialog->isVisible();
        EXPECT_FALSE(loads.EffectPlaying());
        QTest::mouseClick(qobject_cast<TForm5*>(r.Dialog)->Image1, Qt::LeftButton, {}, QPoint(1, 1));
    };
    pictures::ShowFullSizePicture(nullptr, Numbered(10, 10), loads.sounds, true);
    EXPECT_TRUE(opened);
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].Kind, platform::ModalRequest::Box);
    EXPECT_EQ(script.seen[0].Text, QStringLiteral("Fehler beim Laden der DLL"));
    EXPECT_EQ(script.seen[0].Icon, platform::BoxIcon::None);
    EXPECT_EQ(script.seen[1].Kind, platform::ModalRequest::Window);
}

} // namespace
