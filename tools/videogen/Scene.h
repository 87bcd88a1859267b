#pragma once
#include <QImage>

namespace videogen {

// Draws frame `index` of the celebration into `image` (kWidth x kHeight).
void DrawFrame(QImage& image, int index);

} // namespace videogen
