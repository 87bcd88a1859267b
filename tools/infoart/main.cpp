// Draws the info window's pictures:
//   infoart <output folder>  ->  InfoBackground.bmp (651 x 381, 256 colours),
//   InfoLink1.bmp (152 x 81, true colour), InfoLink2.bmp (263 x 81, 256
//   colours), InfoLink3.bmp (200 x 73, 256 colours, keyed), preview.png, and
//   the two worded link pictures in English: InfoLink1En.bmp, InfoLink2En.bmp,
//   preview-en.png
// Mahogany with gold, the game's diamond of nine gems, and the three link
// pictures: a framed landscape for the pictures, a plaque for the help and
// the team's emblem, which lets the wood show through around it.
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>
#include <string>

#include "info/Credits.h"
#include "tools/artkit/Drawing.h"
#include "tools/artkit/Generator.h"
#include "tools/artkit/Images.h"
#include "tools/artkit/Wood.h"

namespace {

constexpr int kWidth = 651, kHeight = 381;
constexpr double kPi = std::numbers::pi;

// Where the window puts its controls (client coordinates).
constexpr QRect kLink1(208, 112, 152, 81);
constexpr QRect kLink2(368, 168, 263, 81);
constexpr QRect kLink3(392, 72, 200, 73);
constexpr QPoint kLabel1(504, 128); // third link's address
constexpr QPoint kLabel2(208, 192); // first link's address
constexpr QPoint kLabel3(368, 248); // second link's address
constexpr QRectF kCredits(214, 274, 236, 98);
constexpr QRectF kButton(456, 312, 185, 49);
// The keyed picture's transparent colour; nothing else in it is this colour.
constexpr artkit::Rgb kKey{255, 0, 255};

using artkit::Gem;
using artkit::GoldAcross;
using artkit::GoldPanel;
using artkit::kGemColours;
using artkit::Lacquer;
using artkit::Shadow;
using artkit::Sparkle;

// ---- gold lettering --------------------------------------------------------

// Gold letters with a dark outline and a shadow.
void GoldText(QPainter& p, const QString& text, const QFont& font, QPointF baseline, double outline = 1.4)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    artkit::GoldLettering(p, path, {1.5, 2.5}, 2.5, outline);
}

