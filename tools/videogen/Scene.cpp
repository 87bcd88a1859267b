/*
 * Paints one frame of the victory clip from its index alone. The index becomes a time in seconds,
 * and each layer works out from that time where its parts are, so frames can be drawn in any order
 * and nothing is carried over. Random generators are started afresh with fixed seeds on every
 * call, which keeps grain, coins and sparkles consistent from frame to frame. Layers are painted
 * back to front: wood, coins, gems, title, sparkles and the border last.
 */
#include "tools/videogen/Scene.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/artkit/Drawing.h"
#include "tools/artkit/Noise.h"
#include "tools/videogen/Timeline.h"

// Flat colours and hard edges throughout: MS Video 1 codes a 4x4 block in one
// or two colours cheaply, and every soft gradient would cost eight.
namespace videogen {
namespace {

using artkit::Clamp01;
using artkit::kGemColours;
using artkit::kPi;
using artkit::Rng;

const QColor kWoodA(0x8e, 0x1c, 0x18);
const QColor kWoodB(0x7a, 0x14, 0x12);
const QColor kSeam(0x42, 0x08, 0x08);
const QColor kGrain(0x6a, 0x10, 0x0e);
const QColor kGold(0xf4, 0xc4, 0x30);
const QColor kGoldLight(0xff, 0xec, 0x8a);
const QColor kGoldDark(0xa8, 0x70, 0x10);
const QColor kBrown(0x4a, 0x22, 0x04);

// Indexed by board cell, not by landing order. The values pick from the gem colours, with 1 and 2
// used twice to fill nine cells.
const int kBoardColours[kGems] = {0, 1, 2, 3, 4, 5, 6, 1, 2};

// Goes from 0 to 1 but overshoots on the way: it peaks near 1.12 at t = 0.56 and then settles
// back. A larger c overshoots further.
double EaseOutBack(double t)
{
    const double c = 1.9;
    const double u = t - 1.0;
    return 1.0 + (c + 1.0) * u * u * u + c * u * u;
}

void DrawWood(QPainter& p)
{
    const int plank = 28;
    // The planks are seeded by their number, so each has its own pattern that never shimmers. The
    // joint is drawn from the same sequence after the strokes, so changing their number moves the
    // joints too.
    for (int y = 0, i = 0; y < kHeight; y += plank, ++i) {
        p.fillRect(0, y, kWidth, plank, i % 2 ? kWoodB : kWoodA);
        p.fillRect(0, y, kWidth, 2, kSeam);
        // A few long grain strokes per plank, always in the same places.
        Rng rng(static_cast<std::uint64_t>(97 + i * 31));
        p.setPen(QPen(kGrain, 1));
        for (int g = 0; g < 3; ++g) {
            const int gy = y + 6 + static_cast<int>(rng.U() * (plank - 10));
            const int gx = static_cast<int>(rng.U() * 180);
            p.drawLine(gx, gy, gx + 60 + static_cast<int>(rng.U() * 80), gy);
        }
        const int joint = 40 + static_cast<int>(rng.U() * 220);
        p.fillRect(joint, y, 2, plank, kSeam);
    }
}

// Light strips at the top and left and dark ones at the bottom and right make the frame look
// raised. The order settles the corners: left covers the bottom strip's end, right covers the
// top's.
void DrawFrameBorder(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    p.fillRect(4, 4, kWidth - 8, 4, kGold);
    p.fillRect(4, kHeight - 8, kWidth - 8, 4, kGoldDark);
    p.fillRect(4, 4, 4, kHeight - 8, kGold);
    p.fillRect(kWidth - 8, 4, 4, kHeight - 8, kGoldDark);
}

// A cut gem seen from above: four facets around a square table.
void DrawGem(QPainter& p, QPointF c, double r, const QColor& base, double flash)
{
    // The outer diamond reaches r from the centre and the table 0.45 r, so r = 17 gives a table of
    // 7.65.
    const QPointF top(c.x(), c.y() - r), right(c.x() + r, c.y()), bottom(c.x(), c.y() + r), left(c.x() - r, c.y());
    const double t = r * 0.45;
    const QPointF tt(c.x(), c.y() - t), tr(c.x() + t, c.y()), tb(c.x(), c.y() + t), tl(c.x() - t, c.y());
    const QColor light = base.lighter(150), dark = base.darker(160), mid = base.darker(120);
    // The outline is painted first, and the facets then cover its inner half, leaving a thin dark
    // rim. The light comes from the upper left: that facet is the brightest and the one opposite
    // the darkest.
    p.setPen(QPen(QColor(0x20, 0x04, 0x04), 2));
    p.setBrush(base);
    p.drawPolygon(QPolygonF({top, right, bottom, left}));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPolygon(QPolygonF({top, tt, tl, left}));
    p.setBrush(mid);
    p.drawPolygon(QPolygonF({top, right, tr, tt}));
    p.setBrush(dark);
    p.drawPolygon(QPolygonF({right, bottom, tb, tr}));
    p.setBrush(base.darker(135));
    p.drawPolygon(QPolygonF({bottom, left, tl, tb}));
    // A flash moves each channel towards white by its share of what is left: 0.2 with flash 0.7
    // becomes 0.2 + 0.8 x 0.7 = 0.76.
    QColor table = base;
    if (flash > 0)
        table = QColor::fromRgbF(table.redF() + (1 - table.redF()) * flash, table.greenF() + (1 - table.greenF()) * flash,
                                 table.blueF() + (1 - table.blueF()) * flash);
    p.setBrush(table);
    p.drawPolygon(QPolygonF({tt, tr, tb, tl}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(c.x() - t * 0.55, c.y() - t * 0.55, t * 0.4, t * 0.4));
}

void DrawSparkle(QPainter& p, QPointF c, double r, const QColor& colour)
{
    // Also catches sizes at or near 0, which occur at both ends of a twinkle.
    if (r < 1.0)
        return;
    const double w = r * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() + w, c.y() - w), QPointF(c.x() + r, c.y()),
                             QPointF(c.x() + w, c.y() + w), QPointF(c.x(), c.y() + r), QPointF(c.x() - w, c.y() + w),
                             QPointF(c.x() - r, c.y()), QPointF(c.x() - w, c.y() - w)}));
}

