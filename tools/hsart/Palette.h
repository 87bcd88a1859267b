#pragma once
// Reducing a true-colour picture to 256 colours and saving it as the 8-bit
// BMP a bitmap resource is made from.
#include <QImage>
#include <QString>

namespace hsart {

// Median cut over the picture's colours, then mild error diffusion.
// Deterministic: the same picture gives the same bytes.
QImage ToIndexed8(const QImage& rgb);

// Uncompressed 8-bit BMP (BITMAPFILEHEADER + BITMAPINFOHEADER + 256 entries).
bool WriteBmp8(const QImage& indexed, const QString& path);

} // namespace hsart
