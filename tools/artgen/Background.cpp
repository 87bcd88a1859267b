/*
 * Paints the backdrop from back to front into one image, each step drawing over what the earlier
 * ones left. Positions and sizes are in logical pixels, and the scale turns them into device
 * pixels. Steps alternate between vector drawing through a ScaledPainter and raster work on the
 * image itself, such as shadows, masks and scan line loops. Painters are therefore opened late or
 * kept in short blocks, so that each has ended before the next raster step or painter starts. A
 * drop shadow goes down before the shape that casts it, an inner shadow after the fill it darkens.
 */
#include "tools/artgen/Background.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/artgen/Layout.h"
#include "tools/artgen/Raster.h"
#include "tools/artkit/Drawing.h"
#include "tools/artkit/Noise.h"
#include "tools/artkit/Wood.h"

namespace artgen {
namespace {

using artkit::AddStops;
using artkit::Ramp;
using artkit::Sparkle;
using artkit::Stop;

// Vertical extent of the gold bars and of the square's frame.
constexpr float kUpperBarTop = 117, kBarHeight = 9;
constexpr float kLowerBarTop = 456;
constexpr float kFrameWidth = 9;
// Half axes: each oval is 160 wide and 276 high.
constexpr float kOvalRx = 80, kOvalRy = 138;
constexpr float kWellRadius = 17.2f, kRingOuter = 20.6f;

QPointF TileCentre(layout::Point p) { return {p.X + layout::kTile / 2.0, p.Y + layout::kTile / 2.0}; }

// Relies on the order of the array: 0 is the top cell, 3 and 5 are the ends of the middle row, 8
// is the bottom cell. The tiles give top left corners, so 16, half of a 32 pixel cell, moves the
// midpoint to the centre.
QPointF OvalCentre(const std::array<layout::Point, 9>& tiles)
{
    // Centred on the diamond: between the outer cells of the middle row and
    // between the top and bottom cells.
    return {(tiles[3].X + tiles[5].X) / 2.0 + 16, (tiles[0].Y + tiles[8].Y) / 2.0 + 16};
}

// Mahogany with a lacquer sheen, darker between and below the bars so the
// window's white texts read well. Light falls from above the title; the
// edges fade out.
void PaintWood(QImage& image, int scale)
{
    // The call must stay qualified, since a bare PaintWood would name this function. The bands
    // start at the lower edge of each bar, at 117 + 9 = 126 and 456 + 9 = 465, so the wood behind
    // the title keeps its full brightness.
    artkit::PaintWood(
        image, scale,
        {.Seed = 10,
         .Tone = 0.55f,
         .Figure = 0.1f,
         .Ramp = {{0.00f, {34, 5, 4}},
                  {0.30f, {84, 14, 10}},
                  {0.52f, {128, 27, 17}},
                  {0.72f, {166, 48, 28}},
                  {0.90f, {196, 78, 44}},
                  {1.00f, {214, 104, 60}}},
         .LightCentre = {350, 250},
         .LightRadii = {390, 300},
         .Falloff = 0.38f,
         .SheenCentre = {350, 40},
         .SheenRadii = {330, 120},
         .Sheen = 0.1f,
         .Bands = {{kUpperBarTop + kBarHeight, kLowerBarTop, 0.80f}, {kLowerBarTop + kBarHeight, layout::kHeight, 0.52f}}});
}

// Tapering gold lines ending in a small lozenge, either side of the title.
void PaintFlourishes(QImage& image, int scale, const QRectF& title)
{
    const float s = static_cast<float>(scale);
    const double y = title.center().y() + 4;
    QPainterPath shapes;
    for (int side = -1; side <= 1; side += 2) {
        const double inner = side < 0 ? title.left() - 14 : title.right() + 14;
        const double outer = side < 0 ? 16 : layout::kWidth - 16;
        // The lozenge sits 12 % of the way out. With the title's left edge at 100, inner is 86,
        // outer 16 and tip 86 - 70 * 0.12 = 77.6.
        const double tip = inner + (outer - inner) * 0.12;
        shapes.addPath(artkit::TaperedLine(y, tip, outer, 1.7, 0.3));
        shapes.addPath(artkit::Lozenge({tip, y}, std::abs(tip - inner), 6));
        // The small dot lies beyond the lozenge on the outer side, as far from the tip as inner
        // is, plus 6. In the example above that is 77.6 - 8.4 - 6 = 63.2.
        shapes.addEllipse(QPointF(tip + (tip - inner) + 6 * (outer > inner ? 1 : -1), y), 2.2, 2.2);
        shapes.addEllipse(QPointF(outer, y), 1.6, 1.6);
    }
    // Line, lozenge and dots overlap within one path. The default odd-even rule would leave holes
    // where two of them cover each other.
    shapes.setFillRule(Qt::WindingFill);
    DropShadow(image, shapes, s, {1.5, 2.5}, 2.5f, 0.7f);
    artkit::ScaledPainter p(&image, s);
    QLinearGradient g(0, y - 5, 0, y + 5);
    AddStops(g, {{0.0f, {255, 244, 180}}, {0.45f, {236, 190, 80}}, {1.0f, {130, 80, 14}}});
    p.setPen(QPen(QColor(70, 40, 6, 200), 0.5));
    p.setBrush(g);
    p.drawPath(shapes);
}

// Gold lettering: dark bronze outline, soft shadow and a bevel lit from the
// upper left with a specular sheen.
void PaintTitle(QImage& image, int scale)
{
    const float s = static_cast<float>(scale);
    QFont font("Liberation Serif");
    font.setBold(true);
    font.setPixelSize(100);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    QPainterPath text;
    text.addText(0, 0, font, "Chromalia");
    const QRectF box = text.boundingRect();
    // The path was laid out from the origin, so its real bounds are known only now. Centring the
    // bounds at (350, 63), rather than the text's baseline, keeps the title in place whatever the
    // font's metrics are.
    text.translate(350 - box.center().x(), 63 - box.center().y());
    const QRectF bounds = text.boundingRect();

    QPainterPathStroker stroker;
    // The stroke straddles the letter edges, so the outline reaches 3.5 beyond them. Uniting it
    // with the text also fills the letters, which leaves no wood showing under the soft edges of
    // the gold face.
    stroker.setWidth(7);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline = stroker.createStroke(text).united(text);

    DropShadow(image, outline, s, {3, 5}, 5, 0.8f);

    {
        artkit::ScaledPainter p(&image, s);
        QLinearGradient g(bounds.topLeft(), bounds.bottomLeft());
        AddStops(g, {{0.0f, {150, 102, 30}}, {0.5f, {96, 58, 12}}, {1.0f, {52, 28, 4}}});
        p.fillPath(outline, g);
        QPainterPathStroker thin;
        thin.setWidth(1.2);
        p.fillPath(thin.createStroke(outline), QColor(214, 168, 70, 150));
    }

    // The flourishes take their place from the letters' bounds without the outline. They open a
    // painter of their own, so the block above has to be closed first.
    PaintFlourishes(image, scale, bounds);

    // The sharp mask says where gold goes, and its blurred copy serves as a height map. The blur
    // turns each hard edge into a slope, which becomes the bevel; its radius grows with the scale
    // so the bevel keeps its logical width.
    const QImage mask = PathMask(text, image.size(), s);
    QImage height = mask;
    BlurAlpha(height, 2.4f * s);
    const std::vector<Stop> gold{{0.00f, {255, 248, 200}}, {0.30f, {250, 212, 96}}, {0.50f, {206, 146, 34}},
                                 {0.56f, {255, 226, 128}}, {0.80f, {222, 166, 52}}, {1.00f, {150, 96, 18}}};
    const float lx = -0.45f, ly = -0.70f, lz = 0.55f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    // Half vector between the light and a viewer straight above the picture: the unit light vector
    // plus (0, 0, 1). The highlight is strongest where the surface normal points along it.
    const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    // The outermost rows and columns are left out because the slope needs a neighbour on both
    // sides.
    for (int y = 1; y < image.height() - 1; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* m = mask.constScanLine(y);
        const uchar* hUp = height.constScanLine(y - 1);
        const uchar* hMid = height.constScanLine(y);
        const uchar* hDown = height.constScanLine(y + 1);
        // Height within the letters, 0 at their top and 1 at their bottom, measured at the pixel's
        // centre in logical units. The gold stops jump from dark at 0.50 to bright at 0.56, which
        // gives the metal a horizon line.
        const float t =
            ((static_cast<float>(y) + 0.5f) / s - static_cast<float>(bounds.top())) / static_cast<float>(bounds.height());
        const QColor base = Ramp(gold, t);
        for (int x = 1; x < image.width() - 1; ++x) {
            if (m[x] == 0)
                continue;
            // The factor s evens out the scales. A slope that differs by 40 between neighbours at
            // scale 1 differs by about 20 at scale 2, and 40 * 3.2 / 255 equals 20 * 6.4 / 255,
            // both 0.50.
            const float steep = 3.2f / (255.0f / s);
            // The normal leans towards falling height, hence the minus signs. On the left flank of
            // a letter the height rises to the right, nx is negative like lx, and the flank is
            // lit.
            const float nx = -static_cast<float>(hMid[x + 1] - hMid[x - 1]) * steep;
            const float ny = -static_cast<float>(hDown[x] - hUp[x]) * steep;
            const float nl = std::sqrt(nx * nx + ny * ny + 1);
            const float diffuse = std::max(0.0f, (nx * lx + ny * ly + lz) / (nl * ll));
            const float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + hz) / (nl * hl)), 28.0f);
            // Flat gold has the normal (0, 0, 1), so diffuse is 0.55 / 0.9975, about 0.55, and k
            // about 0.86. Slopes facing away from the light fall to 0.42 and never to black.
            const float k = 0.42f + 0.80f * diffuse;
            const auto ch = [&](int c, float white) {
                return static_cast<int>(std::clamp(static_cast<float>(c) * k + specular * white, 0.0f, 255.0f));
            };
            const QRgb lit = qRgb(ch(base.red(), 250), ch(base.green(), 240), ch(base.blue(), 200));
            // Coverage blends the lit gold over the bronze already in the image, which keeps the
            // letter edges smooth.
            const float a = static_cast<float>(m[x]) / 255.0f;
            const QRgb under = line[x];
            line[x] = qRgb(static_cast<int>(static_cast<float>(qRed(lit)) * a + static_cast<float>(qRed(under)) * (1 - a)),
                           static_cast<int>(static_cast<float>(qGreen(lit)) * a + static_cast<float>(qGreen(under)) * (1 - a)),
                           static_cast<int>(static_cast<float>(qBlue(lit)) * a + static_cast<float>(qBlue(under)) * (1 - a)));
        }
    }
    artkit::ScaledPainter p(&image, s);
    Sparkle(p, bounds.topLeft() + QPointF(30, 12), 9);
    Sparkle(p, bounds.topRight() + QPointF(-62, 30), 6);
}

