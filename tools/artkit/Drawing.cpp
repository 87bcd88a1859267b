/*
 * Draws gilded ornaments with a QPainter: gems, panels, rules, lettering and the plain shapes they
 * are built from. The larger pieces are layered from back to front, starting with a soft shadow,
 * then gold, then the coloured surface and its highlights. Highlights sit at the top left and
 * shadows are meant to fall away from them, so new pieces should keep that light. Apart from the
 * shadow step, the drawing functions leave their pen and brush on the painter, so a caller must
 * set its own afterwards.
 */
#include "tools/artkit/Drawing.h"

#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/artkit/Ramp.h"

namespace artkit {
namespace {
constexpr double kPi = std::numbers::pi;
} // namespace

const QColor kGemColours[7] = {{40, 214, 226}, {44, 92, 238}, {250, 206, 30}, {150, 156, 168},
                               {34, 186, 72},  {228, 30, 42}, {168, 64, 228}};

// Blends all four channels, alpha included, and rounds to nearest: 10 and 20 at t = 0.25 give
// 12.5, hence 13. A t outside 0 to 1 yields the nearer end colour.
QColor Mix(const QColor& a, const QColor& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const auto m = [t](int u, int v) {
        return static_cast<int>(std::lround(static_cast<float>(u) + static_cast<float>(v - u) * t));
    };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QColor Ramp(const std::vector<Stop>& stops, float t)
{
    return RampAt(stops, t, [](const QColor& a, const QColor& b, float u) { return Mix(a, b, u); });
}

// The bright band a third of the way along, with dark ends, makes a flat fill look like rounded
// metal. The last stop is darker than the first, so the side at "to" appears turned from the
// light.
QLinearGradient GoldAcross(QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.00, QColor(92, 55, 10));
    g.setColorAt(0.15, QColor(196, 146, 48));
    g.setColorAt(0.33, QColor(255, 238, 165));
    g.setColorAt(0.50, QColor(236, 192, 84));
    g.setColorAt(0.72, QColor(172, 112, 26));
    g.setColorAt(0.90, QColor(118, 70, 12));
    g.setColorAt(1.00, QColor(66, 38, 6));
    return g;
}

void Shadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur, int alpha)
{
    // A soft shadow from a few widening strokes; cheap and deterministic.
    p.save();
    p.translate(offset);
    p.setBrush(Qt::NoBrush);
    // Wide strokes come first and narrower ones pile up on them, so the shade deepens towards the
    // outline. With blur 2 the widths are 4, 3, 2 and 1; half of each lies outside, so the shadow
    // reaches exactly blur beyond the shape. The division is whole-number, so an alpha below 5
    // leaves no soft edge.
    for (int i = 4; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, alpha / 5), blur * i / 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
    }
    p.fillPath(shape, QColor(0, 0, 0, alpha));
    p.restore();
}

void Sparkle(QPainter& p, QPointF at, double size)
{
    QRadialGradient glow(at, size * 0.7);
    glow.setColorAt(0, QColor(255, 255, 240, 220));
    glow.setColorAt(0.3, QColor(255, 250, 210, 110));
    glow.setColorAt(1, QColor(255, 240, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, size * 0.7, size * 0.7);
    p.setBrush(QColor(255, 255, 245, 235));
    const double w = size * 0.08;
    // Two thin crossed diamonds make a four-pointed star whose tips reach past the glow, which
    // ends at 0.7 of the size.
    p.drawPolygon(QPolygonF{at + QPointF(0, -size), at + QPointF(w, 0), at + QPointF(0, size), at + QPointF(-w, 0)});
    p.drawPolygon(QPolygonF{at + QPointF(-size, 0), at + QPointF(0, w), at + QPointF(size, 0), at + QPointF(0, -w)});
}

// The gem takes more room than its radius: the bezel adds 3 units, and its shadow reaches about 7
// below the stone.
void Gem(QPainter& p, QPointF c, double radius, QColor colour, bool glint)
{
    QPainterPath bezel;
    bezel.addEllipse(c, radius + 3, radius + 3);
    Shadow(p, bezel, {1.2, 2}, 2, 120);
    p.fillPath(bezel, GoldAcross(c - QPointF(radius, radius), c + QPointF(radius, radius)));
    p.setPen(QPen(QColor(70, 40, 6), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius + 3, radius + 3);

    // The gradient's centre is moved up and left, so the stone is brightest there and darkens
    // towards the lower right.
    QRadialGradient body(c - QPointF(radius * 0.3, radius * 0.35), radius * 1.3);
    body.setColorAt(0, colour.lighter(160));
    body.setColorAt(0.55, colour);
    body.setColorAt(1, colour.darker(260));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, radius, radius);

    // The facets start straight up and go clockwise in steps of 45 degrees, as y grows downwards.
    // Facet 0 has its middle at -67.5 degrees, so facing is cos(67.5) = 0.38 and its star is
    // lighter(142); the facet at 22.5 degrees gets -0.92 and darker(185).
    constexpr int n = 8;
    const double table = radius * 0.5;
    for (int i = 0; i < n; ++i) {
        const double a0 = -kPi / 2 + 2 * kPi * i / n, a1 = a0 + 2 * kPi / n, am = (a0 + a1) / 2;
        const QPointF t0 = c + QPointF(std::cos(a0), std::sin(a0)) * table;
        const QPointF t1 = c + QPointF(std::cos(a1), std::sin(a1)) * table;
        const QPointF rim = c + QPointF(std::cos(am), std::sin(am)) * radius;
        const QPointF r0 = c + QPointF(std::cos(a0), std::sin(a0)) * radius;
        // Facets facing the light (top left) are bright, the others deep.
        const double facing = std::cos(am - (-3 * kPi / 4));
        const QColor star = facing > 0 ? colour.lighter(125 + static_cast<int>(45 * facing))
                                       : colour.darker(130 + static_cast<int>(-60 * facing));
        p.setBrush(star);
        p.drawPolygon(QPolygonF{t0, t1, rim});
        QColor girdle = facing > 0 ? colour.lighter(110 + static_cast<int>(25 * facing)) : colour.darker(170);
        // Partly transparent, so the body's shading still shows through towards the rim.
        girdle.setAlpha(170);
        p.setBrush(girdle);
        p.drawPolygon(QPolygonF{t0, rim, r0});
    }
    // The flat top goes on after the facets and shares their inner corners, so it covers the seams
    // where they meet.
    QPolygonF top;
    for (int i = 0; i < n; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / n;
        top << c + QPointF(std::cos(a), std::sin(a)) * table;
    }
    QLinearGradient tableFill(c - QPointF(table, table), c + QPointF(table, table));
    tableFill.setColorAt(0, colour.lighter(170));
    tableFill.setColorAt(1, colour.darker(115));
    p.setBrush(tableFill);
    p.drawPolygon(top);
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(top);
    if (glint)
        Sparkle(p, c + QPointF(-radius * 0.35, -radius * 0.4), radius * 0.55);
}

// The gradient runs in absolute y, so top and bottom must be the edges of the shape to be filled.
QLinearGradient Lacquer(double top, double bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, QColor(16, 3, 2));
    g.setColorAt(0.5, QColor(44, 9, 6));
    g.setColorAt(1, QColor(20, 4, 3));
    return g;
}

