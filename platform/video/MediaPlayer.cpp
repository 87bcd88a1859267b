/*
 * Connects the AVI device to Qt widgets. Open creates the device and, for a clip with pictures and
 * a Display, a VideoSurface inside that control; Play starts the device and a single-shot timer.
 * Tick then asks the device for its next step, hands a new picture to the surface and restarts the
 * timer with the wait it was given, until playback is finished. Outcomes go through PostNotify
 * into the event queue and reach OnNotify in event().
 */
#include "platform/video/MediaPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>

#include "platform/audio/Audio.h"
#include "platform/base/Errors.h"
#include "platform/base/Texts.h"
#include "platform/ui/Application.h"
#include "platform/video/AviDevice.h"

namespace platform {
namespace {

const QEvent::Type kNotifyEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class NotifyEvent : public QEvent {
public:
    explicit NotifyEvent(TMPNotifyValues value) : QEvent(kNotifyEvent), Value(value) {}
    TMPNotifyValues Value;
};

bool IsAviFile(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0;
}

} // namespace

VideoSurface::VideoSurface(QWidget* display) : QWidget(display)
{
    // Clicks go to the display control beneath, as if the video were painted on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void VideoSurface::SetFrame(std::shared_ptr<const video::VideoFrame> frame)
{
    frame_ = std::move(frame);
    // QImage only refers to these pixels, so frame_ and image_ must change together, and frame_
    // must not be let go while image_ is in use.
    image_ = QImage(reinterpret_cast<const uchar*>(frame_->Pixels.data()), frame_->Width, frame_->Height, frame_->Width * 4,
                    QImage::Format_RGB32);
    if (size() != image_.size())
        setGeometry(0, 0, image_.width(), image_.height());
    if (!isVisible())
        show();
    update();
}

void VideoSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, image_);
}

TMediaPlayer::TMediaPlayer(QWidget* owner, video::DecoderModule& decoder, audio::Mixer* mixer)
    : QWidget(owner), decoder_(decoder), mixer_(mixer)
{
    setVisible(false);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

TMediaPlayer::~TMediaPlayer()
{
    timer_.stop();
    device_.reset();
    surface_.reset();
}

void TMediaPlayer::Open()
{
    Close();
    const bool avi = DeviceType == dtAVIVideo || (DeviceType == dtAutoSelect && IsAviFile(FileName));
    if (!avi)
        throw EMCIDeviceError(CHROMALIA_TR_NOOP("Texts", "Der Gerätetyp wird nicht unterstützt"));
    device_ = std::make_unique<video::AviDevice>(FileName.toStdString(), decoder_, mixer_);
    if (Display && device_->Width() > 0) {
        surface_ = std::make_unique<VideoSurface>(Display);
        // A display destroyed first deletes the surface as its child, so ownership is given up to
        // avoid a second delete. When the player resets surface_ itself, the pointer is already
        // empty and this does nothing.
        connect(surface_.get(), &QObject::destroyed, this, [this] { static_cast<void>(surface_.release()); });
        surface_->setGeometry(0, 0, device_->Width(), device_->Height());
        surface_->hide(); // until the first picture arrives
        if (Still)
            if (std::shared_ptr<const video::VideoFrame> still = device_->LastFrame()) {
                ++framesShown_;
                surface_->SetFrame(std::move(still));
            }
    }
}

void TMediaPlayer::Close()
{
    timer_.stop();
    if (notifyPending_)
        PostNotify(nvAborted);
    device_.reset();
    surface_.reset();
}

void TMediaPlayer::Play()
{
    if (!device_)
        throw EMCIDeviceError(CHROMALIA_TR_NOOP("Texts", "Kein MCI-Gerät geöffnet"));
    // If the device is still playing, its Play below changes nothing: the running playback goes on
    // and its end then counts for the new request.
    if (notifyPending_)
        PostNotify(nvSuperseded);
    if (!device_->Play())
        return;
    notifyPending_ = true;
    if (!timer_.isActive())
        timer_.start(0);
}

void TMediaPlayer::Loaded()
{
    if (AutoOpen)
        Open();
}

bool TMediaPlayer::Playing() const { return device_ && device_->Playing(); }

QImage TMediaPlayer::CurrentFrame() const { return surface_ ? surface_->Image() : QImage(); }

void TMediaPlayer::Tick()
{
    if (!device_)
        return;
    const video::AviDevice::Step step = device_->Advance(video::AviDevice::Clock::now());
    // With Still set, pictures are taken from the device and dropped, which keeps its clock and
    // end unchanged.
    if (step.Frame && !Still) {
        ++framesShown_;
        if (surface_)
            surface_->SetFrame(step.Frame);
    }
    if (step.Finished) {
        if (notifyPending_)
            PostNotify(step.Failed ? nvFailure : nvSuccessful);
        return;
    }
    timer_.start(step.Wait);
}

void TMediaPlayer::PostNotify(TMPNotifyValues value)
{
    // Cleared before posting, so a request is notified at most once.
    notifyPending_ = false;
    // Delivered as a message, so the handler runs between other events and
    // never inside Close or Play; dropped if the player is destroyed first.
    QCoreApplication::postEvent(this, new NotifyEvent(value));
}

bool TMediaPlayer::event(QEvent* event)
{
    if (event->type() == kNotifyEvent) {
        // Stored on delivery rather than on posting, so that with two notifications queued the
        // handler sees the value belonging to each.
        notifyValue_ = static_cast<NotifyEvent*>(event)->Value;
        if (OnNotify)
            Guard([&] { OnNotify(*this); });
        return true;
    }
    return QWidget::event(event);
}

} // namespace platform
