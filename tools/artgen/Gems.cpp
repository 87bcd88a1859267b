/*
 * Draws the gem pictures and the program icon as vector shapes on a grid of 32 x 32 units. MakeCut
 * supplies an outline, Facets splits it into polygons with a brightness each, and DrawCut paints
 * these in the colours its callback returns. PaintGem and PaintIcon thus share the geometry and
 * differ in colouring: one hue shaded by Tone, or seven hues chosen by facet number. PaintGem then
 * hardens the soft edges pixel by pixel, while PaintIcon keeps its alpha. The order in which
 * Facets emits its polygons is part of the contract, because PaintIcon derives the hue from it.
 */
#include "tools/artgen/Gems.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVector3D>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/artkit/Drawing.h"

namespace artgen {

// The position is the gem's index. MakeCut chooses the shape by it and kClassic in PaintIcon lists
// its shades in the same order, so a reordering has to be made in all three places.
const std::array<GemKind, 7> kGems{{
    {"AQUA", QColor(40, 214, 226)},
    {"BLAU", QColor(44, 92, 238)},
    {"GELB", QColor(250, 206, 30)},
    {"GRAU", QColor(150, 156, 168)},
    {"GRUEN", QColor(34, 186, 72)},
    {"ROT", QColor(228, 30, 42)},
    {"VIOLETT", QColor(168, 64, 228)},
}};

namespace {

constexpr double kPi = std::numbers::pi;
constexpr QPointF kCentre(16, 16);

// A cut: the girdle outline and how the facets are laid out.
//  Brilliant: the outline has 2N points; the even ones, pulled towards the
//  centre, make the table, and three facets fill each step between them.
//  Step: the outline has N corners; rings of facets step down to the table.
struct Cut {
    // The first point is not repeated at the end; users of the outline wrap around.
    std::vector<QPointF> Outline;
    bool Step = false;
    QPointF Centre = kCentre;
    // Size of the table relative to the outline. Only brilliants use it; step cuts have fixed
    // levels in Facets.
    double TableScale = 0.52;
};

// With y pointing down, growing angles run clockwise on screen, and a rotation of -kPi / 2 puts
// the first point at the top.
std::vector<QPointF> Polygon(int n, double rx, double ry, double rotation, QPointF centre)
{
    std::vector<QPointF> out;
    for (int i = 0; i < n; ++i) {
        const double a = rotation + 2 * kPi * i / n;
        out.emplace_back(centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a));
    }
    return out;
}

// Adds the midpoint of every side: straight sides for brilliant-style cuts.
std::vector<QPointF> WithMidpoints(const std::vector<QPointF>& corners)
{
    std::vector<QPointF> out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Corners land on even positions and midpoints on odd ones, so in Facets the corners shape
        // the table. Six corners give twelve points.
        out.push_back(corners[i]);
        out.push_back((corners[i] + corners[(i + 1) % corners.size()]) / 2);
    }
    return out;
}

