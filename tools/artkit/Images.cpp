/*
 * Carries painted QImages to the kit's plain pictures and on to bitmap files. A write runs through
 * ToPixels, for indexed files also through Quantize, then through an encoder to WriteFile; ToImage
 * goes the other way, from palette indices back to colours.
 */
#include "tools/artkit/Images.h"

namespace artkit {

Pixels ToPixels(const QImage& image)
{
    // Both formats hold a pixel as 0xAARRGGBB; without an alpha channel the top byte is 255, so a
    // keyed reduction does not take such pixels for transparent.
    const QImage argb = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    Pixels out{argb.width(), argb.height(), {}};
    out.Argb.reserve(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        out.Argb.insert(out.Argb.end(), line, line + argb.width());
    }
    return out;
}

QImage ToImage(const IndexedImage& indexed)
{
    QImage out(indexed.Width, indexed.Height, QImage::Format_RGB32);
    for (int y = 0; y < indexed.Height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < indexed.Width; ++x) {
            const Rgb c = indexed.Palette[indexed.Indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(indexed.Width) +
                                                          static_cast<std::size_t>(x)]];
            line[x] = qRgb(c.R, c.G, c.B);
        }
    }
    return out;
}

IndexedImage WriteIndexedBmp(const std::filesystem::path& path, const QImage& image, int bitsPerPixel, QuantizeOptions options)
{
    // Overrides the caller's count so that the indices fit the pixel size: 4 bits give 16 colours,
    // 8 give 256.
    options.Colours = 1 << bitsPerPixel;
    IndexedImage indexed = Quantize(ToPixels(image), options);
    WriteFile(path, EncodeIndexedBmp(indexed, bitsPerPixel));
    return indexed;
}

void WriteRgbBmp(const std::filesystem::path& path, const QImage& image) { WriteFile(path, EncodeRgbBmp(ToPixels(image))); }

} // namespace artkit