// Expects a painter in logical units. The dark hairlines lie inside the bar's 9 pixels, so its
// height stays as the constants say.
void PaintBar(QPainter& p, float top)
{
    p.fillRect(QRectF(0, top, layout::kWidth, kBarHeight), artkit::GoldAcross({0, top}, {0, top + kBarHeight}));
    p.fillRect(QRectF(0, top, layout::kWidth, 0.6), QColor(60, 34, 6, 160));
    p.fillRect(QRectF(0, top + kBarHeight - 0.6, layout::kWidth, 0.6), QColor(40, 22, 4, 200));
}

void PaintOval(QImage& image, int scale, QPointF centre)
{
    const float s = static_cast<float>(scale);
    QPainterPath oval;
    oval.addEllipse(centre, kOvalRx, kOvalRy);
    // The shadow goes down first, and the opaque fill then hides the part of it under the oval.
    DropShadow(image, oval, s, {2, 4}, 5, 0.7f);
    {
        artkit::ScaledPainter p(&image, s);
        // The light spot sits 70 above the centre. The bottom of the oval is about 208 away from
        // it, beyond the radius of 190, so it takes the darkest stop.
        QRadialGradient g(centre + QPointF(-10, -70), 190);
        AddStops(g, {{0.0f, {54, 20, 18}}, {0.55f, {28, 9, 8}}, {1.0f, {10, 3, 3}}});
        p.fillPath(oval, g);
    }
    // A faint nap, as on velvet.
    const QImage inside = PathMask(oval, image.size(), s);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* m = inside.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (m[x] == 0)
                continue;
            // Noise is sampled in logical coordinates, so the grain has the same size at each
            // scale. The mask fades its share of k out at the rim, where k approaches 0.90.
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            const float k =
                0.90f + 0.20f * static_cast<float>(artkit::Fbm(u * 0.6f, v * 0.6f, 2, 21)) * static_cast<float>(m[x]) / 255.0f;
            const QRgb c = line[x];
            line[x] = qRgb(std::min(255, static_cast<int>(static_cast<float>(qRed(c)) * k)),
                           std::min(255, static_cast<int>(static_cast<float>(qGreen(c)) * k)),
                           std::min(255, static_cast<int>(static_cast<float>(qBlue(c)) * k)));
        }
    }
    // The rim is drawn after this so that it covers the outer edge of the shadow.
    InnerShadow(image, oval, s, {0, 5}, 6, 0.8f);
    artkit::ScaledPainter p(&image, s);
    QLinearGradient rim(centre + QPointF(-kOvalRx, -kOvalRy), centre + QPointF(kOvalRx, kOvalRy));
    AddStops(rim, {{0.0f, {255, 236, 160}}, {0.35f, {226, 176, 66}}, {0.65f, {150, 96, 20}}, {1.0f, {96, 58, 10}}});
    p.setPen(QPen(rim, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, kOvalRx, kOvalRy);
    // The rim is 3.2 wide and centred on the oval's edge. The dark lines at plus and minus 1.6
    // therefore run exactly along its two borders.
    p.setPen(QPen(QColor(50, 28, 4, 200), 0.7));
    p.drawEllipse(centre, kOvalRx + 1.6, kOvalRy + 1.6);
    p.drawEllipse(centre, kOvalRx - 1.6, kOvalRy - 1.6);
    QLinearGradient inlay(centre + QPointF(0, -kOvalRy), centre + QPointF(0, kOvalRy));
    AddStops(inlay, {{0.0f, QColor(240, 200, 110, 150)}, {1.0f, QColor(150, 100, 30, 90)}});
    p.setPen(QPen(inlay, 0.6));
    p.drawEllipse(centre, kOvalRx - 5, kOvalRy - 5);
}

