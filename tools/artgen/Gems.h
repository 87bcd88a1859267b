#pragma once
// The seven tile gems and the program icon, drawn as vectors so every size
// comes from the same drawing.
#include <QColor>
#include <QImage>
#include <array>

namespace artgen {

struct GemKind {
    const char* Name; // file and resource name
    QColor Colour;
};

// In colour-code order 1..7.
extern const std::array<GemKind, 7> kGems;

// A gem on a pure black square of 32 x 32 logical pixels times the scale.
// Every pixel is either exactly black (outside) or the gem at full opacity:
// the window cuts the black away, so a soft edge would leave a dark fringe.
QImage PaintGem(int index, int scale);

// The program icon at any size, with a transparent surround. The classic
// form keeps to the sixteen standard colours, for the 16-colour icon.
QImage PaintIcon(int size, bool classic);

} // namespace artgen