// Brilliant outlines need an even number of points, as Facets takes them in pairs. Indices above 5
// fall through to the marquise.
Cut MakeCut(int index)
{
    Cut cut;
    switch (index) {
    case 0: // aqua: round brilliant
        cut.Outline = Polygon(16, 14.6, 14.6, -kPi / 2, kCentre);
        break;
    case 1: { // blue: square princess
        std::vector<QPointF> out;
        const double h = 11.6;
        const QPointF corners[4] = {{16 - h, 16 - h}, {16 + h, 16 - h}, {16 + h, 16 + h}, {16 - h, 16 + h}};
        // Four points per side, each side starting at its corner and stopping short of the next,
        // so no corner appears twice.
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k)
                out.push_back(corners[i] + (corners[(i + 1) % 4] - corners[i]) * (k / 4.0));
        cut.Outline = out;
        cut.TableScale = 0.5;
        break;
    }
    case 2: { // yellow: trillion, a triangle with gently bowed sides
        // A triangle reaches a full radius up but only half a radius down, so its centre lies
        // below the middle of the grid. The uncut apex is at 18.2 - 16.2 = 2.0, the straight base
        // at 18.2 + 8.1 = 26.3.
        const QPointF c(16, 18.2);
        const std::vector<QPointF> v = Polygon(3, 16.2, 16.2, -kPi / 2, c);
        std::vector<QPointF> out;
        for (int i = 0; i < 3; ++i) {
            const QPointF a = v[static_cast<std::size_t>(i)], b = v[static_cast<std::size_t>((i + 1) % 3)];
            const QPointF mid = (a + b) / 2;
            const QPointF bow = (mid - c) * 0.14;
            // Blunted corners, as a trillion's are.
            out.push_back(c + (a - c) * 0.92);
            for (int k = 1; k < 4; ++k) {
                const double t = k / 4.0;
                // The factor 4t(1 - t) is 0 at the corners, 0.75 at the quarter points and 1 in
                // the middle, so the side swells outwards there by 14 % of its distance from the
                // centre.
                out.push_back(a + (b - a) * t + bow * (4 * t * (1 - t)));
            }
        }
        cut.Outline = out;
        cut.Centre = c;
        cut.TableScale = 0.46;
        break;
    }
    case 3: // grey: hexagon
        cut.Outline = WithMidpoints(Polygon(6, 15.0, 15.0, 0, kCentre));
        break;
    case 4: { // green: emerald-cut octagon, stepped
        const double w = 10.8, h = 14.2, c = 4.4;
        // Clockwise from the left end of the top edge. Facets depends on this order and on there
        // being eight corners: 0 and 1 bound the top edge, 4 and 5 the bottom one.
        cut.Outline = {{16 - w + c, 16 - h}, {16 + w - c, 16 - h}, {16 + w, 16 - h + c}, {16 + w, 16 + h - c},
                       {16 + w - c, 16 + h}, {16 - w + c, 16 + h}, {16 - w, 16 + h - c}, {16 - w, 16 - h + c}};
        cut.Step = true;
        break;
    }
    case 5: { // red: heart
        std::vector<QPointF> out;
        const int n = 24;
        for (int i = 0; i < n; ++i) {
            const double t = kPi + 2 * kPi * i / n; // start at the notch
            const double x = 16 * std::pow(std::sin(t), 3);
            // The curve has y pointing up, hence the minus below. At i = 0, x is 0 and y is -17,
            // which gives 15 + 14.96 = 29.96, the lower tip; at i = 12, y is 5 and gives 10.6, the
            // notch. Both indices are even, so both points shape the table.
            const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            out.emplace_back(16 + x * 0.88, 15.0 - y * 0.88);
        }
        cut.Outline = out;
        cut.Centre = {16, 15.2};
        cut.TableScale = 0.5;
        break;
    }
    default: { // violet: marquise, pointed at top and bottom
        std::vector<QPointF> out;
        const int n = 20;
        for (int i = 0; i < n; ++i) {
            const double t = 2 * kPi * i / n - kPi / 2;
            const double y = std::sin(t);
            const double x = std::cos(t);
            // Narrow towards the points.
            out.emplace_back(16 + 9.8 * x * std::sqrt(std::abs(x)), 16 + 15.0 * y);
        }
        cut.Outline = out;
        cut.TableScale = 0.5;
        break;
    }
    }
    return cut;
}

struct Facet {
    QPolygonF Shape;
    float Light; // about 0..1.3
};

// A repeatable pseudo-random value from 0 to 1. As it depends only on its arguments, each run
// draws the same picture.
float Hash(int i, int salt)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9e3779b9u ^ static_cast<std::uint32_t>(salt) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Brightness of the plane through three corners, lit from the upper left.
float Shade(const QVector3D& a, const QVector3D& b, const QVector3D& c, int salt)
{
    QVector3D n = QVector3D::crossProduct(b - a, c - a).normalized();
    // The normal is turned to face the viewer, so the order of the corners does not matter.
    if (n.z() < 0)
        n = -n;
    const QVector3D light = QVector3D(-0.5f, -0.8f, 1.0f).normalized();
    const float diffuse = std::max(0.0f, QVector3D::dotProduct(n, light));
    // Internal reflections make neighbouring facets differ more than their
    // angle alone would.
    return 0.08f + 0.95f * diffuse * diffuse + (Hash(salt, 7) - 0.5f) * 0.30f;
}

