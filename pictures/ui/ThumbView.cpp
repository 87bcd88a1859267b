#include "pictures/ui/ThumbView.h"

#include <future>

#include <QMouseEvent>
#include <QPainter>

#include "pictures/core/ThumbFit.h"
#include "pictures/core/ThumbScale.h"

namespace pictures {
namespace {

// The classic three-dimensional system colours.
const QColor kShadow(128, 128, 128);
const QColor kHighlight(255, 255, 255);
const QColor kDarkShadow(64, 64, 64);
const QColor kLight(212, 208, 200);

enum class EdgeKind { SunkenOuter, SunkenInner };
enum Side { kTopLeft = 1, kBottomRight = 2, kRect = 3 };

// One line of a three-dimensional edge on the given sides of the rectangle
// [left, right) x [top, bottom). The bottom-right line owns the two corners
// where the colours meet.
void DrawEdge(QImage& surface, int left, int top, int right, int bottom, EdgeKind kind, int sides)
{
    if (right - left <= 0 || bottom - top <= 0)
        return;
    QPainter p(&surface);
    const QColor tl = kind == EdgeKind::SunkenOuter ? kShadow : kDarkShadow;
    const QColor br = kind == EdgeKind::SunkenOuter ? kHighlight : kLight;
    if (sides & kTopLeft) {
        p.fillRect(left, top, 1, bottom - top - 1, tl);
        p.fillRect(left, top, right - left - 1, 1, tl);
    }
    if (sides & kBottomRight) {
        p.fillRect(right - 1, top, 1, bottom - top, br);
        p.fillRect(left, bottom - 1, right - left, 1, br);
    }
}

// The picture at the size it is drawn: shrunk by area averaging, transparent
// pixels left empty and premultiplied, so that they fade into the background.
QImage DrawnPicture(const platform::Bitmap& bitmap, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !ShrinkPremultiplied(bitmap, width, height, reinterpret_cast<std::uint32_t*>(image.bits()),
                                               static_cast<std::size_t>(image.bytesPerLine() / 4)))
        return {};
    return image;
}

} // namespace

TThumbView::TThumbView(QWidget* owner) : QWidget(owner)
{
    resize(50, 50);
    // Every paint covers the whole control, yet it is not marked opaque: an
    // opaque child cuts a hole into the clip of the picture beneath it, and a
    // large picture drawn through a clip that is no rectangle goes through
    // the slow path of the raster engine (which starts its thread pool on the
    // way). What lies beneath is drawn first and covered again.
}

TThumbView::~TThumbView() = default;

void TThumbView::SetBitmap(const platform::Bitmap& bitmap, const QString& filename)
{
    if (!filename.isEmpty())
        filename_ = filename;
    TakeShrunk(); // a shrinking still under way is of the old bitmap
    thumbBitmap_ = bitmap;
    drawn_ = {};
    // Hidden, as before the window first shows, the shrinking waits for the
    // control to be shown (StartShrinking) or for the paint that needs it.
    if (!isVisible()) {
        surfaceCurrent_ = false;
        return;
    }
    Render();
    surfaceCurrent_ = true;
    repaint();
}

const QImage& TThumbView::Surface()
{
    if (!surfaceCurrent_ && !isVisible()) {
        Render();
        surfaceCurrent_ = true;
    }
    return surface_;
}

void TThumbView::Paint()
{
    Render();
    ShowSurface();
}

void TThumbView::DrawBevel()
{
    DrawFrame();
    ShowSurface();
}

void TThumbView::ShowSurface()
{
    surfaceCurrent_ = true;
    update();
}

void TThumbView::Render()
{
    const int W = width(), H = height();
    if (surface_.size() != size())
        surface_ = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    {
        QPainter p(&surface_);
        // Rectangle with the canvas's default pen: a black outline around the
        // BackColor fill.
        p.fillRect(0, 0, W, H, Qt::black);
        if (W > 2 && H > 2)
            p.fillRect(1, 1, W - 2, H - 2, backColor_);
        const ThumbPlacement fit = FitThumb(thumbBitmap_.Width, thumbBitmap_.Height, W, H);
        if (!thumbBitmap_.Empty() && fit.Width > 0 && fit.Height > 0) {
            if (drawn_.size() != QSize(fit.Width, fit.Height))
                drawn_ = TakeShrunk();
            if (drawn_.size() != QSize(fit.Width, fit.Height)) // resized since
                drawn_ = DrawnPicture(thumbBitmap_, fit.Width, fit.Height);
            p.drawImage(fit.Left, fit.Top, drawn_);
        }
    }
    if (bevel_)
        DrawFrame();
}

QImage TThumbView::TakeShrunk() { return shrunk_.valid() ? shrunk_.get() : QImage(); }

void TThumbView::StartShrinking()
{
    const ThumbPlacement fit = FitThumb(thumbBitmap_.Width, thumbBitmap_.Height, width(), height());
    if (shrunk_.valid() || thumbBitmap_.Empty() || fit.Width <= 0 || fit.Height <= 0 ||
        drawn_.size() == QSize(fit.Width, fit.Height))
        return;
    shrunk_ = std::async(std::launch::async,
                         [picture = thumbBitmap_, w = fit.Width, h = fit.Height] { return DrawnPicture(picture, w, h); });
}

void TThumbView::showEvent(QShowEvent*)
{
    // Just before the window maps. The picture is shrunk on a worker thread
    // while the window maps, is exposed and fills its new buffer; begun only
    // at the exposure, it was not done yet when the paint came to it, even
    // on two cores.
    if (surfaceCurrent_ || !drawn_.isNull())
        return;
    StartShrinking();
}

void TThumbView::DrawFrame()
{
    if (surface_.size() != size())
        return; // never painted: the first paint draws the frame
    const int W = width(), H = height();
    if (!mouseInside_) {
        DrawEdge(surface_, 0, 0, W, H, EdgeKind::SunkenInner, kBottomRight);
        DrawEdge(surface_, 0, 0, W, H, EdgeKind::SunkenOuter, kTopLeft);
    } else {
        DrawEdge(surface_, 0, 0, W, H, EdgeKind::SunkenInner, kTopLeft);
        DrawEdge(surface_, 0, 0, W, H, EdgeKind::SunkenOuter, kBottomRight);
        DrawEdge(surface_, 1, 1, W - 1, H - 1, EdgeKind::SunkenOuter, kRect);
    }
}

void TThumbView::paintEvent(QPaintEvent*)
{
    if (!surfaceCurrent_ || surface_.size() != size())
        Render();
    surfaceCurrent_ = false;
    QPainter(this).drawImage(rect(), surface_);
}

void TThumbView::PointerMoved(bool inside)
{
    mouseInside_ = inside;
    if (!bevel_)
        return;
    // Straight onto the surface: the picture is not redrawn, so a line drawn
    // while the pointer was inside stays until the next full paint.
    DrawBevel();
}

void TThumbView::enterEvent(QEnterEvent*) { PointerMoved(true); }

void TThumbView::leaveEvent(QEvent*) { PointerMoved(false); }

void TThumbView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
}

void TThumbView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = leftPressed_ && rect().contains(event->position().toPoint());
    leftPressed_ = false;
    if (click)
        emit clicked();
}

} // namespace pictures
