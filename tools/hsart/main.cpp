// Draws the highscore window's background (501 x 399, 256 colours) and its
// double-size twin for high-density screens:
//   hsart <output folder>  ->  Highscore.bmp, Highscore@2x.bmp, preview.png
// Mahogany, a gold title and frame, a trophy set with the game's seven gems,
// and a dark lacquered table behind the five rows the window writes on.
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "tools/artkit/Drawing.h"
#include "tools/artkit/Generator.h"
#include "tools/artkit/Images.h"
#include "tools/artkit/Wood.h"

namespace {

constexpr int kWidth = 501, kHeight = 399;
// Where the window puts its texts; the artwork leaves them dark and calm.
constexpr QRectF kTable(262, 68, 236, 136);
constexpr int kFirstRowTop = 80, kRowPitch = 24, kRowHeight = 16;
constexpr QRectF kOkButton(360, 360, 49, 22);

using artkit::Gem;
using artkit::GoldAcross;
using artkit::kGemColours;
using artkit::Shadow;
using artkit::Sparkle;
using artkit::Stroke;

// ---- gold -----------------------------------------------------------------

void GoldBar(QPainter& p, double top, double height)
{
    QPainterPath bar;
    bar.addRect(0, top, kWidth, height);
    Shadow(p, bar, {0, 2}, 3, 90);
    p.fillPath(bar, GoldAcross({0, top}, {0, top + height}));
}

// ---- title ----------------------------------------------------------------

void Title(QPainter& p)
{
    QFont f("Liberation Serif");
    f.setPixelSize(50);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QPainterPath text;
    text.addText(0, 0, f, "Highscore");
    const QRectF r = text.boundingRect();
    text.translate(kWidth / 2.0 - r.center().x(), 46);
    const QRectF box = text.boundingRect();

    artkit::GoldLettering(p, text, {2, 3}, 3, 1.6);
    Sparkle(p, {box.left() + 26, box.top() + 6}, 9);
    Sparkle(p, {box.right() - 12, box.top() + 16}, 6);

    // Tapering lines ending in a lozenge either side of the word.
    const double y = box.center().y() + 2;
    for (int side = -1; side <= 1; side += 2) {
        const double inner = side < 0 ? box.left() - 12 : box.right() + 12;
        const double outer = side < 0 ? 14 : kWidth - 14;
        const double tip = inner + (outer - inner) * 0.16;
        QPainterPath shape = artkit::TaperedLine(y, tip, outer, 1.3, 0.2);
        shape.addPath(artkit::Lozenge({tip, y}, std::abs(tip - inner), 5));
        shape.setFillRule(Qt::WindingFill);
        Shadow(p, shape, {1, 2}, 2, 110);
        p.fillPath(shape, GoldAcross({0, y - 5}, {0, y + 5}));
    }
}

// ---- trophy ---------------------------------------------------------------

// A shape symmetric about x = cx: a straight top edge, a curved right side
// from `top` through the controls to `bottom` (x as distances from cx), a
// straight bottom edge and the mirror of the right side.
QPainterPath Mirrored(double cx, QPointF top, QPointF c1, QPointF c2, QPointF bottom)
{
    QPainterPath shape;
    shape.moveTo(cx - top.x(), top.y());
    shape.lineTo(cx + top.x(), top.y());
    shape.cubicTo(cx + c1.x(), c1.y(), cx + c2.x(), c2.y(), cx + bottom.x(), bottom.y());
    shape.lineTo(cx - bottom.x(), bottom.y());
    shape.cubicTo(cx - c2.x(), c2.y(), cx - c1.x(), c1.y(), cx - top.x(), top.y());
    shape.closeSubpath();
    return shape;
}

void Trophy(QPainter& p)
{
    const double cx = 128;
    const QPainterPath bowl = Mirrored(cx, {78, 86}, {80, 160}, {50, 205}, {12, 214});
    // Handles: rings of gold either side.
    QPainterPath handles;
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath h;
        h.moveTo(cx + side * 74, 104);
        h.cubicTo(cx + side * 118, 96, cx + side * 124, 158, cx + side * 56, 178);
        handles.addPath(Stroke(h, 9));
    }
    // Stem, knot and foot.
    QPainterPath stem;
    stem.setFillRule(Qt::WindingFill);
    stem.addRect(cx - 7, 212, 14, 40);
    stem.addEllipse(QPointF(cx, 232), 14, 7);
    const QPainterPath foot = Mirrored(cx, {20, 250}, {30, 262}, {52, 268}, {58, 280});

    QPainterPath all = bowl.united(handles).united(stem).united(foot);
    Shadow(p, all, {4, 6}, 5, 130);