void GoldPanel(QPainter& p, const QRectF& r, double radius, double rim)
{
    QPainterPath frame;
    frame.addRoundedRect(r, radius, radius);
    Shadow(p, frame, {3, 4}, 4, 140);
    p.fillPath(frame, GoldAcross(r.topLeft(), r.bottomLeft()));
    // The well is painted over the full gold shape, and what stays visible is a frame of width
    // rim. Taking rim off the corner radius keeps both curves concentric: radius 10 and rim 4 give
    // 6. A rim wider than the radius gives square inner corners.
    const QRectF inner = r.adjusted(rim, rim, -rim, -rim);
    QPainterPath well;
    well.addRoundedRect(inner, std::max(0.0, radius - rim), std::max(0.0, radius - rim));
    p.fillPath(well, Lacquer(inner.top(), inner.bottom()));
    // Shade under the top edge makes the well look sunken. Past 7 units the gradient stays at its
    // last, clear stop, so the rest is unchanged.
    QLinearGradient shade(0, inner.top(), 0, inner.top() + 7);
    shade.setColorAt(0, QColor(0, 0, 0, 150));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillPath(well, shade);
}

// The outer fifths fade: from 100 to 200 the line reaches full alpha at 120 and starts to fade at
// 180. The end stops keep the same gold with zero alpha, so only the opacity changes.
void FadingRule(QPainter& p, double left, double right, double y, int alpha)
{
    QLinearGradient rule(left, 0, right, 0);
    rule.setColorAt(0, QColor(214, 170, 80, 0));
    rule.setColorAt(0.2, QColor(214, 170, 80, alpha));
    rule.setColorAt(0.8, QColor(214, 170, 80, alpha));
    rule.setColorAt(1, QColor(214, 170, 80, 0));
    p.fillRect(QRectF(left, y - 0.5, right - left, 1), rule);
}

void GoldLettering(QPainter& p, const QPainterPath& text, QPointF shadowOffset, double blur, double outline)
{
    // The colour bands are stretched over this text's own box, so strings of different height get
    // bands of different size.
    const QRectF box = text.boundingRect();
    Shadow(p, text, shadowOffset, blur, 150);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0.00, QColor(255, 246, 190));
    fill.setColorAt(0.35, QColor(246, 204, 96));
    fill.setColorAt(0.55, QColor(190, 126, 30));
    fill.setColorAt(0.75, QColor(236, 184, 70));
    fill.setColorAt(1.00, QColor(130, 78, 14));
    // The pen is centred on the letter edge, so half the outline eats into the gold and half
    // widens the letter.
    p.setPen(QPen(QColor(70, 36, 4), outline));
    p.setBrush(fill);
    p.drawPath(text);
}

// The ends are cut square at the given half thicknesses; a thinHalf of 0 brings the line to a
// point.
QPainterPath TaperedLine(double y, double from, double to, double thickHalf, double thinHalf)
{
    QPainterPath line;
    line.moveTo(from, y - thickHalf);
    line.lineTo(to, y - thinHalf);
    line.lineTo(to, y + thinHalf);
    line.lineTo(from, y + thickHalf);
    line.closeSubpath();
    return line;
}

QPainterPath Lozenge(QPointF centre, double halfWidth, double halfHeight)
{
    QPainterPath shape;
    // The first corner is repeated because addPolygon leaves the outline open, and a stroke would
    // then miss one side.
    shape.addPolygon(QPolygonF{centre - QPointF(halfWidth, 0), centre - QPointF(0, halfHeight), centre + QPointF(halfWidth, 0),
                               centre + QPointF(0, halfHeight), centre - QPointF(halfWidth, 0)});
    return shape;
}

// Turns the line into an area that can take a gradient fill or a shadow. Round caps add half the
// width at open ends: a line from 0 to 10 with width 4 covers -2 to 12.
QPainterPath Stroke(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

} // namespace artkit
