#pragma once
// Gold, shadows, sparkles and gems, as the window art paints them.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPointF>

namespace artkit {

// The seven gem colours, in colour-code order.
extern const QColor kGemColours[7];

// Polished gold running from `from` to `to`.
QLinearGradient GoldAcross(QPointF from, QPointF to);
// A soft drop shadow of the shape, offset and blurred by a few widening strokes.
void Shadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur, int alpha);
// A four-pointed glint with a glow, size being its half-length.
void Sparkle(QPainter& p, QPointF at, double size);
// A round brilliant in a gold bezel: eight-sided table, facets alternating
// light and dark around it, a glint at the top left unless left out.
void Gem(QPainter& p, QPointF c, double radius, QColor colour, bool glint = true);

} // namespace artkit