    p.fillPath(handles, GoldAcross({cx - 120, 0}, {cx + 120, 0}));
    p.fillPath(stem, GoldAcross({cx - 14, 0}, {cx + 14, 0}));
    p.fillPath(foot, GoldAcross({cx - 58, 0}, {cx + 58, 0}));
    p.fillPath(bowl, GoldAcross({cx - 80, 0}, {cx + 80, 0}));
    // The rim: an ellipse looking into the cup.
    QLinearGradient inside(0, 80, 0, 94);
    inside.setColorAt(0, QColor(90, 52, 8));
    inside.setColorAt(1, QColor(200, 150, 60));
    p.setPen(QPen(GoldAcross({cx - 80, 0}, {cx + 80, 0}), 3));
    p.setBrush(inside);
    p.drawEllipse(QPointF(cx, 87), 78, 8);
    // Outlines keep the gold apart from the wood.
    p.setPen(QPen(QColor(60, 30, 4, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(all);
    // A vertical sheen down the bowl.
    QPainterPath sheen;
    sheen.moveTo(cx - 52, 96);
    sheen.cubicTo(cx - 54, 150, cx - 38, 184, cx - 20, 200);
    p.fillPath(Stroke(sheen, 5), QColor(255, 250, 220, 90));

    // The plinth: dark lacquer with a gold edge.
    QPainterPath plinth;
    plinth.addRoundedRect(QRectF(cx - 72, 280, 144, 28), 3, 3);
    Shadow(p, plinth, {3, 4}, 4, 120);
    QLinearGradient lacquer(0, 280, 0, 308);
    lacquer.setColorAt(0, QColor(58, 12, 8));
    lacquer.setColorAt(1, QColor(20, 4, 2));
    p.fillPath(plinth, lacquer);
    p.setPen(QPen(GoldAcross({0, 280}, {0, 308}), 2));
    p.drawPath(plinth);

    // Gems: the red heart of the cup, a ring of the others on the plinth.
    Gem(p, {cx, 146}, 22, kGemColours[5]);
    Gem(p, {cx - 46, 124}, 8, kGemColours[1]);
    Gem(p, {cx + 46, 124}, 8, kGemColours[4]);
    const int order[] = {0, 2, 6, 3};
    for (int i = 0; i < 4; ++i)
        Gem(p, {cx - 48 + 32 * i, 294}, 7, kGemColours[order[i]]);
    Sparkle(p, {cx + 58, 96}, 11);
}

// ---- the table and the button plate ----------------------------------------

void TablePanel(QPainter& p)
{
    artkit::GoldPanel(p, kTable, 8, 4);
    // Thin gold rules between the rows.
    const QRectF inner = kTable.adjusted(4, 4, -4, -4);
    for (int i = 1; i < 5; ++i)
        artkit::FadingRule(p, inner.left() + 8, inner.right() - 8, kFirstRowTop + kRowPitch * i - 4, 110);
    // Small gems at the frame's corners.
    Gem(p, kTable.topLeft() + QPointF(3, 3), 4, kGemColours[0]);
    Gem(p, kTable.topRight() + QPointF(-3, 3), 4, kGemColours[6]);
    Gem(p, kTable.bottomLeft() + QPointF(3, -3), 4, kGemColours[2]);
    Gem(p, kTable.bottomRight() + QPointF(-3, -3), 4, kGemColours[4]);
    (void)kRowHeight;
}

void ButtonPlate(QPainter& p)
{
    const QRectF plate = kOkButton.adjusted(-10, -6, 10, 6);
    QPainterPath shape;
    shape.addRoundedRect(plate, 6, 6);
    Shadow(p, shape, {2, 3}, 3, 130);
    p.fillPath(shape, GoldAcross(plate.topLeft(), plate.bottomLeft()));
    QPainterPath well;
    well.addRoundedRect(plate.adjusted(3, 3, -3, -3), 4, 4);
    QLinearGradient lacquer(0, plate.top(), 0, plate.bottom());
    lacquer.setColorAt(0, QColor(70, 14, 9));
    lacquer.setColorAt(1, QColor(24, 4, 3));
    p.fillPath(well, lacquer);
}

// Gold, silver and bronze on blue ribbons beneath the table.
void Medals(QPainter& p)
{
    struct Metal {
        QColor Light, Mid, Dark;
    };
    const Metal metals[3] = {{{255, 240, 170}, {226, 176, 60}, {110, 64, 10}},
                             {{250, 250, 252}, {182, 188, 198}, {84, 88, 100}},
                             {{246, 196, 150}, {184, 110, 56}, {88, 44, 16}}};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(312.0 + 66 * i, 292);
        const double r = 21;
        // The ribbon: two bands crossing into a V behind the medal.
        QPainterPath ribbon;
        ribbon.addPolygon(QPolygonF{{c.x() - 20, 214}, {c.x() - 6, 214}, {c.x() + 8, c.y() - 10}, {c.x() - 6, c.y() - 10}});
        ribbon.addPolygon(QPolygonF{{c.x() + 6, 214}, {c.x() + 20, 214}, {c.x() + 6, c.y() - 10}, {c.x() - 8, c.y() - 10}});
        ribbon.setFillRule(Qt::WindingFill);
        Shadow(p, ribbon, {2, 3}, 3, 110);
        QLinearGradient band(c.x() - 20, 0, c.x() + 20, 0);
        band.setColorAt(0, QColor(20, 40, 120));
        band.setColorAt(0.5, QColor(52, 96, 210));
        band.setColorAt(1, QColor(18, 34, 104));
        p.fillPath(ribbon, band);
        p.setPen(QPen(QColor(230, 190, 90, 200), 1.2));
        p.drawLine(QPointF(c.x() - 13, 214), QPointF(c.x() + 1, c.y() - 10));
        p.drawLine(QPointF(c.x() + 13, 214), QPointF(c.x() - 1, c.y() - 10));

        QPainterPath disc;
        disc.addEllipse(c, r, r);
        Shadow(p, disc, {2, 3}, 3, 140);
        QLinearGradient rim(c - QPointF(r, r), c + QPointF(r, r));
        rim.setColorAt(0, metals[i].Light);
        rim.setColorAt(0.5, metals[i].Mid);
        rim.setColorAt(1, metals[i].Dark);
        p.fillPath(disc, rim);
        QRadialGradient face(c - QPointF(r * 0.35, r * 0.4), r * 1.1);
        face.setColorAt(0, metals[i].Light);
        face.setColorAt(0.6, metals[i].Mid);
        face.setColorAt(1, metals[i].Dark);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawEllipse(c, r - 4, r - 4);

        QFont f("Liberation Serif");
        f.setPixelSize(24);
        f.setBold(true);
        QPainterPath digit;
        digit.addText(0, 0, f, QString::number(i + 1));
        const QRectF b = digit.boundingRect();
        digit.translate(c - b.center());
        p.fillPath(digit.translated(0.8, 1), metals[i].Dark);
        p.fillPath(digit.translated(-0.6, -0.6), metals[i].Light);
        p.fillPath(digit, metals[i].Mid.darker(110));
        Sparkle(p, c + QPointF(-r * 0.45, -r * 0.5), 6);
    }
}

void BottomRow(QPainter& p)
{
    // The seven colours of the game along the foot of the window.
    for (int i = 0; i < 7; ++i)
        Gem(p, {34.0 + 44 * i, 370}, 12, kGemColours[i]);
    // A flourish right of the button.
    QPainterPath line = artkit::TaperedLine(370, 434, 488, 0, 0.4);
    line.addPath(artkit::Lozenge({432, 370}, 8, 5));
    line.setFillRule(Qt::WindingFill);
    p.fillPath(line, GoldAcross({0, 365}, {0, 375}));
}

QImage Paint(int scale)
{
    QImage img(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    // Mahogany lit from above, darker towards the edges and below the lower bar.
    artkit::PaintWood(img, scale,
                      {.Seed = 20,
                       .RingFrequency = 0.09f,
                       .Tone = 0.56f,
                       .LightCentre = {250, 170},
                       .LightRadii = {300, 260},
                       .SheenCentre = {250, 30},
                       .SheenRadii = {240, 80},
                       .Sheen = 0.1f,
                       .Bands = {{338, kHeight, 0.62f}}});
    artkit::ScaledPainter p(&img, scale);
    Title(p);
    GoldBar(p, 58, 6);
    GoldBar(p, 336, 6);
    Trophy(p);
    TablePanel(p);
    Medals(p);
    ButtonPlate(p);
    BottomRow(p);
    p.end();
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    return artkit::RunGenerator(argc, argv, "hsart", [](const std::filesystem::path& dir) {
        const artkit::IndexedImage shown = artkit::WriteIndexedBmp(dir / "Highscore.bmp", Paint(1), 8);
        artkit::WriteIndexedBmp(dir / "Highscore@2x.bmp", Paint(2), 8);
        if (!artkit::ToImage(shown).save(QString::fromStdString((dir / "preview.png").string())))
            throw std::runtime_error("cannot write preview.png");
    });
}
