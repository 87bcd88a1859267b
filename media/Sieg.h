#pragma once
// TForm2, the victory screen: a small borderless window in the middle of the
// screen that plays the victory video and closes itself when it is over.
#include <QDialog>
#include <QString>

#include "platform/resources/ResourceModule.h"

namespace platform {
class BevelPanel;
class TMediaPlayer;
namespace audio {
class Mixer;
} // namespace audio
namespace video {
class DecoderModule;
}
} // namespace platform

namespace media {

class TXMediaPlayer;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // The video is a resource of `module`, the program's own unless a test
    // has another, in the cut of the language the game speaks, decoded
    // through `decoder`, its sound on `mixer`.
    TForm2(platform::video::DecoderModule& decoder, platform::audio::Mixer* mixer, QWidget* parent = nullptr,
           const platform::ResourceModule& module = platform::ProgramModule(), const QString& language = QStringLiteral("de"));
    ~TForm2() override;

    void FormActivate();
    void xmpNotify(platform::TMediaPlayer& sender);

    TXMediaPlayer* Player() const { return xmp; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Only while no video plays (it could not be opened or started): a click
    // or Escape closes the window at once; it closes by itself shortly after
    // anyway, so a broken video never holds the game up.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Stuck() const;

    platform::BevelPanel* Panel1 = nullptr;
    platform::BevelPanel* Panel2 = nullptr;
    TXMediaPlayer* xmp = nullptr;
    bool activated_ = false;
    QString language_;
};

// Creates the victory screen, shows it modally until the video is over and
// destroys it again. A `still` screen (calm mode) holds one picture of the
// clip while its fanfare plays, for as long as the clip lasts.
void ShowVictoryScreen(QWidget* parent, platform::video::DecoderModule& decoder, platform::audio::Mixer* mixer,
                       const platform::ResourceModule& module = platform::ProgramModule(),
                       const QString& language = QStringLiteral("de"), bool still = false);

} // namespace media
