#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {
namespace {
QSize& Pretended()
{
    static QSize size;
    return size;
}
} // namespace

QSize ScreenSize()
{
    if (Pretended().isValid())
        return Pretended();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

void SetScreenSizeForTesting(QSize size) { Pretended() = size; }

} // namespace platform
