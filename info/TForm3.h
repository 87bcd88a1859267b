#pragma once
// The info window TForm3: credits and three links over the background
// picture, "Intro" from the sound library while it opens.
#include "platform/ui/ClosableWindow.h"
#include "platform/ui/LinkControls.h"
#include "platform/ui/SpeedButton.h"

class QLabel;

namespace media {
class SoundEffects;
} // namespace media

namespace info {

class TForm3 : public platform::ClosableWindow {
    Q_OBJECT
public:
    // Its sound plays through `sounds` while soundOn, the main window's
    // sound-effects switch (Soundeffekte1), is set; language is the one the
    // game speaks, which picks the link pictures.
    // Its links open their addresses through openUrl.
    TForm3(QWidget* parent, media::SoundEffects& sounds, platform::UrlOpener openUrl, bool soundOn,
           const QString& language = QStringLiteral("de"));

    platform::PictureControl* Image1 = nullptr;
    QLabel* Label6 = nullptr;
    platform::LinkPicture* ProUrlImage3 = nullptr;
    platform::LinkLabel* ProUrlLabel1 = nullptr;
    platform::LinkPicture* ProUrlImage1 = nullptr;
    platform::LinkLabel* ProUrlLabel2 = nullptr;
    platform::LinkPicture* ProUrlImage2 = nullptr;
    platform::LinkLabel* ProUrlLabel3 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    platform::SpeedButton* RxSpeedButton2 = nullptr;

private:
    void FormCreate();
    void BuildControls();
    void SpeedButton1Click();

    media::SoundEffects& sounds_;
    platform::UrlOpener openUrl_;
    bool soundOn_;
    QString language_;
};

// Programminfo1Click and the first activation: makes the window, shows it
// modally, destroys it.
void ShowInfoWindow(QWidget* parent, media::SoundEffects& sounds, const platform::UrlOpener& openUrl, bool soundOn,
                    const QString& language = QStringLiteral("de"));

} // namespace info
