#include "pictures/core/ThumbFit.h"

#include <cmath>
#include <limits>

namespace pictures {
namespace {

// The factor and the product stay in long double, which is the 80-bit x87
// format on x86: 0.95 is not exact in binary, and the halfway cases (19 * 0.95
// = 18.05, 10 * 0.95 = 9.5) must round the way the extended product rounds.
constexpr long double kShrink = 0.95L;
#if defined(__x86_64__) || defined(__i386__)
static_assert(std::numeric_limits<long double>::digits == 64, "long double is expected to be x87 extended");
#endif

long double RoundHalfEven(long double x)
{
    const long double lower = std::floor(x);
    const long double frac = x - lower;
    if (frac > 0.5L)
        return lower + 1;
    if (frac < 0.5L)
        return lower;
    return std::fmod(lower, 2.0L) == 0 ? lower : lower + 1;
}

} // namespace

int ShrinkStep(int v) { return static_cast<int>(RoundHalfEven(static_cast<long double>(v) * kShrink)); }

ThumbPlacement FitThumb(int picW, int picH, int ctrlW, int ctrlH)
{
    ThumbPlacement p;
    int h = picH;
    int w = picW;
    const auto step = [&h, &w] {
        const int nh = ShrinkStep(h);
        const int nw = ShrinkStep(w);
        const bool moved = nh != h;
        h = nh;
        w = nw;
        return moved;
    };
    if (h > ctrlH || w > ctrlW) {
        if (h > ctrlH) {
            do {
                ++p.HeightSteps;
                if (!step() && h >= ctrlH)
                    break; // stuck at its fixed point above a tiny control
                // QUIRK: the strict exit test of the original: a height that reaches the control's exactly shrinks once more.
            } while (!(h < ctrlH));
        }
        if (w > ctrlW) {
            do {
                ++p.WidthSteps;
                const int before = w;
                step();
                if (w == before && w >= ctrlW)
                    break;
            } while (!(w < ctrlW));
        }
    }
    p.Width = w;
    p.Height = h;
    p.Left = static_cast<int>(std::trunc(static_cast<double>(ctrlW - w) / 2));
    p.Top = static_cast<int>(std::trunc(static_cast<double>(ctrlH - h) / 2));
    return p;
}

} // namespace pictures