// A spinning coin: its width follows the turn, the rim shows when edge-on.
void DrawCoin(QPainter& p, QPointF c, double r, double turn)
{
    // The lower limit keeps a coin visible as a thin line when it is edge-on. The highlight goes
    // once the coin has turned past 60 degrees, where the cosine falls below one half.
    const double w = std::max(1.5, r * std::abs(std::cos(turn)));
    p.setPen(QPen(kGoldDark, 2));
    p.setBrush(kGold);
    p.drawEllipse(c, w, r);
    if (w > r * 0.5) {
        p.setPen(Qt::NoPen);
        p.setBrush(kGoldLight);
        p.drawEllipse(QPointF(c.x() - w * 0.3, c.y() - r * 0.3), w * 0.25, r * 0.25);
    }
}

QPointF BoardPos(int k)
{
    // Nine cells of a 3 x 3 grid turned into the game's diamond (1,2,3,2,1).
    const int i = k / 3, j = k % 3;
    // Cell 0 is the top at (150, 90), cell 2 the right corner at (204, 138), cell 4 the centre at
    // (150, 138) and cell 8 the bottom at (150, 186).
    return QPointF(150 + (j - i) * 27.0, 138 + (i + j - 2) * 24.0);
}

void DrawBoard(QPainter& p, double t)
{
    // Cells in landing order: top row first.
    static const int order[kGems] = {0, 1, 3, 2, 4, 6, 5, 7, 8};
    // n counts landings and sets the timing; k is the cell and sets place and colour. The fanfare
    // takes its chimes from the same GemLanding times, so picture and sound stay together.
    for (int n = 0; n < kGems; ++n) {
        const int k = order[n];
        const double land = GemLanding(n);
        const double fall = 0.35;
        if (t < land - fall)
            continue;
        QPointF target = BoardPos(k);
        double y = target.y();
        if (t < land) {
            // The square makes the gem speed up like a falling body, from 20 above the frame to
            // exactly its cell at the landing time. The hop that follows starts and ends at 0, so
            // there is no jump.
            const double u = (t - (land - fall)) / fall;
            y = -20 + (target.y() + 20) * u * u;
        } else if (t < land + 0.2) {
            y -= 6 * std::sin((t - land) / 0.2 * kPi);
        }
        double flash = 0;
        if (t >= kRainStart && t < kFinale) {
            // A light chases round the board on the beat.
            const int beat = static_cast<int>((t - kRainStart) / 0.25);
            if (beat % kGems == n)
                flash = 0.7;
        }
        double r = 17.0;
        if (t >= kFinale) {
            // The swelling is over after 0.4 s, where the sine is back at 0. The bouncing lags by
            // 0.08 s from gem to gem, which sends a wave over the board; it is at full height
            // until 0.6 s and gone at 1.6 s.
            const double u = t - kFinale;
            r += 2.5 * std::sin(std::min(u, 0.4) / 0.4 * kPi);
            y -= 5 * std::max(0.0, std::sin((u - n * 0.08) * 6.0)) * Clamp01(1.6 - u);
        }
        DrawGem(p, QPointF(target.x(), y), r, kGemColours[kBoardColours[k]], flash);
    }
}

