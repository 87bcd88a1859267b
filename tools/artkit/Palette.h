#pragma once
// Reducing a true-colour picture to 256 colours and saving the BMPs bitmap
// resources are made from.
#include <QImage>
#include <QString>

namespace artkit {

// Median cut over the picture's colours, then mild error diffusion.
// Deterministic: the same picture gives the same bytes. A picture with an
// alpha channel is keyed: its fully transparent pixels all become palette
// entry 255, set to `key`, which no other pixel uses.
QImage ToIndexed8(const QImage& picture, QRgb key = 0);

// Uncompressed 8-bit BMP (BITMAPFILEHEADER + BITMAPINFOHEADER + 256 entries).
bool WriteBmp8(const QImage& indexed, const QString& path);
// Uncompressed 24-bit BMP.
bool WriteBmp24(const QImage& picture, const QString& path);

} // namespace artkit
