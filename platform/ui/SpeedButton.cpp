/*
 * Paints a button by hand: a bevelled frame and a centred caption, with nothing filled behind
 * them. paintEvent works out the look afresh from flat_, isDown() and underMouse(), so a change of
 * state needs no more than an update(). Clicks and the pressed state come from QAbstractButton.
 */
#include "platform/ui/SpeedButton.h"

#include <QPainter>

namespace platform {
namespace {

const QColor kHighlight(255, 255, 255), kLight(223, 223, 223), kShadow(128, 128, 128), kDark(64, 64, 64);

// The second colour is drawn last and so owns the bottom left and top right corners, which both
// pairs of lines touch.
void Bevel(QPainter& p, const QRect& r, QColor topLeft, QColor bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry, const QFont& font,
                         QColor captionColour)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setText(caption);
    setGeometry(geometry);
    setFont(font);
    QPalette pal = palette();
    // paintEvent reads the caption colour back from this palette role.
    pal.setColor(QPalette::ButtonText, captionColour);
    setPalette(pal);
    setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::SetFlat(bool flat)
{
    flat_ = flat;
    update();
}

void SpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isDown();
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    if (!flat_) {
        const QRect inner = outer.adjusted(1, 1, -1, -1);
        // Light from the top left makes a frame look raised; swapping light and dark makes it look
        // sunken.
        if (pressed) {
            Bevel(p, outer, kDark, kHighlight);
            Bevel(p, inner, kShadow, kLight);
        } else {
            Bevel(p, outer, kHighlight, kDark);
            Bevel(p, inner, kLight, kShadow);
        }
    } else if (pressed || underMouse()) {
        if (pressed)
            Bevel(p, outer, kShadow, kHighlight);
        else
            Bevel(p, outer, kHighlight, kShadow);
    }
    p.setFont(font());
    p.setPen(palette().color(QPalette::ButtonText));
    // The caption moves one pixel right and down with the sunken frame.
    p.drawText(rect().translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter, text());
}

void SpeedButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // A flat button's frame depends on underMouse(), so it must be repainted when the pointer
    // arrives, and again when it leaves.
    update();
}

void SpeedButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace platform