std::vector<Facet> Facets(const Cut& cut)
{
    std::vector<Facet> out;
    const double tableHeight = 6.0;
    const auto at = [&](QPointF p, double z) {
        return QVector3D(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(z));
    };
    // Scales a point towards the centre and shifts it up and left the further in it goes: not at
    // all for k = 1, by the full (-0.3, -0.4) for k = 0.
    const auto pull = [&](QPointF p, double k) { return cut.Centre + (p - cut.Centre) * k + QPointF(-0.3, -0.4) * (1 - k); };
    const std::size_t n = cut.Outline.size();
    int salt = 0;
    if (!cut.Step) {
        const std::size_t half = n / 2;
        std::vector<QPointF> table;
        for (std::size_t j = 0; j < half; ++j)
            table.push_back(pull(cut.Outline[2 * j], cut.TableScale));
        for (std::size_t j = 0; j < half; ++j) {
            const QPointF t0 = table[j], t1 = table[(j + 1) % half];
            // The remainder brings the last step back to point 0. The three triangles below share
            // o1 and together fill the area between the outline and one table side.
            const QPointF o0 = cut.Outline[2 * j], o1 = cut.Outline[2 * j + 1], o2 = cut.Outline[(2 * j + 2) % n];
            out.push_back({QPolygonF{t0, o0, o1}, Shade(at(t0, tableHeight), at(o0, 0), at(o1, 0), ++salt)});
            out.push_back({QPolygonF{t0, o1, t1}, Shade(at(t0, tableHeight), at(o1, 0), at(t1, tableHeight), ++salt) + 0.12f});
            out.push_back({QPolygonF{t1, o1, o2}, Shade(at(t1, tableHeight), at(o1, 0), at(o2, 0), ++salt)});
        }
        // The pavilion seen through the table: a star of alternating light.
        const QPointF middle = pull(cut.Centre, 0.0);
        // The star facets follow all girdle facets and use the same j as the step outside them.
        // Even ones lie around 0.72, odd ones around 0.92.
        for (std::size_t j = 0; j < half; ++j) {
            const float base = 0.78f + ((j % 2) ? 0.14f : -0.06f) + (Hash(static_cast<int>(j), 3) - 0.5f) * 0.12f;
            out.push_back({QPolygonF{middle, table[j], table[(j + 1) % half]}, base});
        }
    } else {
        // Four outlines, from the girdle to the table, enclose three rings. Matching sides stay
        // parallel, so each quadrilateral is flat and three of its corners are enough for Shade.
        const double levels[] = {1.0, 0.84, 0.68, 0.5};
        const double heights[] = {0.0, 2.4, 4.4, 6.0};
        for (int l = 0; l < 3; ++l)
            for (std::size_t i = 0; i < n; ++i) {
                const QPointF a0 = pull(cut.Outline[i], levels[l]), a1 = pull(cut.Outline[(i + 1) % n], levels[l]);
                const QPointF b0 = pull(cut.Outline[i], levels[l + 1]), b1 = pull(cut.Outline[(i + 1) % n], levels[l + 1]);
                out.push_back(
                    {QPolygonF{a0, a1, b1, b0}, Shade(at(a0, heights[l]), at(a1, heights[l]), at(b1, heights[l + 1]), ++salt) +
                                                    0.05f * static_cast<float>(l)});
            }
        QPolygonF table;
        for (QPointF p : cut.Outline)
            table << pull(p, levels[3]);
        out.push_back({table, 0.82f});
        // Long reflections across the table, as a step cut shows.
        const QPointF c = pull(cut.Centre, 0.0);
        // These come after the table in the list, so they are painted over it.
        const QPointF top = (table[0] + table[1]) / 2, bottom = (table[4] + table[5]) / 2;
        out.push_back({QPolygonF{table[0], top, c, table[7]}, 0.96f});
        out.push_back({QPolygonF{table[4], bottom, c, table[3]}, 0.66f});
    }
    return out;
}