void PaintSockets(QImage& image, int scale)
{
    const float s = static_cast<float>(scale);
    // Both groups of sockets are gathered first, so that the shadows can be laid in one pass.
    std::vector<QPointF> centres;
    for (auto p : layout::kTargetTiles)
        centres.push_back(TileCentre(p));
    for (auto p : layout::kFieldTiles)
        centres.push_back(TileCentre(p));

    QPainterPath rings, wells;
    for (QPointF c : centres) {
        rings.addEllipse(c, kRingOuter, kRingOuter);
        wells.addEllipse(c, kWellRadius, kWellRadius);
    }
    // Casting all shadows before the first ring is painted keeps a ring from being darkened by the
    // shadow of its neighbour.
    DropShadow(image, rings, s, {1.2, 2.0}, 2.2f, 0.75f);
    {
        artkit::ScaledPainter p(&image, s);
        for (QPointF c : centres) {
            // Two concentric circles under the default odd-even rule leave only the band between
            // them, 20.6 - 17.2 = 3.4 wide.
            QPainterPath ring;
            ring.addEllipse(c, kRingOuter, kRingOuter);
            ring.addEllipse(c, kWellRadius, kWellRadius);
            QLinearGradient g(c + QPointF(-15, -17), c + QPointF(15, 17));
            AddStops(g, {{0.0f, {255, 242, 176}}, {0.30f, {236, 190, 80}}, {0.62f, {160, 104, 24}}, {1.0f, {86, 52, 8}}});
            p.fillPath(ring, g);
            // A sheen on the upper left rounds the ring.
            QPen sheen(QColor(255, 250, 220, 150), 0.9);
            sheen.setCapStyle(Qt::RoundCap);
            p.setPen(sheen);
            // The arc runs just outside the middle of the band, at 18.9 + 0.3 = 19.2. Qt counts in
            // sixteenths of a degree, anticlockwise from three o'clock, so it covers 100 to 170
            // degrees.
            const double r = (kRingOuter + kWellRadius) / 2 + 0.3;
            p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 100 * 16, 70 * 16);
            p.setPen(QPen(QColor(48, 26, 4, 220), 0.7));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, kRingOuter, kRingOuter);

            // The lighter spot is moved to the lower right, which leaves the upper left wall in
            // the dark as in a hollow lit from there.
            QRadialGradient well(c + QPointF(2, 4), kWellRadius + 2);
            AddStops(well, {{0.0f, {44, 26, 24}}, {0.65f, {24, 12, 11}}, {1.0f, {8, 4, 4}}});
            p.setPen(Qt::NoPen);
            p.setBrush(well);
            p.drawEllipse(c, kWellRadius, kWellRadius);
        }
    }
    InnerShadow(image, wells, s, {0.8, 2.2}, 2.5f, 0.85f);
    // The well edges are drawn again after the inner shadow, so that they stay crisp on top of it.
    artkit::ScaledPainter p(&image, s);
    p.setPen(QPen(QColor(56, 32, 6, 230), 0.8));
    p.setBrush(Qt::NoBrush);
    for (QPointF c : centres)
        p.drawEllipse(c, kWellRadius, kWellRadius);
}

