#pragma once
// TThumbView: shows one bitmap scaled down to fit, centred on a filled
// background, with an optional thin sunken frame that deepens while the pointer
// is over it. Knows nothing of the game.
#include <future>

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/base/Bitmap.h"

namespace pictures {

class TThumbView : public QWidget {
    Q_OBJECT
public:
    explicit TThumbView(QWidget* owner = nullptr);
    ~TThumbView() override;

    // Assigning these does not repaint; they show at the next paint.
    bool Bevel() const { return bevel_; }
    void SetBevel(bool on) { bevel_ = on; }
    QColor BackColor() const { return backColor_; }
    void SetBackColor(QColor colour) { backColor_ = colour; }

    const QString& Filename() const { return filename_; }
    bool MouseInside() const { return mouseInside_; }
    const platform::Bitmap& ThumbBitmap() const { return thumbBitmap_; }

    // Copies the bitmap with its transparency mark and paints at once (a
    // hidden control at its next paint). An empty file name leaves Filename
    // as it was.
    void SetBitmap(const platform::Bitmap& bitmap, const QString& filename);

    // Background, picture and frame, drawn onto the control's surface.
    void Paint();
    // Just the frame for the current pointer state, over whatever is there.
    void DrawBevel();

    // The control's surface as last drawn: what the screen shows of it; what
    // a hidden control would show.
    const QImage& Surface();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Render();
    // Shrinks the picture for the drawing on a worker thread, unless done.
    void StartShrinking();
    // That shrinking's picture, once it is done; null when none was started.
    QImage TakeShrunk();
    void DrawFrame();
    void ShowSurface();
    void PointerMoved(bool inside);

    bool bevel_ = true;
    QColor backColor_ = Qt::black;
    bool mouseInside_ = false;
    QString filename_;
    platform::Bitmap thumbBitmap_;
    // ThumbBitmap as last drawn, at the size it was drawn.
    QImage drawn_;
    std::future<QImage> shrunk_;
    QImage surface_;
    // The surface already holds what the next paint event has to show.
    bool surfaceCurrent_ = false;
    bool leftPressed_ = false;
};

} // namespace pictures
