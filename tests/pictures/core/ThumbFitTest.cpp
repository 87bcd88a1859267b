// The thumbnail's fit: shrink steps of 0.95 in extended precision, strict
// tests on entry and exit, integer centring.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "pictures/core/ThumbFit.h"

namespace {

using pictures::FitThumb;
using pictures::ShrinkStep;
using pictures::ThumbPlacement;

struct Case {
    int PicW, PicH;
    int HeightSteps, WidthSteps;
    int Left, Top, Right, Bottom;
};

void ExpectPlacement(const Case& c, int ctrlW, int ctrlH)
{
    const ThumbPlacement p = FitThumb(c.PicW, c.PicH, ctrlW, ctrlH);
    SCOPED_TRACE(::testing::Message() << c.PicW << " x " << c.PicH << " in " << ctrlW << " x " << ctrlH);
    EXPECT_EQ(p.HeightSteps, c.HeightSteps);
    EXPECT_EQ(p.WidthSteps, c.WidthSteps);
    EXPECT_EQ(p.Left, c.Left);
    EXPECT_EQ(p.Top, c.Top);
    EXPECT_EQ(p.Left + p.Width, c.Right);
    EXPECT_EQ(p.Top + p.Height, c.Bottom);
}

TEST(ThumbFit, MatchesTheDesignTableFor249)
{
    const Case table[] = {
        {600, 450, 12, 6, 5, 35, 244, 214}, {700, 525, 15, 6, 5, 35, 244, 214}, {450, 600, 18, 0, 35, 5, 214, 244},
        {800, 600, 18, 5, 2, 32, 247, 217}, {262, 262, 2, 0, 6, 6, 243, 243},   // 249 is not yet below 249
        {260, 250, 1, 0, 1, 5, 248, 243},                                       // width 247 after the height loop
        {300, 30, 0, 4, 2, 112, 246, 137},                                      // heights 30, 28, 27, 26, 25
        {249, 249, 0, 0, 0, 0, 249, 249},   {200, 100, 0, 0, 24, 74, 224, 174}, // never enlarged
        {0, 0, 0, 0, 124, 124, 124, 124},                                       // empty: nothing to draw
    };
    for (const Case& c : table)
        ExpectPlacement(c, 249, 249);
}

TEST(ThumbFit, WidthEqualToTheControlIsNotLarger) { ExpectPlacement({600, 450, 0, 0, 0, 75, 600, 525}, 600, 600); }

TEST(ThumbFit, ExtendedProductRoundsHalvesToEven)
{
    EXPECT_EQ(ShrinkStep(30), 28); // 28.5
    EXPECT_EQ(ShrinkStep(50), 48); // 47.5
    EXPECT_EQ(ShrinkStep(10), 10); // 9.5: the fixed point the fit cannot pass
    EXPECT_EQ(ShrinkStep(11), 10);
    EXPECT_EQ(ShrinkStep(262), 249);
    EXPECT_EQ(ShrinkStep(249), 237);
}

// The double nearest to 0.95 gives the same steps below three thousand, so
// the table above does not hinge on the long double format; ours must agree.
TEST(ThumbFit, ExtendedAndDoubleAgreeBelowThreeThousand)
{
    ASSERT_EQ(std::fegetround(), FE_TONEAREST);
    for (int v = 0; v < 3000; ++v)
        ASSERT_EQ(ShrinkStep(v), static_cast<int>(std::nearbyint(v * 0.95))) << v;
}

TEST(ThumbFit, EverySizeAboveTenComesDownToTen)
{
    for (int v = 0; v <= 10; ++v)
        EXPECT_EQ(ShrinkStep(v), v);
    for (int v = 11; v < 5000; ++v)
        ASSERT_LT(ShrinkStep(v), v) << v;
}

// Below eleven pixels the loops could not end; ours stop at the fixed point
// and centre the picture, clipped by the control.
TEST(ThumbFit, TinyControlsEndAtTheFixedPoint)
{
    const struct {
        int PicW, PicH, CtrlW, CtrlH;
    } cases[] = {{600, 450, 8, 8}, {600, 450, 0, 0}, {600, 450, 249, 10}, {600, 450, 10, 249}, {12, 12, 11, 11}};
    for (const auto& c : cases) {
        const ThumbPlacement p = FitThumb(c.PicW, c.PicH, c.CtrlW, c.CtrlH);
        SCOPED_TRACE(::testing::Message() << c.CtrlW << " x " << c.CtrlH);
        EXPECT_LE(p.Width, std::max(c.CtrlW, 10));
        EXPECT_LE(p.Height, std::max(c.CtrlH, 10));
        EXPECT_EQ(p.Left, (c.CtrlW - p.Width) / 2);
        EXPECT_EQ(p.Top, (c.CtrlH - p.Height) / 2);
    }
    // Eleven still works the normal way: 12 steps to 10, below 11.
    EXPECT_EQ(FitThumb(12, 12, 11, 11).Width, 10);
}

} // namespace
