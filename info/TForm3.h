#pragma once
// The info window TForm3: credits and three links over the background
// picture, "Intro" from the sound library while it opens.
#include <QAbstractButton>
#include <QDialog>

class QLabel;

namespace platform {
class LinkLabel;
class LinkPicture;
class PictureControl;
} // namespace platform

namespace info {

// A speed button whose face is the picture behind it: a raised frame, sunken
// while pressed, and the caption on top.
class TransparentSpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    TransparentSpeedButton(QWidget* parent, const QString& name, const QString& caption, QRect geometry);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TForm3 : public QDialog {
    Q_OBJECT
public:
    // soundOn is the main window's sound-effects switch (Soundeffekte1).
    TForm3(QWidget* parent, bool soundOn);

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
    TransparentSpeedButton* RxSpeedButton2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    void SpeedButton1Click();

    bool soundOn_;
};

// Programminfo1Click and the first activation: makes the window, shows it
// modally, destroys it.
void ShowInfoWindow(QWidget* parent, bool soundOn);

} // namespace info
