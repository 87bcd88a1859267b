#pragma once
// QImage into and out of the kit's plain pictures, and the bitmap files made
// from a painted QImage.
#include <QImage>
#include <filesystem>

#include "tools/artkit/ImageFile.h"
#include "tools/artkit/Quantize.h"

namespace artkit {

// Straight (not premultiplied) alpha is kept where the image has any.
Pixels ToPixels(const QImage& image);
QImage ToImage(const IndexedImage& indexed);

// Reduces the picture and writes it with 4 or 8 bits per pixel (the number
// of colours follows); returns what the file holds.
IndexedImage WriteIndexedBmp(const std::filesystem::path& path, const QImage& image, int bitsPerPixel,
                             QuantizeOptions options = {});
void WriteRgbBmp(const std::filesystem::path& path, const QImage& image);

} // namespace artkit
