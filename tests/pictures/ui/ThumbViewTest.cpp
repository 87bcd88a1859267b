// The thumbnail control on its own: fit, transparency, frame and click.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "pictures/ui/ThumbView.h"
#include "tests/pictures/PictureFiles.h"

namespace {

using pictures::TThumbView;

// The test colours are opaque 0xAARRGGBB values, the form At returns, so the two compare with a
// plain ==.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kBlack = 0xFF000000u;
// These four greys are what the bevel tests expect on the frame lines; qRgb sets alpha to 0xFF, so
// they too compare directly with At.
const QRgb kShadow = qRgb(128, 128, 128);
const QRgb kHighlight = qRgb(255, 255, 255);
const QRgb kDarkShadow = qRgb(64, 64, 64);
const QRgb kLight = qRgb(212, 208, 200);

// Forces alpha to 0xFF, so a comparison depends on the colour alone and not on how the image
// stores its alpha.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Scaled pixels may be off by rounding, so each channel may differ by tolerance: with 3, a red of
// 252 still passes for 255. Unscaled pixels and plain background are compared exactly instead.
bool Near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A red picture with a green block in its middle; the bottom-left pixel is
// green too, so a transparency mark picks green.
platform::Bitmap RedWithGreenMiddle(int w, int h)
{
    // Solid takes 0xRRGGBB without alpha, while the pixels written below carry 0xFF in the top
    // byte.
    platform::Bitmap b = testpics::Solid(w, h, 0xFF0000);
    // The block spans the middle half in each direction; for 600 x 450 that is x 150..449 and y
    // 112..336.
    for (int y = h / 4; y < h * 3 / 4; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x)
            b.Pixels[static_cast<std::size_t>(y) * w + x] = kGreen;
    // Rows run from the top down, so the bottom row starts at (h - 1) * w: index 56 for an 8 x 8
    // picture.
    b.Pixels[static_cast<std::size_t>(h - 1) * w] = kGreen;
    return b;
}

// A view with a fixed size and, by default, no bevel, so that frame lines don't disturb the pixel
// checks. The coordinates in the fit tests are worked out for 249 x 249.
struct Thumb {
    TThumbView view;
    explicit Thumb(int w = 249, int h = 249, bool bevel = false)
    {
        view.resize(w, h);
        view.SetBevel(bevel);
    }
};

TEST(ThumbView, StartsAsTheDesignSays)
{
    TThumbView view;
    EXPECT_EQ(view.size(), QSize(50, 50));
    EXPECT_TRUE(view.Bevel());
    EXPECT_EQ(view.BackColor(), QColor(Qt::black));
    EXPECT_FALSE(view.MouseInside());
    EXPECT_TRUE(view.ThumbBitmap().Empty());
    EXPECT_TRUE(view.Filename().isEmpty());
}

TEST(ThumbView, SetBitmapKeepsAnOwnCopyAndTheFileNameRule)
{
    Thumb t;
    platform::Bitmap source = RedWithGreenMiddle(8, 8);
    source.MarkTransparentAuto();
    t.view.SetBitmap(source, "a.bmp");
    EXPECT_EQ(t.view.Filename(), "a.bmp");
    // Overwriting the source's pixels and its transparent colour would show through below if the
    // view shared them.
    source.Pixels.assign(source.Pixels.size(), kBlack);
    source.TransparentColor = 0;
    EXPECT_EQ(t.view.ThumbBitmap().At(0, 0), kRed);
    EXPECT_TRUE(t.view.ThumbBitmap().Transparent);
    EXPECT_EQ(t.view.ThumbBitmap().TransparentColor, kGreen);
    // An empty name leaves the earlier one in place even though the picture is replaced; a name
    // that isn't empty takes over.
    t.view.SetBitmap(source, "");
    EXPECT_EQ(t.view.Filename(), "a.bmp");
    t.view.SetBitmap(source, "b.bmp");
    EXPECT_EQ(t.view.Filename(), "b.bmp");
}

TEST(ThumbView, SetBitmapPaintsAtOnceIntoTheFittedRectangle)
{
    Thumb t;
    t.view.SetBitmap(testpics::Solid(600, 450, 0xFF0000), "");
    const QImage& s = t.view.Surface();
    // Stops the test here if the size is wrong, since the pixel reads below would otherwise leave
    // the image.
    ASSERT_EQ(s.size(), QSize(249, 249));
    // Drawn at (5, 35, 244, 214): check just inside and just outside each edge.
    for (const QPoint inside : {QPoint(5, 124), QPoint(243, 124), QPoint(124, 35), QPoint(124, 213)})
        EXPECT_TRUE(Near(At(s, inside.x(), inside.y()), kRed)) << inside.x() << "," << inside.y();
    // The right and bottom edges are exclusive. The drawn area is 239 x 179: 239 * 450 / 600 =
    // 179.25, cut to 179, and (249 - 179) / 2 = 35 gives the top.
    for (const QPoint outside : {QPoint(4, 124), QPoint(244, 124), QPoint(124, 34), QPoint(124, 214)})
        EXPECT_EQ(At(s, outside.x(), outside.y()), kBlack) << outside.x() << "," << outside.y();
}

TEST(ThumbView, ShrinkingAveragesNeighbouringPixels)
{
    Thumb t;
    platform::Bitmap checker = testpics::Solid(600, 450, 0xFFFFFF);
    // Even rows blacken x = 0, 2, 4 and odd rows x = 1, 3, 5, so half of the pixels are black.
    // Averaging gives a grey near 127, while picking single pixels would give 0 or 255 and miss
    // the range checked below.
    for (int y = 0; y < 450; ++y)
        for (int x = (y & 1); x < 600; x += 2)
            checker.Pixels[static_cast<std::size_t>(y) * 600 + x] = kBlack;
    t.view.SetBitmap(checker, "");
    const int grey = qGray(At(t.view.Surface(), 124, 124));
    EXPECT_GT(grey, 90);
    EXPECT_LT(grey, 165);
}

TEST(ThumbView, SmallPicturesAreCentredUnscaled)
{
    Thumb t;
    platform::Bitmap b = testpics::Solid(200, 100, 0x0000FF);
    // The two corner pixels mark the exact position. Left is (249 - 200) / 2 = 24 and top (249 -
    // 100) / 2 = 74, so the last pixel lands at (24 + 199, 74 + 99) = (223, 173). Exact colours
    // also show that nothing was scaled.
    b.Pixels[0] = kRed;                     // top-left
    b.Pixels[b.Pixels.size() - 1] = kGreen; // bottom-right
    t.view.SetBitmap(b, "");
    const QImage& s = t.view.Surface();
    EXPECT_EQ(At(s, 24, 74), kRed);
    EXPECT_EQ(At(s, 223, 173), kGreen);
    EXPECT_EQ(At(s, 23, 74), kBlack);
    EXPECT_EQ(At(s, 224, 173), kBlack);
}

TEST(ThumbView, TransparentPixelsShowTheBackgroundInAGrab)
{
    for (const bool transparent : {true, false}) {
        SCOPED_TRACE(transparent);
        Thumb t;
        platform::Bitmap b = RedWithGreenMiddle(600, 450);
        if (transparent)
            b.MarkTransparentAuto();
        // The window is shown and exposed first, so the grab goes through the widget's real
        // painting and not just its surface.
        t.view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
        t.view.SetBitmap(b, "");
        const QImage grab = t.view.grab().toImage();
        // The centre lies in the green block. With the mark, green is the transparent colour and
        // the black background shows there; (20, 60) lies in the red border and stays red in both
        // runs.
        EXPECT_EQ(At(grab, 124, 124), transparent ? kBlack : kGreen);
        EXPECT_TRUE(Near(At(grab, 20, 60), kRed));
    }
}

TEST(ThumbView, EmptyPictureShowsTheBackgroundInsideTheBlackOutline)
{
    Thumb t(60, 40);
    t.view.SetBackColor(Qt::blue);
    // A red picture comes first, so the empty one has to wipe it: without that, the centre at (30,
    // 20) would still be red.
    t.view.SetBitmap(testpics::Solid(30, 30, 0xFF0000), "");
    t.view.SetBitmap(platform::Bitmap{}, "");
    const QImage& s = t.view.Surface();
    EXPECT_EQ(At(s, 0, 0), kBlack);
    EXPECT_EQ(At(s, 59, 39), kBlack);
    EXPECT_EQ(At(s, 1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(At(s, 30, 20), qRgb(0, 0, 255));
}

TEST(ThumbView, BackColorShowsOnlyAtTheNextPaint)
{
    Thumb t(40, 40);
    t.view.show(); // a hidden control draws at its first paint anyway
    // This paints the surface with the black background, which the colour change on the next line
    // must leave alone until Paint runs.
    t.view.SetBitmap(platform::Bitmap{}, "");
    t.view.SetBackColor(Qt::white);
    EXPECT_EQ(At(t.view.Surface(), 20, 20), kBlack);
    t.view.Paint();
    EXPECT_EQ(At(t.view.Surface(), 20, 20), qRgb(255, 255, 255));
}

// sendEvent delivers the event before it returns, so the hover tests need neither a shown window
// nor a real pointer.
void SendEnter(TThumbView& view)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&view, &enter);
}
void SendLeave(TThumbView& view)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
}

