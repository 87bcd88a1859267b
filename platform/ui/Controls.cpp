#include "platform/ui/Controls.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"

namespace platform {

namespace {

void ReleaseStorage(void* holder) { delete static_cast<std::shared_ptr<const PixelBuffer::Storage>*>(holder); }

bool Opaque(const Bitmap& bitmap)
{
    if (bitmap.Transparent)
        return false;
    return std::all_of(bitmap.Pixels.begin(), bitmap.Pixels.end(), [](std::uint32_t p) { return qAlpha(p) == 255; });
}

bool Complete(const Bitmap& bitmap)
{
    return !bitmap.Empty() && bitmap.Pixels.size() >= static_cast<std::size_t>(bitmap.Width) * bitmap.Height;
}

} // namespace

QImage OpaqueImage(const Bitmap& bitmap)
{
    // The pixels already are 0xFFRRGGBB, what the image format wants.
    if (!Complete(bitmap) || !Opaque(bitmap))
        return {};
    auto* holder = new std::shared_ptr<const PixelBuffer::Storage>(bitmap.Pixels.Shared());
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels.data()), bitmap.Width, bitmap.Height,
                  static_cast<qsizetype>(bitmap.Width) * 4, QImage::Format_RGB32, ReleaseStorage, holder);
}

QImage ToQImage(const Bitmap& bitmap)
{
    if (!Complete(bitmap))
        return {};
    if (QImage image = OpaqueImage(bitmap); !image.isNull())
        return image;
    // Written premultiplied in one pass: converting afterwards would touch a
    // second full-size image.
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < bitmap.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint32_t* src = &bitmap.Pixels[static_cast<std::size_t>(y) * bitmap.Width];
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::uint32_t p = src[x];
            if (bitmap.Transparent && (p & 0xFFFFFFu) == (bitmap.TransparentColor & 0xFFFFFFu))
                line[x] = 0u;
            else
                line[x] = qAlpha(p) == 255 ? p : qPremultiply(p);
        }
    }
    return image;
}

PictureControl::PictureControl(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureControl::SetPicture(const Bitmap& bitmap)
{
    bitmap_ = bitmap;
    hiDpi_ = {};
    hiDpiImage_ = {};
    if (transparent_ && !bitmap_.Empty())
        bitmap_.MarkTransparentAuto();
    Rebuild();
    if (autoSize_)
        resize(bitmap_.Width, bitmap_.Height);
}

void PictureControl::SetHiDpiPicture(const Bitmap& bitmap)
{
    hiDpi_ = bitmap;
    if (transparent_ && !hiDpi_.Empty())
        hiDpi_.MarkTransparentAuto();
    hiDpiImage_ = {};
    update();
}

void PictureControl::CopyPictureFrom(const PictureControl& other)
{
    SetPicture(other.bitmap_);
    if (!other.hiDpi_.Empty())
        SetHiDpiPicture(other.hiDpi_);
}

void PictureControl::SetTransparent(bool on)
{
    transparent_ = on;
    if (on && !bitmap_.Empty())
        bitmap_.MarkTransparentAuto();
    else
        bitmap_.Transparent = false;
    Rebuild();
}

// The images for drawing are made at the first paint that needs them: a
// hidden holder such as BKG or ibuf never pays for one, and the sharper
// picture is converted only on a screen that shows it.
void PictureControl::Rebuild()
{
    image_ = {};
    update();
}

void PictureControl::paintEvent(QPaintEvent*)
{
    if (bitmap_.Empty())
        return;
    QPainter painter(this);
    if (!hiDpi_.Empty() && devicePixelRatioF() > 1.0) {
        if (hiDpiImage_.isNull()) {
            hiDpiImage_ = ToQImage(hiDpi_);
            hiDpiImage_.setDevicePixelRatio(2.0);
        }
        painter.drawImage(QPointF(0, 0), hiDpiImage_);
        return;
    }
    if (image_.isNull())
        image_ = ToQImage(bitmap_);
    painter.drawImage(QPointF(0, 0), image_);
}

// The window system hands a release to the control that took the press, which
// may be any control of the window (a panel, the thumbnail, the background).
// Right and middle releases belong to the picture control under the pointer
// instead; watched at the windows, every such release is seen exactly once and
// before any control has it.
class ReleaseRouting : public QObject {
public:
    // Once per application: the filter is a child of the application object,
    // found there again and gone with it.
    static void Install()
    {
        if (!qApp || qApp->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly))
            return;
        auto* routing = new ReleaseRouting(qApp);
        routing->setObjectName(kName);
        qApp->installEventFilter(routing);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWindowType())
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const Qt::MouseButton button = mouse->button();
        if (button != Qt::RightButton && button != Qt::MiddleButton)
            return false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != watched)
                continue;
            QWidget* under = top->childAt(top->mapFromGlobal(mouse->globalPosition().toPoint()));
            if (auto* target = qobject_cast<PictureControl*>(under))
                target->DeliverMouseUp(button);
            break;
        }
        return false; // the pressing control still gets its release
    }