// The raised gold moulding around the black square.
void PaintFrame(QImage& image, int scale)
{
    const float s = static_cast<float>(scale);
    // The bottom right corner is the last pixel inside the square, hence the + 1: from 10 to 19
    // there are 10 pixels.
    const QRectF inner(layout::kInnerTopLeft.X, layout::kInnerTopLeft.Y,
                       layout::kInnerBottomRight.X - layout::kInnerTopLeft.X + 1,
                       layout::kInnerBottomRight.Y - layout::kInnerTopLeft.Y + 1);
    const QRectF outer = inner.adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth);
    QPainterPath outerPath;
    outerPath.addRect(outer);
    DropShadow(image, outerPath, s, {3, 5}, 6, 0.8f);

    artkit::ScaledPainter p(&image, s);
    QLinearGradient g(outer.topLeft(), outer.bottomRight());
    AddStops(g, {{0.0f, {250, 222, 140}},
                 {0.25f, {218, 166, 60}},
                 {0.5f, {246, 208, 110}},
                 {0.75f, {178, 120, 32}},
                 {1.0f, {120, 74, 14}}});
    p.fillRect(outer, g);

    // Bevels: the outer half slopes outwards (lit top and left), the inner
    // half inwards (lit bottom and right).
    const auto bevel = [&](const QRectF& a, const QRectF& b, const QColor& light, const QColor& dark) {
        // Four trapezoids fill the band between the rectangles a and b and meet along the mitred
        // corners.
        const QPolygonF top{a.topLeft(), a.topRight(), b.topRight(), b.topLeft()};
        const QPolygonF left{a.topLeft(), b.topLeft(), b.bottomLeft(), a.bottomLeft()};
        const QPolygonF bottom{a.bottomLeft(), b.bottomLeft(), b.bottomRight(), a.bottomRight()};
        const QPolygonF right{a.topRight(), a.bottomRight(), b.bottomRight(), b.topRight()};
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPolygon(top);
        p.drawPolygon(left);
        p.setBrush(dark);
        p.drawPolygon(bottom);
        p.drawPolygon(right);
    };
    // Splits the 9 pixel moulding into an outer band of 4 and an inner one of 5.
    const QRectF mid = outer.adjusted(4, 4, -4, -4);
    bevel(outer, mid, QColor(255, 250, 220, 90), QColor(40, 20, 0, 90));
    // The first colour goes to the top and left, so the dark one is passed first here.
    bevel(mid, inner, QColor(40, 20, 0, 110), QColor(255, 246, 200, 70));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 244, 190, 140), 0.6));
    p.drawRect(mid);
    p.setPen(QPen(QColor(52, 28, 4, 230), 0.8));
    // Half the pen width inwards, so the line stays within the frame.
    p.drawRect(outer.adjusted(0.4, 0.4, -0.4, -0.4));

    // Gold studs at the corners.
    for (QPointF c : {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()}) {
        QRadialGradient stud(c + QPointF(-1.6, -1.8), 7);
        AddStops(stud, {{0.0f, {255, 250, 214}}, {0.35f, {240, 196, 90}}, {0.8f, {150, 96, 20}}, {1.0f, {80, 46, 6}}});
        p.setPen(QPen(QColor(52, 28, 4, 230), 0.8));
        p.setBrush(stud);
        p.drawEllipse(c, 6.5, 6.5);
    }

    // The square itself must be exactly black, edge to edge, at any scale.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(layout::kInnerTopLeft.X * scale, layout::kInnerTopLeft.Y * scale, static_cast<int>(inner.width()) * scale,
                     static_cast<int>(inner.height()) * scale),
               QColor(0, 0, 0));
}

} // namespace

QImage PaintBackground(int scale)
{
    // The new image starts with undefined pixels, so the wood has to come first and cover all of
    // it.
    QImage image(layout::kWidth * scale, layout::kHeight * scale, QImage::Format_RGB32);
    PaintWood(image, scale);
    PaintTitle(image, scale);

    const float s = static_cast<float>(scale);
    QPainterPath bars;
    // The shadow's bars reach 20 beyond both sides, so their blurred ends stay out of the picture.
    bars.addRect(QRectF(-20, kUpperBarTop, layout::kWidth + 40, kBarHeight));
    bars.addRect(QRectF(-20, kLowerBarTop, layout::kWidth + 40, kBarHeight));
    DropShadow(image, bars, s, {0, 4}, 5, 0.75f);
    {
        artkit::ScaledPainter p(&image, s);
        PaintBar(p, kUpperBarTop);
        PaintBar(p, kLowerBarTop);
    }
    // Both ovals come before the sockets, which lie on top of them and are painted for both groups
    // at once.
    PaintOval(image, scale, OvalCentre(layout::kTargetTiles));
    PaintOval(image, scale, OvalCentre(layout::kFieldTiles));
    PaintSockets(image, scale);
    PaintFrame(image, scale);
    return image;
}

} // namespace artgen
