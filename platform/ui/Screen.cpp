#include "platform/ui/Screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {
QSize& Pretended()
{
    static QSize size;
    return size;
}

// The extents the window manager gave the last window it framed: a better
// guess for the next window than none at all.
QMargins& LastFrame()
{
    static QMargins frame;
    return frame;
}

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Waits for the window's first exposure, when the window manager has framed
// it, and moves the frame to the centre should it sit elsewhere. Once only:
// later the player may put the window wherever they like.
class FramePlacement : public QObject {
public:
    explicit FramePlacement(QWidget& window) : QObject(&window), window_(window)
    {
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            // The native window exists from the first showing on.
            if (event->type() == QEvent::Show && window_.windowHandle())
                window_.windowHandle()->installEventFilter(this);
            return false;
        }
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        const QMargins frame = static_cast<QWindow*>(watched)->frameMargins();
        LastFrame() = frame;
        const QRect area = WorkArea();
        if (area.isValid()) {
            const QPoint wanted = CentredFrameTopLeft(area, window_.size(), frame);
            if (window_.frameGeometry().topLeft() != wanted)
                window_.move(wanted);
        }
        watched->removeEventFilter(this);
        window_.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

QSize ScreenSize()
{
    if (Pretended().isValid())
        return Pretended();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void SetScreenSizeForTesting(QSize size) { Pretended() = size; }

QPoint CentredFrameTopLeft(QRect area, QSize client, QMargins frame)
{
    const QSize outer = client.grownBy(frame);
    return {area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2};
}

void CentreOnScreen(QWidget& window)
{
    const QRect area = WorkArea();
    if (!area.isValid())
        return;
    const QWindow* handle = window.windowHandle();
    const bool framed = handle && handle->isExposed();
    window.move(CentredFrameTopLeft(area, window.size(), framed ? handle->frameMargins() : LastFrame()));
    if (!framed)
        new FramePlacement(window);
}

} // namespace platform
