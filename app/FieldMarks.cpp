/*
 * Draws the focus ring, the hint arrowheads and the selection brackets on a widget laid over the
 * tiles, and tells the accessibility layer what each tile is. The setters store rectangles and ask
 * for a repaint; paintEvent moves them from the parent's coordinates into its own and draws those
 * that are set. The accessible side rests on two dynamic properties of the tile widgets:
 * MarkAccessible and SetAccessibleFocus write them, the factory and the state query read them.
 */
#include "app/FieldMarks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace app_ui {
namespace {

const char* const kRoleProperty = "chromaliaAccessibleKind";
const char* const kFocusProperty = "chromaliaTileFocus";

// Ring: centred this far outside the tile, in a dark and a light width.
constexpr double kRingOffset = 4.5;
// Half of each width lies on either side of the centre line: dark covers 2 to 7 pixels outside the
// tile, light 3.5 to 5.5, which leaves a dark rim on both sides.
constexpr double kRingDark = 5.0;
constexpr double kRingLight = 2.0;
// Hint arrowheads: from this far outside the tile, this long and wide.
constexpr double kArrowGap = 9.0;
constexpr double kArrowLength = 9.0;
constexpr double kArrowHalfWidth = 7.0;
// Selection brackets: their centre line this far outside the tile, each leg
// this long, in a dark and a bright width.
constexpr double kBracketOffset = 10.0;
constexpr double kBracketLeg = 13.0;
// The dark stroke covers 6.5 to 13.5 pixels outside the tile, the bright one 8.25 to 11.75.
constexpr double kBracketDark = 7.0;
constexpr double kBracketBright = 3.5;

class TileAccessible : public QAccessibleWidget {
public:
    TileAccessible(QWidget* tile, QAccessible::Role role) : QAccessibleWidget(tile, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Field tiles are the ones made with the Button role. Their focus comes from the property,
        // not from Qt's keyboard focus, which the tile need not hold.
        if (role() == QAccessible::Button) {
            s.focusable = true;
            s.focused = widget()->property(kFocusProperty).toBool();
        }
        return s;
    }
};

QAccessibleInterface* TileFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    // A widget that was never marked gets no interface here, which lets Qt go on to its other
    // factories.
    if (!role.isValid())
        return nullptr;
    switch (static_cast<AccessibleKind>(role.toInt())) {
    case AccessibleKind::Field: return new TileAccessible(widget, QAccessible::Button);
    case AccessibleKind::Target: return new TileAccessible(widget, QAccessible::Graphic);
    case AccessibleKind::Counter: return new QAccessibleWidget(widget, QAccessible::StaticText);
    }
    return nullptr;
}

// An arrowhead whose tip touches `tip`, pointing along (dx, dy).
QPainterPath Arrowhead(QPointF tip, double dx, double dy)
{
    // With tip (0, 0) and direction (0, 1) the base corners are (-7, -9) and (7, -9): the head
    // lies above its tip and points down.
    const QPointF back = tip - QPointF(dx, dy) * kArrowLength;
    const QPointF side(-dy * kArrowHalfWidth, dx * kArrowHalfWidth);
    QPainterPath path(tip);
    path.lineTo(back + side);
    path.lineTo(back - side);
    path.closeSubpath();
    return path;
}

} // namespace

FieldMarks::FieldMarks(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FieldMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void FieldMarks::SetMarks(QRect focusTile, QRect hintTile)
{
    if (focusTile == focus_ && hintTile == hint_)
        return;
    focus_ = focusTile;
    hint_ = hintTile;
    update();
}

void FieldMarks::SetSelectionMark(QRect selectedTile)
{
    if (selectedTile == selected_)
        return;
    selected_ = selectedTile;
    update();
}

void FieldMarks::paintEvent(QPaintEvent*)
{
    // Painted at the screen's own resolution, so the edges stay sharp on a
    // dense screen.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor dark(0, 0, 0, 235);
    const QColor light(Qt::white);
    if (!focus_.isNull()) {
        const QRectF ring = QRectF(focus_.translated(-pos())).adjusted(-kRingOffset, -kRingOffset, kRingOffset, kRingOffset);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(dark, kRingDark, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRoundedRect(ring, 4, 4);
        painter.setPen(QPen(light, kRingLight, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRoundedRect(ring, 4, 4);
    }
    if (!selected_.isNull()) {
        const QRectF box =
            QRectF(selected_.translated(-pos())).adjusted(-kBracketOffset, -kBracketOffset, kBracketOffset, kBracketOffset);
        QPainterPath brackets;
        // dx and dy point from the corner towards the middle: at the top left both are 1, so the
        // legs run 13 pixels down and 13 to the right. Around a 32 pixel tile the box is 52 wide,
        // which leaves 26 open between two brackets.
        for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}) {
            const double dx = corner.x() < box.center().x() ? 1 : -1;
            const double dy = corner.y() < box.center().y() ? 1 : -1;
            brackets.moveTo(corner + QPointF(0, dy * kBracketLeg));
            brackets.lineTo(corner);
            brackets.lineTo(corner + QPointF(dx * kBracketLeg, 0));
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(dark, kBracketDark, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(brackets);
        painter.setPen(QPen(QColor(255, 214, 0), kBracketBright, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawPath(brackets);
    }
    if (!hint_.isNull()) {
        const QRectF tile = QRectF(hint_.translated(-pos()));
        const QPointF c = tile.center();
        // Half a 32 pixel tile plus the gap puts each tip 25 pixels from the centre; the head
        // reaches 9 further out.
        const double gapX = tile.width() / 2 + kArrowGap;
        const double gapY = tile.height() / 2 + kArrowGap;
        painter.setPen(QPen(dark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(light);
        painter.drawPath(Arrowhead(c + QPointF(0, -gapY), 0, 1));
        painter.drawPath(Arrowhead(c + QPointF(0, gapY), 0, -1));
        painter.drawPath(Arrowhead(c + QPointF(-gapX, 0), 1, 0));
        painter.drawPath(Arrowhead(c + QPointF(gapX, 0), -1, 0));
    }
}

void MarkAccessible(QWidget& tile, AccessibleKind role)
{
    QAccessible::installFactory(TileFactory);
    // Qt keeps an interface once it has made one, so a role set after that would not change it.
    tile.setProperty(kRoleProperty, static_cast<int>(role));
}

void SetAccessibleFocus(QWidget& tile, bool focused)
{
    if (tile.property(kFocusProperty).toBool() == focused)
        return;
    // Stored before the event is sent, because a reader may query the state in answer to it.
    // Losing the focus sends nothing.
    tile.setProperty(kFocusProperty, focused);
    if (focused) {
        QAccessibleEvent event(&tile, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace app_ui
