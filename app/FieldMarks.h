#pragma once
// What the keyboard adds to the field: the focus ring, the hint's mark and
// the tiles as a screen reader meets them.
#include <QWidget>

namespace app_ui {

// Drawn over the field, transparent for the mouse. The ring is two-toned
// (dark, light, dark) so that it shows on every gem and on an empty socket;
// the hint adds four arrowheads pointing at the tile, a shape that needs no
// colour vision. In calm mode the selected tile, which would blink, holds four
// heavy corner brackets instead: square where the ring is round, at the
// corners where the arrowheads are at the sides, and outside the ring so
// that both show on one tile.
class FieldMarks : public QWidget {
public:
    explicit FieldMarks(QWidget* parent);
    // Rectangles of tiles, in the parent's coordinates; empty for none.
    void SetMarks(QRect focusTile, QRect hintTile);
    void SetSelectionMark(QRect selectedTile);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect focus_;
    QRect hint_;
    QRect selected_;
};

enum class AccessibleKind { Target, Field, Counter };
// Gives a control an accessible role: a field tile is a button that can hold
// the accessible focus, a target tile a graphic, a counter a text whose name
// changes are spoken. Call before a screen reader first asks for it.
void MarkAccessible(QWidget& tile, AccessibleKind role);
// The field tile that holds the accessible focus; only one does.
void SetAccessibleFocus(QWidget& tile, bool focused);

} // namespace app_ui