private:
    using QObject::QObject;
    static constexpr QLatin1StringView kName{"chromalia-release-routing"};
};

void PictureControl::SetOnMouseUp(MouseUpHandler handler)
{
    onMouseUp_ = std::move(handler);
    ReleaseRouting::Install();
}

void PictureControl::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PictureControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return; // ReleaseRouting has delivered it where it belongs
    DeliverMouseUp(Qt::LeftButton);
    if (rect().contains(event->position().toPoint()) && onClick_)
        Guard(onClick_);
}

void PictureControl::DeliverMouseUp(Qt::MouseButton button)
{
    if (!onMouseUp_ || !isVisible())
        return;
    Guard([&] { onMouseUp_(*this, button); });
}

void LoadPictureResource(PictureControl& control, const ResourceModule& module, const std::string& name)
{
    LoadPictureResource(control, LoadBitmapResource(module, name), module, name);
}

void LoadPictureResource(PictureControl& control, Bitmap picture, const ResourceModule& module, const std::string& name)
{
    control.SetPicture(std::move(picture));
    // The sharper rendering costs time and memory; only dense screens get it.
    if (qApp->devicePixelRatio() <= 1.0)
        return;
    const Bitmap hiDpi = LoadBitmapResource(module, name + "@2X");
    if (!hiDpi.Empty())
        control.SetHiDpiPicture(hiDpi);
}

BevelPanel::BevelPanel(QWidget* parent, const QString& name, QRect geometry) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void BevelPanel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void BevelPanel::SetColors(QColor background, QColor text)
{
    background_ = background;
    text_ = text;
    update();
}

namespace {

// Classic three-dimensional colours of the window system.
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

void Frame(QPainter& p, QRect& r, int width, bool raised)
{
    const QColor topLeft = raised ? kHighlight : kShadow;
    const QColor bottomRight = raised ? kShadow : kHighlight;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, background_);
    if (outer_ != Bevel::None)
        Frame(p, r, bevelWidth_, outer_ == Bevel::Raised);
    if (inner_ != Bevel::None)
        Frame(p, r, bevelWidth_, inner_ == Bevel::Raised);
    if (caption_.isEmpty())
        return;
    p.setFont(font());
    p.setPen(text_);
    p.drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(alignment_ | Qt::AlignVCenter), caption_);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect geometry, const QFont& font, QColor colour)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    // Designed sizes fit the original fonts; ours may be a little wider, and a
    // caption must never be cut.
    const QSize needed = QFontMetrics(font).size(0, caption);
    geometry.setWidth(std::max(geometry.width(), needed.width()));
    geometry.setHeight(std::max(geometry.height(), needed.height()));
    label->setGeometry(geometry);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFont DesignFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace platform
