#pragma once
// The base of the secondary windows that the player closes himself: a fixed
// dialog frame without title-bar buttons, centred on the screen, closed only
// by its own close control, whose handler stops the window's sound first.
// Escape and Return (either Enter key) do exactly what that control does.
#include <functional>

#include <QDialog>

namespace platform {

class ClosableWindow : public QDialog {
    Q_OBJECT
public:
    // stopSound silences whatever sound plays; it may be empty.
    ClosableWindow(QWidget* parent, const QString& name, const QString& caption, QSize clientSize,
                   std::function<void()> stopSound);

protected:
    // What the close control does: stop the sound, then close the window.
    void StopSoundAndClose();
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> stopSound_;
};

} // namespace platform
