#include "platform/ui/ClosableWindow.h"

#include <QKeyEvent>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace platform {

ClosableWindow::ClosableWindow(QWidget* parent, const QString& name, const QString& caption, QSize clientSize,
                               std::function<void()> stopSound)
    : QDialog(parent), stopSound_(std::move(stopSound))
{
    setObjectName(name);
    setWindowTitle(caption);
    // A fixed dialog frame without system menu, close, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(clientSize);
    CentreOnScreen(*this);
}

void ClosableWindow::StopSoundAndClose()
{
    if (stopSound_)
        stopSound_();
    close();
}

void ClosableWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool closingKey = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!closingKey || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down since before the window opened repeats into it: only a
    // fresh press closes.
    if (!event->isAutoRepeat())
        Guard([this] { StopSoundAndClose(); });
}

} // namespace platform
