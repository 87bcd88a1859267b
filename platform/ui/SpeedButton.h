#pragma once
// The speed button of the windows: a caption over whatever lies behind it (its
// face is never painted) and a bevelled frame. It never takes the focus.
#include <QAbstractButton>

namespace platform {

class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    // The caption is drawn in `font` and `captionColour`.
    SpeedButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry, const QFont& font,
                QColor captionColour);

    // Raised (the default): a two-pixel raised frame, sunken while pressed.
    // Flat: only the caption shows until the pointer is over the button; then
    // a one-pixel raised frame, sunken while pressed.
    void SetFlat(bool flat);
    bool Flat() const { return flat_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool flat_ = false;
};

} // namespace platform
