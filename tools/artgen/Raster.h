#pragma once
// Pixel-level helpers of the main window's painters: blurs and soft shadows
// on QImage buffers.
#include <QImage>
#include <QPainterPath>

namespace artgen {

// In-place blur of an 8-bit alpha image (three box passes, about Gaussian).
void BlurAlpha(QImage& alpha, float radius);

// An alpha mask (Format_Alpha8) of the path, drawn in logical coordinates at
// the given scale over a picture of the given device size.
QImage PathMask(const QPainterPath& path, QSize deviceSize, float scale);

// Darkens the picture under a blurred, offset copy of the path.
void DropShadow(QImage& image, const QPainterPath& path, float scale, QPointF offset, float blur, float opacity);
// Darkens the picture inside the path near its edges, as a recess does.
void InnerShadow(QImage& image, const QPainterPath& path, float scale, QPointF offset, float blur, float opacity);

} // namespace artgen
