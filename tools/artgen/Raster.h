#pragma once
// Pixel-level helpers shared by the painters: deterministic noise, blurs and
// soft shadows on QImage buffers.
#include <QColor>
#include <QImage>
#include <QPainterPath>

namespace artgen {

// Smooth value noise in [0,1], fixed by the seed.
float Noise(float x, float y, unsigned seed);
// Fractal sum of octaves, in [0,1].
float Fbm(float x, float y, unsigned seed, int octaves);

float Smoothstep(float edge0, float edge1, float x);
QColor Mix(const QColor& a, const QColor& b, float t);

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