// Maps brightness to colour in three stretches: shadow to base up to 0.45, base to a lighter tint
// up to 0.9, then towards white, reached at 1.4. For a red channel of 228, the dark end is 82 and
// the light tint 240, so 0.675 gives 234. Values outside the scale are clamped.
QColor Tone(const QColor& base, float light)
{
    const QColor dark(static_cast<int>(base.red() * 0.36), static_cast<int>(base.green() * 0.36),
                      static_cast<int>(base.blue() * 0.36));
    const QColor bright(base.red() + (255 - base.red()) * 45 / 100, base.green() + (255 - base.green()) * 45 / 100,
                        base.blue() + (255 - base.blue()) * 45 / 100);
    const auto mix = [](const QColor& a, const QColor& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return QColor(static_cast<int>(a.red() + (b.red() - a.red()) * t),
                      static_cast<int>(a.green() + (b.green() - a.green()) * t),
                      static_cast<int>(a.blue() + (b.blue() - a.blue()) * t));
    };
    if (light < 0.45f)
        return mix(dark, base, light / 0.45f);
    if (light < 0.9f)
        return mix(base, bright, (light - 0.45f) / 0.45f);
    return mix(bright, QColor(255, 255, 255), (light - 0.9f) / 0.5f);
}

QPainterPath OutlinePath(const Cut& cut)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(cut.Outline.begin(), cut.Outline.end()));
    // Adding a polygon leaves the path open; without this the rim would lack its last side.
    path.closeSubpath();
    return path;
}

// A soft round glow with a four-pointed star on top, made of two thin rhombs; the horizontal one
// is a fifth shorter.
void Glint(QPainter& p, QPointF at, double size, int alpha)
{
    QRadialGradient glow(at, size * 0.55);
    glow.setColorAt(0, QColor(255, 255, 255, alpha));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(at, size * 0.55, size * 0.55);
    p.setBrush(QColor(255, 255, 255, alpha));
    const double w = size * 0.11;
    p.drawPolygon(QPolygonF{at + QPointF(0, -size), at + QPointF(w, 0), at + QPointF(0, size), at + QPointF(-w, 0)});
    p.drawPolygon(QPolygonF{at + QPointF(-size * 0.8, 0), at + QPointF(0, w), at + QPointF(size * 0.8, 0), at + QPointF(0, -w)});
}

// Draws the cut into a painter set up for 32 x 32 logical units;
// `colourOf(facet, light)` colours each facet.
template <typename ColourOf>
void DrawCut(QPainter& p, const Cut& cut, ColourOf colourOf, const QColor& rim, bool fine, bool glints)
{
    const QPainterPath outline = OutlinePath(cut);
    p.setPen(Qt::NoPen);
    // The whole outline is filled first, so that a gap between facets would show a gem colour and
    // not the background.
    p.setBrush(colourOf(0, 0.5f));
    p.drawPath(outline);
    const std::vector<Facet> facets = Facets(cut);
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const QColor c = colourOf(static_cast<int>(i), facets[i].Light);
        p.setBrush(c);
        // A hairline of the same colour closes the seams between facets.
        p.setPen(QPen(c, 0.35));
        p.drawPolygon(facets[i].Shape);
    }
    if (fine) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 60), 0.45));
        for (const Facet& f : facets)
            p.drawPolygon(f.Shape);
    }
    p.setBrush(Qt::NoBrush);
    // Drawn after the facets, the rim covers their hairlines where these reach past the outline:
    // 0.175 against its own 0.55.
    p.setPen(QPen(rim, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(outline);

    if (glints) {
        const QRectF box = outline.boundingRect();
        Glint(p, cut.Centre + QPointF(-box.width() * 0.18, -box.height() * 0.20), 5.2, 235);
        Glint(p, cut.Centre + QPointF(box.width() * 0.26, box.height() * 0.22), 2.6, 170);
    }
}

// Meant for k from 0 to 1, as QColor takes no channel above 255.
QColor Darker(const QColor& c, double k)
{
    return QColor(static_cast<int>(c.red() * k), static_cast<int>(c.green() * k), static_cast<int>(c.blue() * k));
}

} // namespace

