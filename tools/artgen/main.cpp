// Draws the main window's artwork: background, tile gems, program icon, in
// the sizes and bitmap formats the program embeds. Deterministic: the same
// build always writes the same bytes.
//
//   artgen <output folder>
#include <QPainter>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/artgen/Background.h"
#include "tools/artgen/Gems.h"
#include "tools/artgen/Layout.h"
#include "tools/artkit/Generator.h"
#include "tools/artkit/Images.h"

namespace {

using namespace artgen;
namespace fs = std::filesystem;

using artkit::IndexedImage;
using artkit::QuantizeOptions;
using artkit::ToImage;
using artkit::WriteIndexedBmp;
using artkit::WriteRgbBmp;

// Pixels of the bottom-left colour are left out, as the window draws tiles.
void DrawTransparent(QImage& onto, const QImage& tile, int left, int top)
{
    const QRgb key = tile.pixel(0, tile.height() - 1);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            if (tile.pixel(x, y) != key)
                onto.setPixel(left + x, top + y, tile.pixel(x, y));
}

// What the window will look like in play, with its own texts and counters.
QImage Preview(const QImage& background, const std::vector<QImage>& gems)
{
    QImage out = background.convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < 7; ++i)
        DrawTransparent(out, gems[i], layout::kLegendLefts[i], layout::kLegendTop);
    for (std::size_t i = 0; i < 9; ++i) {
        DrawTransparent(out, gems[(i * 3 + 1) % 7], layout::kTargetTiles[i].X, layout::kTargetTiles[i].Y);
        DrawTransparent(out, gems[(i * 5 + 2) % 7], layout::kFieldTiles[i].X, layout::kFieldTiles[i].Y);
    }
    QPainter p(&out);
    p.fillRect(layout::kThumbnail.X, layout::kThumbnail.Y, layout::kThumbnailSize, layout::kThumbnailSize, QColor(40, 40, 48));
    p.setPen(Qt::white);
    QFont small("Liberation Sans");
    small.setPixelSize(11);
    p.setFont(small);
    p.drawText(layout::kHeadings[0].X, layout::kHeadings[0].Y + 10, "Ihre Aufgabe:");
    p.drawText(layout::kHeadings[1].X, layout::kHeadings[1].Y + 10, "Spielfeld:");
    QFont label("Liberation Sans");
    label.setPixelSize(16);
    label.setBold(true);
    p.setFont(label);
    const char* labels[] = {"Punkte:", "Leben:", "Züge:"};
    for (std::size_t i = 0; i < 3; ++i) {
        p.setPen(Qt::white);
        p.drawText(layout::kCounterLabels[i].X, layout::kCounterLabels[i].Y + 15, QString::fromUtf8(labels[i]));
        const layout::Box b = layout::kCounterPanels[i];
        p.fillRect(b.X, b.Y, b.W, b.H, Qt::black);
        p.setPen(QColor(128, 128, 128));
        p.drawRect(b.X, b.Y, b.W - 1, b.H - 1);
        QFont digits("Liberation Sans");
        digits.setPixelSize(24);
        digits.setBold(true);
        p.setFont(digits);
        p.setPen(Qt::red);
        p.drawText(QRect(b.X, b.Y, b.W - 8, b.H), Qt::AlignRight | Qt::AlignVCenter, i == 1 ? "5" : "40");
        p.setFont(label);
    }
    return out;
}

void Generate(const fs::path& dir)
{
    QuantizeOptions dithered;
    QuantizeOptions plain;
    plain.Dither = false;
    const IndexedImage background = WriteIndexedBmp(dir / "Image1.bmp", PaintBackground(1), 8, dithered);
    WriteRgbBmp(dir / "Image1@2x.bmp", PaintBackground(2));

    std::vector<QImage> gems;
    for (std::size_t i = 0; i < kGems.size(); ++i) {
        const std::string name = kGems[i].Name;
        const IndexedImage gem = WriteIndexedBmp(dir / (name + ".bmp"), PaintGem(static_cast<int>(i), 1), 8, plain);
        gems.push_back(ToImage(gem));
        WriteRgbBmp(dir / (name + "@2x.bmp"), PaintGem(static_cast<int>(i), 2));
    }

    // The 16-colour icon sits on black in the classic VGA colours, which
    // happen to hold every gem colour with a darker shade beside it.
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::black);
    {
        QPainter p(&icon);
        p.drawImage(0, 0, PaintIcon(32, true));
    }
    QuantizeOptions vga = plain;
    vga.FixedPalette = {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
                        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
                        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    WriteIndexedBmp(dir / "MAINICON.bmp", icon, 4, vga);
    // 192 and 512 are the browser's install icons; the desktop installs the rest.
    for (int size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
        const fs::path png = dir / ("chromalia-" + std::to_string(size) + ".png");
        if (!PaintIcon(size, false).save(QString::fromStdString(png.string()), "PNG"))
            throw std::runtime_error("cannot write " + png.string());
    }

    const fs::path preview = dir / "preview.png";
    if (!Preview(ToImage(background), gems).save(QString::fromStdString(preview.string()), "PNG"))
        throw std::runtime_error("cannot write " + preview.string());
}

} // namespace

int main(int argc, char** argv) { return artkit::RunGenerator(argc, argv, "artgen", Generate); }