QFont Serif(int pixels, bool bold = true, bool italic = false)
{
    QFont f("Liberation Serif");
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// ---- the background -------------------------------------------------------

void Title(QPainter& p)
{
    QFont f = Serif(54);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    GoldText(p, "Chromalia", f, {22, 52}, 1.6);
    QPainterPath probe;
    probe.addText(22, 52, f, "Chromalia");
    const QRectF box = probe.boundingRect();
    Sparkle(p, {box.left() + 30, box.top() + 6}, 10);
    Sparkle(p, {box.right() - 8, box.top() + 14}, 7);

    // A tapering gold rule under the word, ending in a lozenge.
    const double y = 66, left = 22, right = 334;
    QPainterPath rule = artkit::TaperedLine(y, right - 40, left, 1.4, 0.3);
    rule.addPath(artkit::Lozenge({right - 36, y}, 12, 5));
    rule.setFillRule(Qt::WindingFill);
    Shadow(p, rule, {1, 2}, 2, 110);
    p.fillPath(rule, GoldAcross({0, y - 5}, {0, y + 5}));
}

// The game's board shape: nine gems in rows of 1, 2, 3, 2 and 1.
void Diamond(QPainter& p)
{
    const QPointF c(108, 188);
    const double dx = 44, dy = 32;
    QPainterPath plate;
    plate.addPolygon(
        QPolygonF{c + QPointF(0, -96), c + QPointF(92, 0), c + QPointF(0, 96), c + QPointF(-92, 0), c + QPointF(0, -96)});
    Shadow(p, plate, {3, 5}, 5, 150);
    p.fillPath(plate, GoldAcross(c - QPointF(92, 96), c + QPointF(92, 96)));
    QPainterPath well;
    well.addPolygon(
        QPolygonF{c + QPointF(0, -89), c + QPointF(85, 0), c + QPointF(0, 89), c + QPointF(-85, 0), c + QPointF(0, -89)});
    p.fillPath(well, Lacquer(c.y() - 89, c.y() + 89));
    p.setPen(QPen(QColor(60, 30, 4, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);

    const int counts[5] = {1, 2, 3, 2, 1};
    const int colours[9] = {5, 1, 2, 4, 6, 0, 3, 2, 5};
    int k = 0;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < counts[row]; ++i) {
            const QPointF at = c + QPointF((i - (counts[row] - 1) / 2.0) * dx, (row - 2) * dy);
            Gem(p, at, 13, kGemColours[colours[k]], k % 3 == 0);
            ++k;
        }
    // Gems at the diamond's four points.
    Gem(p, c + QPointF(0, -96), 4, kGemColours[2], false);
    Gem(p, c + QPointF(92, 0), 4, kGemColours[0], false);
    Gem(p, c + QPointF(0, 96), 4, kGemColours[6], false);
    Gem(p, c + QPointF(-92, 0), 4, kGemColours[4], false);
}

QFont LinkFont()
{
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    f.setUnderline(true);
    return f;
}

// A dark strip under a link's address, so the light blue text reads on wood.
void AddressStrip(QPainter& p, QPoint at, const char* url)
{
    const QFontMetrics fm(LinkFont());
    const QRectF r(at.x() - 5, at.y() - 2, fm.horizontalAdvance(QString::fromUtf8(url)) + 10, fm.height() + 4);
    QPainterPath strip;
    strip.addRoundedRect(r, 4, 4);
    Shadow(p, strip, {1, 2}, 2, 90);
    p.fillPath(strip, QColor(22, 4, 3, 215));
    p.setPen(QPen(QColor(214, 170, 80, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(strip);
}

void Border(QPainter& p)
{
    // A thin gold line around the whole window, inset from the edge.
    QPainterPath outer, inner;
    outer.addRect(QRectF(3, 3, kWidth - 6, kHeight - 6));
    inner.addRect(QRectF(6, 6, kWidth - 12, kHeight - 12));
    p.fillPath(outer.subtracted(inner), GoldAcross({0, 0}, {kWidth, kHeight}));
}

QImage Background(int scale)
{
    QImage img(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    // Mahogany lit from the upper middle.
    artkit::PaintWood(img, scale, {.Seed = 30, .LightCentre = {330, 170}, .LightRadii = {380, 240}, .Falloff = 0.45f});
    artkit::ScaledPainter p(&img, scale);
    Border(p);
    Title(p);
    Diamond(p);

    // Shadows where the opaque link pictures will lie.
    for (const QRect& r : {kLink1, kLink2}) {
        QPainterPath shape;
        shape.addRect(QRectF(r));
        Shadow(p, shape, {3, 4}, 4, 150);
    }
    AddressStrip(p, kLabel1, info::kThirdLinkUrl);
    AddressStrip(p, kLabel2, info::kFirstLinkUrl);
    AddressStrip(p, kLabel3, info::kSecondLinkUrl);

    GoldPanel(p, kCredits, 7, 4);
    // Thin gold rules between the two credits.
    artkit::FadingRule(p, kCredits.left() + 10, kCredits.right() - 10, 324, 120);

    GoldPanel(p, kButton.adjusted(-6, -6, 6, 6), 8, 4);

    // The credit line's plate and the seven colours beneath it.
    const QRectF credit(8 - 5, 308, 200, 22);
    QPainterPath strip;
    strip.addRoundedRect(credit, 5, 5);
    p.fillPath(strip, QColor(22, 4, 3, 200));
    for (int i = 0; i < 7; ++i)
        Gem(p, {24.0 + 27.5 * i, 352}, 9, kGemColours[i], i % 2 == 0);
    Sparkle(p, {345, 34}, 8);
    Sparkle(p, {620, 60}, 6);
    p.end();
    return img;
}

// ---- the link pictures ----------------------------------------------------

// The words drawn into the link pictures, in one language.
struct Words {
    const char* Pictures;
    const char* Help;
    const char* HelpLine;
};
constexpr Words kGerman{"Bilder", "Hilfe", "Regeln · Tipps · Anleitung"};
constexpr Words kEnglish{"Pictures", "Help", "Rules · Tips · Guide"};

// A gold plate with a dark edge: the ground of the opaque link pictures.
void GoldPlate(QPainter& p, const QRectF& all, const QLinearGradient& gold)
{
    p.fillRect(all, gold);
    p.setPen(QPen(QColor(70, 40, 6), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A gold picture frame holding a small computer-drawn landscape.
QImage PicturesLink(int scale, const Words& words)
{
    const QRectF all(0, 0, kLink1.width(), kLink1.height());
    QImage img(kLink1.size() * scale, QImage::Format_RGB32);
    artkit::ScaledPainter p(&img, scale);
    GoldPlate(p, all, GoldAcross({0, 0}, {all.width(), all.height()}));
    const QRectF photo = all.adjusted(6, 6, -6, -6);
    p.setPen(QPen(QColor(70, 40, 6), 1));
    p.drawRect(photo.adjusted(-1, -1, 1, 1));
    p.setClipRect(photo);

    QLinearGradient sky(0, photo.top(), 0, photo.top() + 44);
    sky.setColorAt(0, QColor(28, 30, 92));
    sky.setColorAt(0.45, QColor(150, 60, 120));
    sky.setColorAt(0.8, QColor(250, 140, 70));
    sky.setColorAt(1, QColor(255, 214, 120));
    p.fillRect(photo, sky);
    const QPointF sun(98, 44);
    QRadialGradient glow(sun, 26);
    glow.setColorAt(0, QColor(255, 250, 210, 255));
    glow.setColorAt(0.3, QColor(255, 220, 140, 200));
    glow.setColorAt(1, QColor(255, 160, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 26, 26);
    p.setBrush(QColor(255, 248, 220));
    p.drawEllipse(sun, 7, 7);
    // Two ranges of hills, the far one bluish, the near one dark.
    const QColor far(92, 52, 110), nearCol(40, 20, 48);
    QPainterPath hills1, hills2;
    hills1.moveTo(photo.left(), 52);
    for (double x = photo.left(); x <= photo.right() + 1; x += 2)
        hills1.lineTo(x, 44 - 9 * std::sin(x * 0.07) - 5 * std::sin(x * 0.19 + 1.3));
    hills1.lineTo(photo.right() + 1, 60);
    hills1.lineTo(photo.left(), 60);
    p.fillPath(hills1, far);
    hills2.moveTo(photo.left(), 60);
    for (double x = photo.left(); x <= photo.right() + 1; x += 2)
        hills2.lineTo(x, 52 - 6 * std::sin(x * 0.05 + 2.0) - 3 * std::sin(x * 0.23));
    hills2.lineTo(photo.right() + 1, 60);
    hills2.lineTo(photo.left(), 60);
    p.fillPath(hills2, nearCol);
    // The lake mirrors the sky, broken into ripples.
    QLinearGradient water(0, 56, 0, photo.bottom());
    water.setColorAt(0, QColor(240, 150, 90));
    water.setColorAt(0.5, QColor(120, 56, 110));
    water.setColorAt(1, QColor(24, 22, 70));
    p.fillRect(QRectF(photo.left(), 56, photo.width(), photo.bottom() - 56), water);
    for (int i = 0; i < 7; ++i) {
        const double y = 58.5 + i * 2.2;
        const double half = 16 - i * 1.8;
        p.fillRect(QRectF(sun.x() - half, y, 2 * half, 0.9), QColor(255, 236, 170, 190 - i * 20));
    }
    // Three gems lying on the near shore.
    p.setClipping(false);
    Gem(p, {26, 62}, 6, kGemColours[5], true);
    Gem(p, {41, 66}, 4, kGemColours[1], false);
    Gem(p, {17, 68}, 3.5, kGemColours[4], false);
    // The caption in the top left corner.
    QPainterPath word;
    word.addText(13, 26, Serif(17, true, true), QString::fromUtf8(words.Pictures));
    Shadow(p, word, {1, 1.5}, 1.5, 170);
    p.fillPath(word, QColor(255, 250, 235));
    p.end();
    return img;
}

// A plaque for the help pages: a blue gem with a question mark and the word.
QImage HelpLink(int scale, const Words& words)
{
    const QRectF all(0, 0, kLink2.width(), kLink2.height());
    QImage img(kLink2.size() * scale, QImage::Format_RGB32);
    artkit::ScaledPainter p(&img, scale);
    GoldPlate(p, all, GoldAcross({0, 0}, {0, all.height()}));
    const QRectF well = all.adjusted(5, 5, -5, -5);
    p.fillRect(well, Lacquer(well.top(), well.bottom()));
    QLinearGradient shade(0, well.top(), 0, well.top() + 7);
    shade.setColorAt(0, QColor(0, 0, 0, 150));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(well, shade);
    p.setPen(QPen(QColor(70, 40, 6), 1));
    p.drawRect(well.adjusted(-0.5, -0.5, 0.5, 0.5));

    const QPointF c(42, 40.5);
    Gem(p, c, 24, kGemColours[1], false);
    QPainterPath mark;
    mark.addText(0, 0, Serif(34), "?");
    mark.translate(c - mark.boundingRect().center());
    Shadow(p, mark, {1, 1.5}, 1.5, 170);
    p.fillPath(mark, QColor(255, 250, 232));
    Sparkle(p, c + QPointF(-12, -13), 9);

    GoldText(p, QString::fromUtf8(words.Help), Serif(36), {82, 44}, 1.2);
    QFont small = Serif(14, false, true);
    QPainterPath sub;
    sub.addText(84, 64, small, QString::fromUtf8(words.HelpLine));
    p.fillPath(sub.translated(0.8, 1), QColor(0, 0, 0, 160));
    p.fillPath(sub, QColor(208, 208, 214));
    // Tapering rule right of the word.
    const QPainterPath rule = artkit::TaperedLine(32.4, 186, 246, 1, 0.2);
    p.fillPath(rule, GoldAcross({0, 29}, {0, 35}));
    Gem(p, {180, 32.4}, 4, kGemColours[5], false);
    p.end();
    return img;
}

// The team's emblem over the wood of the background: a ruby in gold and the
// name. The lower right stays empty for the address beneath it.
QImage EmblemLink(const QImage& background, int scale)
{
    QImage layer(kLink3.size() * scale, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        artkit::ScaledPainter p(&layer, scale);
        const QPointF c(34, 34);
        QPainterPath ring;
        ring.addEllipse(c, 31, 31);
        QPainterPath hole;
        hole.addEllipse(c, 27, 27);
        const QPainterPath band = ring.subtracted(hole);
        Shadow(p, ring, {2, 3}, 3, 140);
        p.fillPath(ring, Lacquer(c.y() - 27, c.y() + 27));
        p.fillPath(band, GoldAcross(c - QPointF(31, 31), c + QPointF(31, 31)));
        for (int i = 0; i < 6; ++i) {
            const double a = -kPi / 2 + 2 * kPi * i / 6;
            Gem(p, c + QPointF(std::cos(a), std::sin(a)) * 29, 3, kGemColours[(i + 1) % 7], false);
        }
        Gem(p, c, 19, kGemColours[5], true);
        GoldText(p, "Chromalia", Serif(27), {71, 32}, 1.1);
        QFont team = Serif(14);
        team.setLetterSpacing(QFont::AbsoluteSpacing, 4);
        QPainterPath word;
        word.addText(84, 51, team, "TEAM");
        Shadow(p, word, {1, 1.5}, 1.5, 160);
        p.fillPath(word, GoldAcross({0, 40}, {0, 52}));
        for (const double x : {70.0, 140.0}) {
            QPainterPath dot;
            dot.addPolygon(QPolygonF{{x, 46}, {x + 4, 42.5}, {x + 8, 46}, {x + 4, 49.5}, {x, 46}});
            p.fillPath(dot, GoldAcross({0, 42}, {0, 50}));
        }
        Sparkle(p, {184, 14}, 7);
    }
    // Where the emblem is solid it is drawn over the wood it will lie on, so
    // its soft edges blend; nearly clear pixels become the key colour.
    QImage out(layer.size(), QImage::Format_ARGB32);
    const QImage under =
        background.copy(QRect(kLink3.topLeft() * scale, kLink3.size() * scale)).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        const auto* bg = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(src[x]);
            if (a < 40) {
                dst[x] = 0;
                continue;
            }
            auto blend = [a](int fg, int b) { return std::min(255, fg + b * (255 - a) / 255); };
            dst[x] =
                qRgb(blend(qRed(src[x]), qRed(bg[x])), blend(qGreen(src[x]), qGreen(bg[x])), blend(qBlue(src[x]), qBlue(bg[x])));
        }
    }
    // The bottom-left pixel picks the transparent colour: keep it clear.
    out.setPixel(0, out.height() - 1, 0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    return artkit::RunGenerator(argc, argv, "infoart", [](const std::filesystem::path& dir) {
        artkit::QuantizeOptions keyed;
        keyed.Key = kKey;
        QImage background, pictures, help, emblem, picturesEn, helpEn;
        // The window's pictures, then their twins for screens of double density.
        for (const int scale : {2, 1}) {
            const std::string suffix = scale == 1 ? "" : "@2x";
            const auto file = [&](const char* name) { return dir / (name + suffix + ".bmp"); };
            background = artkit::ToImage(artkit::WriteIndexedBmp(file("InfoBackground"), Background(scale), 8));
            pictures = PicturesLink(scale, kGerman);
            artkit::WriteRgbBmp(file("InfoLink1"), pictures);
            help = artkit::ToImage(artkit::WriteIndexedBmp(file("InfoLink2"), HelpLink(scale, kGerman), 8));
            picturesEn = PicturesLink(scale, kEnglish);
            artkit::WriteRgbBmp(file("InfoLink1En"), picturesEn);
            helpEn = artkit::ToImage(artkit::WriteIndexedBmp(file("InfoLink2En"), HelpLink(scale, kEnglish), 8));
            // The emblem blends over the background as the window shows it: 256 colours.
            const artkit::IndexedImage indexed =
                artkit::WriteIndexedBmp(file("InfoLink3"), EmblemLink(background, scale), 8, keyed);
            emblem = artkit::ToImage(indexed).convertToFormat(QImage::Format_ARGB32);
            // The window leaves the key colour out.
            const std::uint8_t key = static_cast<std::uint8_t>(indexed.Palette.size() - 1);
            for (int y = 0; y < emblem.height(); ++y)
                for (int x = 0; x < emblem.width(); ++x)
                    if (indexed.Indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(indexed.Width) +
                                        static_cast<std::size_t>(x)] == key)
                        emblem.setPixel(x, y, 0);
        }

        // Previews of the window's pictures in place, for a person to look at.
        const auto preview = [&](const QImage& first, const QImage& second, const char* name) {
            QImage shown = background;
            {
                QPainter p(&shown);
                p.drawImage(kLink1.topLeft(), first);
                p.drawImage(kLink2.topLeft(), second);
                p.drawImage(kLink3.topLeft(), emblem);
            }
            if (!shown.save(QString::fromStdString((dir / name).string())))
                throw std::runtime_error(std::string("cannot write ") + name);
        };
        preview(pictures, help, "preview.png");
        preview(picturesEn, helpEn, "preview-en.png");
    });
}
