#pragma once
// The few controls the windows are built from: a picture, a bevelled panel and
// a label drawn straight onto its parent.
#include <functional>
#include <string>

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "platform/base/Bitmap.h"

namespace platform {

class ResourceModule;
class ReleaseRouting;

// The bitmap ready to draw: transparent pixels cleared, premultiplied.
QImage ToQImage(const Bitmap& bitmap);
// An opaque bitmap's own pixels as an image, shared rather than copied (a
// large picture then costs no second copy); a null image for a bitmap that
// is marked transparent or has pixels that are not fully opaque.
QImage OpaqueImage(const Bitmap& bitmap);

// Holds a copy of a bitmap (sharing its pixels) and draws it at its own size. Transparent drawing
// leaves out the pixels of the bitmap's transparent colour (the bottom-left
// pixel's colour, picked when the picture is assigned).
class PictureControl : public QWidget {
    Q_OBJECT
public:
    using MouseUpHandler = std::function<void(PictureControl& sender, Qt::MouseButton button)>;

    explicit PictureControl(QWidget* parent, const QString& name, QRect geometry);

    // Copies the bitmap. With AutoSize the control takes its size.
    void SetPicture(const Bitmap& bitmap);
    // A sharper rendering of the same picture for screens with a device
    // pixel ratio above 1; drawn in the same place.
    void SetHiDpiPicture(const Bitmap& bitmap);
    const Bitmap& Picture() const { return bitmap_; }
    const Bitmap& HiDpiPicture() const { return hiDpi_; }
    // Takes both renderings of another control's picture.
    void CopyPictureFrom(const PictureControl& other);

    void SetTransparent(bool on);
    bool Transparent() const { return transparent_; }
    void SetAutoSize(bool on) { autoSize_ = on; }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // A left release goes to the control on which the button was pressed,
    // wherever it is released; right and middle releases go to the control
    // under the pointer, whichever control of its window took the press. A
    // hidden control takes no clicks.
    void SetOnMouseUp(MouseUpHandler handler);
    void SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ReleaseRouting;
    void Rebuild();
    void DeliverMouseUp(Qt::MouseButton button);

    Bitmap bitmap_;
    Bitmap hiDpi_;
    QImage image_;
    QImage hiDpiImage_;
    bool transparent_ = false;
    bool autoSize_ = false;
    int tag_ = 0;
    MouseUpHandler onMouseUp_;
    std::function<void()> onClick_;
};

// Loads the bitmap resource `name` into the control, with its double-density
// twin "<name>@2X" where the module has one and the screen is dense.
void LoadPictureResource(PictureControl& control, const ResourceModule& module, const std::string& name);
// The same with the picture already decoded (ahead of time, by the caller).
void LoadPictureResource(PictureControl& control, Bitmap picture, const ResourceModule& module, const std::string& name);

// A panel with an outer raised and an inner lowered bevel and a caption.
class BevelPanel : public QWidget {
    Q_OBJECT
public:
    BevelPanel(QWidget* parent, const QString& name, QRect geometry);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetCaptionAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    void SetColors(QColor background, QColor text);
    void SetBevelWidth(int width) { bevelWidth_ = width; }
    enum class Bevel { None, Raised, Lowered };
    void SetBevels(Bevel outer, Bevel inner)
    {
        outer_ = outer;
        inner_ = inner;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
    QColor background_ = Qt::black;
    QColor text_ = Qt::red;
    int bevelWidth_ = 2;
    Bevel outer_ = Bevel::Raised;
    Bevel inner_ = Bevel::Lowered;
};

// A label without background, drawn over whatever lies beneath it.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect geometry, const QFont& font, QColor colour);

// Fonts by the family names the windows were designed with, sized in pixels.
QFont DesignFont(const QString& family, int pixelSize, bool bold = false);

} // namespace platform
