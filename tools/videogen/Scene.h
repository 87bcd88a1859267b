#pragma once
#include <QImage>
#include <QString>

namespace videogen {

// Draws frame `index` of the celebration into `image` (kWidth x kHeight),
// with `title` as the word that pops up over the board.
void DrawFrame(QImage& image, int index, const QString& title);

} // namespace videogen