void DrawTitle(QPainter& p, double t, const QString& title)
{
    if (t < kTitlePop)
        return;
    const double u = Clamp01((t - kTitlePop) / 0.6);
    // The easing starts at 0, and a scale of 0 would collapse the painter's transform, hence the
    // lower limit.
    double scale = std::max(0.05, EaseOutBack(u));
    if (t >= kFinale)
        scale *= 1.0 + 0.08 * std::sin(std::min(t - kFinale, 0.5) / 0.5 * kPi);
    QFont font("Liberation Serif");
    font.setPixelSize(44);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, title);
    const QRectF box = path.boundingRect();
    p.save();
    // These apply to the path in reverse: its middle moves to the origin, is scaled there and then
    // placed at (150, 40), so the title grows from its centre.
    p.translate(150, 40);
    p.scale(scale, scale);
    p.translate(-box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x04, 0x04));
    p.drawPath(path.translated(3, 3));
    p.setPen(QPen(kBrown, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGold);
    p.drawPath(path);
    // A band of light sweeps across the letters once in a while.
    const double sweep = std::fmod(t - kTitlePop, 2.4) / 0.8;
    if (sweep < 1.0) {
        const double x = box.left() - 20 + (box.width() + 40) * sweep;
        p.setClipPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(kGoldLight);
        p.drawPolygon(QPolygonF(
            {QPointF(x, box.top()), QPointF(x + 14, box.top()), QPointF(x + 4, box.bottom()), QPointF(x - 10, box.bottom())}));
        p.setClipping(false);
    }
    p.restore();
}

// One coin's fall: start time, column, speed in pixels per second, spin in radians per second and
// radius.
struct CoinPath {
    double start, x, speed, spin, size;
};

void DrawCoins(QPainter& p, double t)
{
    if (t < kRainStart)
        return;
    Rng rng(4711);
    for (double s = kRainStart; s < kRainEnd - 1.2; s += 0.09) {
        // All four random values are drawn before a coin can be skipped. Skipping earlier would
        // shift the sequence and make later coins change course between frames.
        const CoinPath c{s, 16 + rng.U() * 268, 110 + rng.U() * 70, 4 + rng.U() * 5, 6 + rng.U() * 3};
        const double age = t - c.start;
        if (age < 0)
            continue;
        const double y = -12 + age * c.speed;
        // The margin of 12 exceeds the largest radius of 9, so a coin is dropped only when fully
        // out of sight.
        if (y > kHeight + 12)
            continue;
        DrawCoin(p, QPointF(c.x, y), c.size, age * c.spin);
    }
}

void DrawSparkles(QPainter& p, double t)
{
    Rng rng(1234);
    for (int i = 0; i < 14; ++i) {
        const QPointF at(20 + rng.U() * 260, 16 + rng.U() * 190);
        const double period = 0.9 + rng.U() * 0.8;
        const double offset = rng.U() * period;
        const double begin = kTitlePop - 0.3 + rng.U() * 0.6;
        if (t < begin)
            continue;
        // The phase runs from 0 to 1 and the sine turns it into a size of 0, 7 and 0 again. The
        // random offset keeps the sparkles from twinkling together.
        const double phase = std::fmod(t - begin + offset, period) / period;
        const double r = 7.0 * std::sin(phase * kPi);
        DrawSparkle(p, at, r, i % 3 ? kGoldLight : QColor(Qt::white));
    }
    // Sparks burst out of the board at the final chord.
    if (t >= kFinale && t < kFinale + 1.4) {
        // Over 1.4 s the twelve sparks, 30 degrees apart, fly from 20 to 140 out while shrinking
        // from 10 to 2. The 0.8 flattens the ring.
        const double u = (t - kFinale) / 1.4;
        for (int i = 0; i < 12; ++i) {
            const double a = i * kPi / 6 + 0.2;
            const double d = 20 + 120 * u;
            DrawSparkle(p, QPointF(150 + std::cos(a) * d, 138 + std::sin(a) * d * 0.8), 8 * (1 - u) + 2,
                        i % 2 ? kGoldLight : QColor(Qt::white));
        }
    }
}

} // namespace

void DrawFrame(QImage& image, int index, const QString& title)
{
    // The cast matters: dividing two integers would hold the time still for a whole second.
    const double t = static_cast<double>(index) / kFps;
    QPainter p(&image);
    DrawWood(p);
    DrawCoins(p, t);
    DrawBoard(p, t);
    DrawTitle(p, t, title);
    DrawSparkles(p, t);
    DrawFrameBorder(p);
}

} // namespace videogen
