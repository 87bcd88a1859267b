#pragma once
// Colour ramps, gold, shadows, sparkles, gems and lettering, as the window art
// paints them.
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace artkit {

// An antialiased painter that draws in logical pixels on a picture of
// `scale` device pixels to each.
class ScaledPainter : public QPainter {
public:
    ScaledPainter(QPaintDevice* device, double scale) : QPainter(device)
    {
        setRenderHint(QPainter::Antialiasing);
        this->scale(scale, scale);
    }
};

// The seven gem colours, in colour-code order.
extern const QColor kGemColours[7];

struct Stop {
    float At;
    QColor Colour;
};

// Straight blend of colour and alpha, rounded; t is clamped to 0..1.
QColor Mix(const QColor& a, const QColor& b, float t);
// The colour at t along stops sorted by position.
QColor Ramp(const std::vector<Stop>& stops, float t);
template <typename Gradient> void AddStops(Gradient& g, const std::vector<Stop>& stops)
{
    for (const Stop& s : stops)
        g.setColorAt(s.At, s.Colour);
}

// Polished gold running from `from` to `to`.
QLinearGradient GoldAcross(QPointF from, QPointF to);
// A soft drop shadow of the shape, offset and blurred by a few widening strokes.
void Shadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur, int alpha);
// A four-pointed glint with a glow, size being its half-length.
void Sparkle(QPainter& p, QPointF at, double size);
// A round brilliant in a gold bezel: eight-sided table, facets alternating
// light and dark around it, a glint at the top left unless left out.
void Gem(QPainter& p, QPointF c, double radius, QColor colour, bool glint = true);
// Dark lacquer from top to bottom, deepest at both ends.
QLinearGradient Lacquer(double top, double bottom);
// A framed panel: gold rim `rim` wide, dark lacquer well, a shadow under the
// top edge.
void GoldPanel(QPainter& p, const QRectF& r, double radius, double rim);
// A thin gold rule at height y, fading out towards both ends.
void FadingRule(QPainter& p, double left, double right, double y, int alpha);
// Gold letters (or any shape) with a dark outline over a soft shadow.
void GoldLettering(QPainter& p, const QPainterPath& text, QPointF shadowOffset, double blur, double outline);

// A horizontal line at height y tapering from `thickHalf` at x `from` to
// `thinHalf` at x `to`; and a lozenge, as the gold rules end in.
QPainterPath TaperedLine(double y, double from, double to, double thickHalf, double thinHalf);
QPainterPath Lozenge(QPointF centre, double halfWidth, double halfHeight);
// The outline of a line drawn along the path with round caps.
QPainterPath Stroke(const QPainterPath& path, double width);

} // namespace artkit