// The index must be from 0 to 6, as it selects the entry in kGems directly.
QImage PaintGem(int index, int scale)
{
    const int size = 32 * scale;
    // This format keeps colours unmultiplied by alpha, so an edge pixel that survives the cut-out
    // has its full colour and not a darkened one.
    QImage layer(size, size, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        artkit::ScaledPainter p(&layer, scale);
        const QColor base = kGems[static_cast<std::size_t>(index)].Colour;
        DrawCut(
            p, MakeCut(index), [&](int, float light) { return Tone(base, light); }, Darker(base, 0.55), scale > 1, true);
    }
    // Hard cut-out: a pixel is gem or black, never in between.
    QImage out(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const QRgb c = src[x];
            // Pixels with less than about 43 % coverage become black: 109 is dropped, 110 is kept
            // and made opaque.
            if (qAlpha(c) < 110) {
                dst[x] = qRgb(0, 0, 0);
                continue;
            }
            // Never pure black inside the gem, or the window would punch a hole.
            dst[x] = qRgb(std::max(qRed(c), 1), std::max(qGreen(c), 1), std::max(qBlue(c), 1));
        }
    }
    return out;
}

QImage PaintIcon(int size, bool classic)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Classic icons go without smoothing, which would mix in colours outside their fixed set.
    p.setRenderHint(QPainter::Antialiasing, !classic);
    const double k = size / 32.0;
    p.scale(k, k);
    // A gold bezel holding a brilliant whose facets run through all seven colours.
    if (classic) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(128, 128, 0));
        p.drawEllipse(QRectF(0.5, 0.5, 31, 31));
        p.setPen(QPen(QColor(255, 255, 0), 1.6));
        p.setBrush(Qt::NoBrush);
        // From 60 to 180 degrees anticlockwise, a highlight along the upper left of the bezel.
        p.drawArc(QRectF(1.8, 1.8, 28.4, 28.4), 60 * 16, 120 * 16);
    } else {
        QRadialGradient bezel(QPointF(12, 10), 20);
        bezel.setColorAt(0, QColor(255, 244, 180));
        bezel.setColorAt(0.55, QColor(226, 170, 56));
        bezel.setColorAt(1, QColor(120, 72, 10));
        p.setPen(QPen(QColor(90, 52, 8), 0.9));
        p.setBrush(bezel);
        p.drawEllipse(kCentre, 15.3, 15.3);
    }
    Cut cut;
    // Fourteen points make seven steps, one for each colour: 21 girdle facets and 7 star facets.
    // The 21 in the callback below depends on this number.
    cut.Outline = Polygon(14, classic ? 13.0 : 12.6, classic ? 13.0 : 12.6, -kPi / 2, kCentre);
    cut.TableScale = 0.5;
    // The sixteen classic colours hold each gem colour with a darker shade.
    static const QColor kClassic[7][2] = {{{0, 255, 255}, {0, 128, 128}}, {{0, 0, 255}, {0, 0, 128}},
                                          {{255, 255, 0}, {128, 128, 0}}, {{192, 192, 192}, {128, 128, 128}},
                                          {{0, 255, 0}, {0, 128, 0}},     {{255, 0, 0}, {128, 0, 0}},
                                          {{255, 0, 255}, {128, 0, 128}}};
    DrawCut(
        p, cut,
        [classic](int facet, float light) {
            // Three girdle facets per step, then the table's star.
            const auto sector = static_cast<std::size_t>((facet < 21 ? facet / 3 : facet - 21) % 7);
            if (classic)
                return kClassic[sector][light >= 0.42f ? 0 : 1];
            // Slightly dimmed, which keeps most facets close to their pure hue instead of the near
            // white end of Tone.
            return Tone(kGems[sector].Colour, light * 0.82f);
        },
        classic ? QColor(0, 0, 0) : QColor(110, 66, 10), !classic && size >= 48, !classic);
    if (classic) {
        // A plain white cross, one unit thick and five long, stands in for the glints, whose soft
        // glow needs blended colours.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 8, 1, 5));
        p.drawRect(QRectF(8, 10, 5, 1));
    }
    // The painter would otherwise still be active on the image while it is being returned.
    p.end();
    return image;
}

} // namespace artgen
