/*
 * Shows one picture at its own size on a black 600 x 600 window, run modally until it is closed.
 * The constructor wires the click handler, then starts the sound and hands over the picture, which
 * is copied and converted once so that painting only draws the ready image. A left click inside
 * goes through the handler to StopSoundAndClose.
 */
#include "pictures/Vollbild.h"

#include <QMouseEvent>
#include <QPainter>

#include "media/SoundEffects.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace pictures {

CentredPicture::CentredPicture(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void CentredPicture::SetPicture(const platform::Bitmap& bitmap)
{
    bitmap_ = bitmap;
    // Drawn opaque whatever transparency mark the bitmap carries.
    bitmap_.Transparent = false;
    image_ = platform::ToQImage(bitmap_);
    if (!image_.isNull())
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    update();
}

// A picture 800 wide in a control 600 wide gives Left (600 - 800) / 2 = -100, so both sides are
// cut off equally.
FullSizePlacement CentredPicture::Placement() const { return PlaceFullSize(bitmap_.Width, bitmap_.Height, width(), height()); }

void CentredPicture::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    const FullSizePlacement at = Placement();
    painter.drawImage(QPoint(at.Left, at.Top), image_);
}

void CentredPicture::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void CentredPicture::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    // Cleared before the inside test, so a release outside also ends the click and the next one
    // needs a new press.
    pressed_ = false;
    if (rect().contains(event->position().toPoint()) && onClick_)
        platform::Guard(onClick_);
}

// The stop action captures the parameter because the base is built before sounds_ is bound.
TForm5::TForm5(QWidget* parent, const platform::Bitmap& picture, media::SoundEffects& sounds, bool soundOn)
    : ClosableWindow(parent, "Form5", tr("Vollbild (Schließen durch Mausklick innerhalb des Fensters)"),
                     QSize(kFullSizeArea, kFullSizeArea), [&sounds] { sounds.StopSound(); }),
      sounds_(sounds), soundOn_(soundOn)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new CentredPicture(this, "Image1", QRect(0, 0, kFullSizeArea, kFullSizeArea));
    Image1->SetOnClick([this] { Image1Click(); });

    // An error here leaves the rest undone; the window is shown all the same.
    platform::Guard([&] { FormCreate(picture); });
}

void TForm5::FormCreate(const platform::Bitmap& picture)
{
    // Runs first: if it throws, the picture is never set and the window stays black.
    sounds_.PlayLibrarySound("Foto", soundOn_, platform::ShowPlainMessage);
    Image1->SetPicture(picture);
}

void TForm5::Image1Click() { StopSoundAndClose(); }

void ShowFullSizePicture(QWidget* parent, const platform::Bitmap& picture, media::SoundEffects& sounds, bool soundOn)
{
    TForm5 form(parent, picture, sounds, soundOn);
    platform::ExecModal(form);
}

} // namespace pictures
