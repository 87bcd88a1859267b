#pragma once
// The main window's background picture: red wood, the gold title, two gold
// bars, the two socket ovals and the gold-framed black square.
#include <QImage>

namespace artgen {

// The picture at 700 x 525 logical pixels times the scale (1 or 2), opaque.
QImage PaintBackground(int scale);

} // namespace artgen
