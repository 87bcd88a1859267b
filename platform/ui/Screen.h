#pragma once
// The size of the primary screen, and placing windows on it.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The primary screen's size; empty without a screen.
QSize ScreenSize();

// Where the outer frame of a window with this client size and these frame
// extents goes so that it sits in the middle of `area`.
QPoint CentredFrameTopLeft(QRect area, QSize client, QMargins frame);

// Centres a top-level window, title bar and border included, on the primary
// screen's work area, before it is shown: the window manager is asked for the
// frame it will give the window, and the window is never moved after it has
// appeared. Showing the window waits for the answer in the event loop, which
// goes on meanwhile but holds the player's input back, for two seconds at
// most. Where the window manager does not tell, the frame of the window's
// parent stands in.
void CentreOnScreen(QWidget& window);

} // namespace platform
