#pragma once
// The size of the primary screen; tests can pretend another one.
#include <QSize>

namespace platform {

QSize ScreenSize();
void SetScreenSizeForTesting(QSize size);  // an invalid size restores the real one

} // namespace platform
