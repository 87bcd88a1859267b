/*
 * Paints soft shadows straight into a picture's pixels. A path is drawn as an 8-bit mask covering
 * just the rectangle it can affect, the mask is blurred, and the picture's colours are multiplied
 * down by it. Paths, offsets and blurs come in logical units and are scaled before they meet
 * pixels. A picture to be darkened must have 32 bits per pixel, since its rows are read as QRgb.
 */
#include "tools/artgen/Raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artkit/Drawing.h"

namespace artgen {
namespace {

// Averages 2r + 1 neighbours with a running sum, so a wide blur costs little more than a narrow
// one. Past the ends the edge value repeats: with r = 1, {90, 0, 0} starts from 90 + 90 + 0 and
// becomes {60, 30, 0}.
void BoxPass(std::vector<float>& v, int w, int h, int r, bool horizontal)
{
    // Results wait here until the line is done, because the running sum still has to subtract old
    // values behind i.
    std::vector<float> line(static_cast<std::size_t>(horizontal ? w : h));
    const int outer = horizontal ? h : w;
    const int n = horizontal ? w : h;
    for (int o = 0; o < outer; ++o) {
        const auto at = [&](int i) -> float& {
            return horizontal ? v[static_cast<std::size_t>(o) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)]
                              : v[static_cast<std::size_t>(i) * static_cast<std::size_t>(w) + static_cast<std::size_t>(o)];
        };
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += at(std::clamp(i, 0, n - 1));
        for (int i = 0; i < n; ++i) {
            line[static_cast<std::size_t>(i)] = sum / static_cast<float>(2 * r + 1);
            sum += at(std::min(i + r + 1, n - 1)) - at(std::max(i - r, 0));
        }
        for (int i = 0; i < n; ++i)
            at(i) = line[static_cast<std::size_t>(i)];
    }
}

} // namespace

void BlurAlpha(QImage& alpha, float radius)
{
    const int w = alpha.width(), h = alpha.height();
    if (radius < 0.5f || w == 0 || h == 0)
        return;
    std::vector<float> v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const uchar* line = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x)
            v[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = line[x];
    }
    // Three box passes of this radius approximate a Gaussian of sigma ~ radius.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.9f)));
    // One box has variance r(r + 1) / 3, so three add up to r(r + 1): radius 10 gives r = 9 and a
    // sigma of about 9.5.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(v, w, h, r, true);
        BoxPass(v, w, h, r, false);
    }
    for (int y = 0; y < h; ++y) {
        uchar* line = alpha.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = static_cast<uchar>(std::clamp(
                std::lround(v[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]), 0L,
                255L));
    }
}

QImage PathMask(const QPainterPath& path, QSize deviceSize, float scale)
{
    QImage mask(deviceSize, QImage::Format_Alpha8);
    // A new QImage holds undefined bytes, and the path covers only part of them.
    mask.fill(0);
    artkit::ScaledPainter p(&mask, scale);
    p.fillPath(path, Qt::black);
    return mask;
}

namespace {

// Only the part of the picture a soft shape can reach is worked on.
QRect Reach(const QPainterPath& path, float scale, float blur, QSize size)
{
    const QRectF r = path.boundingRect();
    // Three box passes spread by 3r pixels, about 2.7 times the blur, so this margin holds the
    // whole soft edge.
    const float margin = blur * 3 + 2;
    return QRectF(r.left() * scale - margin, r.top() * scale - margin, r.width() * scale + 2 * margin,
                  r.height() * scale + 2 * margin)
        .toAlignedRect()
        .intersected(QRect(QPoint(0, 0), size));
}

QImage LocalMask(const QPainterPath& path, const QRect& area, float scale)
{
    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the scale, so it counts in device pixels: at scale 2 with the area at (15, 4),
    // the point (10, 5) lands on (5, 6).
    p.translate(-area.topLeft());
    p.scale(scale, scale);
    p.fillPath(path, Qt::black);
    return mask;
}

// The area must lie inside the image, and mask and clip must have its size. Keep opacity within 0
// to 1, or k turns negative. Full mask at opacity 0.5 takes a channel from 201 to 100, cut and not
// rounded; alpha stays as it was.
void Darken(QImage& image, const QRect& area, const QImage& mask, float opacity, bool invert, const QImage* clip)
{
    for (int y = 0; y < area.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y)) + area.left();
        const uchar* m = mask.constScanLine(y);
        const uchar* c = clip ? clip->constScanLine(y) : nullptr;
        for (int x = 0; x < area.width(); ++x) {
            float a = static_cast<float>(invert ? 255 - m[x] : m[x]) / 255.0f;
            if (c)
                a *= static_cast<float>(c[x]) / 255.0f;
            const float k = 1.0f - a * opacity;
            if (k >= 1.0f)
                continue;
            const QRgb p = line[x];
            line[x] =
                qRgba(static_cast<int>(static_cast<float>(qRed(p)) * k), static_cast<int>(static_cast<float>(qGreen(p)) * k),
                      static_cast<int>(static_cast<float>(qBlue(p)) * k), qAlpha(p));
        }
    }
}

} // namespace

void DropShadow(QImage& image, const QPainterPath& path, float scale, QPointF offset, float blur, float opacity)
{
    const QPainterPath moved = path.translated(offset);
    const QRect area = Reach(moved, scale, blur * scale, image.size());
    if (area.isEmpty())
        return;
    QImage mask = LocalMask(moved, area, scale);
    BlurAlpha(mask, blur * scale);
    Darken(image, area, mask, opacity, false, nullptr);
}

void InnerShadow(QImage& image, const QPainterPath& path, float scale, QPointF offset, float blur, float opacity)
{
    // No blur margin is needed, as the clip discards everything outside the shape.
    const QRect area = Reach(path, scale, 0, image.size());
    if (area.isEmpty())
        return;
    const QImage clip = LocalMask(path, area, scale);
    // Outside the shape counts as solid, so the shadow falls in from the rim.
    QImage mask = LocalMask(path.translated(offset), area, scale);
    // The copy moved by the offset leaves a strip of the shape uncovered, which inverting turns
    // dark: an offset of (0, 3) at scale 2 shades about 6 pixels under the top edge, softened by
    // this blur.
    BlurAlpha(mask, blur * scale);
    Darken(image, area, mask, opacity, true, &clip);
}

} // namespace artgen