// One sampled colour from each side of a frame line.
struct Frame {
    QRgb Left, Top, Right, Bottom;
};
// Samples the middle of each side of the rectangle lying inset pixels inside the image, away from
// the corners where two colours meet. For 50 x 50 and inset 1 the points are (1, 25), (25, 1),
// (48, 25) and (25, 48).
Frame Line(const QImage& s, int inset)
{
    const int w = s.width(), h = s.height(), mid = h / 2;
    return {At(s, inset, mid), At(s, w / 2, inset), At(s, w - 1 - inset, mid), At(s, w / 2, h - 1 - inset)};
}
// A bevel has one colour for left and top and another for right and bottom, so two values describe
// a whole line.
void ExpectFrame(const Frame& f, QRgb tl, QRgb br)
{
    EXPECT_EQ(f.Left, tl);
    EXPECT_EQ(f.Top, tl);
    EXPECT_EQ(f.Right, br);
    EXPECT_EQ(f.Bottom, br);
}

TEST(ThumbView, FrameDeepensUnderThePointerAndLeavesItsInnerLine)
{
    Thumb t(50, 50, true);
    t.view.SetBitmap(platform::Bitmap{}, "");
    // Held as a reference, not a copy: the later checks through s must see what the pointer events
    // draw.
    const QImage& s = t.view.Surface();
    ExpectFrame(Line(s, 0), kShadow, kLight);
    ExpectFrame(Line(s, 1), kBlack, kBlack);

    SendEnter(t.view);
    EXPECT_TRUE(t.view.MouseInside());
    ExpectFrame(Line(s, 0), kDarkShadow, kHighlight);
    ExpectFrame(Line(s, 1), kShadow, kHighlight);

    SendLeave(t.view);
    EXPECT_FALSE(t.view.MouseInside());
    ExpectFrame(Line(s, 0), kShadow, kLight);
    ExpectFrame(Line(s, 1), kShadow, kHighlight); // left behind

    // Leaving restores only the outer line; it takes a full paint to turn the inner one black
    // again.
    t.view.Paint();
    ExpectFrame(Line(s, 1), kBlack, kBlack);
}

