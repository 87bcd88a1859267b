#pragma once
// The size of the primary screen, and placing windows on it; tests can
// pretend another size.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

QSize ScreenSize();
void SetScreenSizeForTesting(QSize size); // an invalid size restores the real one

// Where the outer frame of a window with this client size and these frame
// extents goes so that it sits in the middle of `area`.
QPoint CentredFrameTopLeft(QRect area, QSize client, QMargins frame);

// Centres a top-level window, title bar and border included, on the primary
// screen's work area, before it is shown: the window manager is asked for
// the frame it will give the window, and the window is never moved after it
// has appeared. Where the window manager does not tell, the frame of the last
// window it framed stands in.
void CentreOnScreen(QWidget& window);

} // namespace platform
