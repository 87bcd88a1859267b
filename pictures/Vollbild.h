#pragma once
// The full-size picture window TForm5: the current reward picture at its own
// size, centred on black; a click anywhere closes it, as do Escape and Return.
#include <functional>

#include <QImage>
#include <QWidget>

#include "pictures/core/FullSizePlacement.h"
#include "platform/base/Bitmap.h"
#include "platform/ui/ClosableWindow.h"

namespace media {
class SoundEffects;
} // namespace media

namespace pictures {

// A picture drawn at its own size, centred and cut off at the edges, always
// opaque. A left click (press and release inside) goes to the click handler.
class CentredPicture : public QWidget {
    Q_OBJECT
public:
    CentredPicture(QWidget* parent, const QString& name, QRect geometry);

    void SetPicture(const platform::Bitmap& bitmap);
    const platform::Bitmap& Picture() const { return bitmap_; }
    // Top-left corner of the picture within the control.
    FullSizePlacement Placement() const;
    void SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    platform::Bitmap bitmap_;
    QImage image_;
    bool pressed_ = false;
    std::function<void()> onClick_;
};

class TForm5 : public platform::ClosableWindow {
    Q_OBJECT
public:
    // Its sound plays through `sounds` while soundOn, the main window's
    // sound-effects switch (Soundeffekte1), is set.
    TForm5(QWidget* parent, const platform::Bitmap& picture, media::SoundEffects& sounds, bool soundOn);

    CentredPicture* Image1 = nullptr;

private:
    void FormCreate(const platform::Bitmap& picture);
    void Image1Click();

    media::SoundEffects& sounds_;
    bool soundOn_;
};

// ThumbView1Click: makes the window with a copy of picture (the main window's
// current reward picture), shows it modally and destroys it.
void ShowFullSizePicture(QWidget* parent, const platform::Bitmap& picture, media::SoundEffects& sounds, bool soundOn);

} // namespace pictures