TEST(ThumbView, WithoutBevelThePointerDrawsNothing)
{
    Thumb t(50, 50, false);
    t.view.SetBitmap(platform::Bitmap{}, "");
    // A copy this time, as it has to keep the old pixels for the comparisons after each event.
    const QImage before = t.view.Surface();
    SendEnter(t.view);
    EXPECT_TRUE(t.view.MouseInside());
    EXPECT_EQ(t.view.Surface(), before);
    SendLeave(t.view);
    EXPECT_FALSE(t.view.MouseInside());
    EXPECT_EQ(t.view.Surface(), before);
}

TEST(ThumbView, ALeftPressAndReleaseInsideIsAClick)
{
    Thumb t(100, 100);
    t.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.view));
    QSignalSpy clicks(&t.view, &TThumbView::clicked);
    QTest::mouseClick(&t.view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks.count(), 1);
    // Neither a right click nor a left press released at x = 150, outside the 100 pixel wide
    // control, may add to the count.
    QTest::mouseClick(&t.view, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mousePress(&t.view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&t.view, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(ThumbView, TinyControlStillPaints)
{
    // These sizes leave little or no room for a picture between the frame lines, and 249 x 6 is
    // short in one direction only. The surface must still take the control's exact size.
    for (const QSize size : {QSize(8, 8), QSize(249, 6), QSize(1, 1)}) {
        Thumb t(size.width(), size.height(), true);
        t.view.SetBitmap(testpics::Solid(600, 450, 0xFF0000), "");
        EXPECT_EQ(t.view.Surface().size(), size);
    }
}

} // namespace
