#pragma once
// The media player control: opens a file on a media device, plays it with a
// notification at the end, draws the video into a display control. Invisible
// unless shown; the program never shows its buttons.
#include <functional>
#include <memory>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace audio {
class Mixer;
} // namespace audio

namespace video {
class AviDevice;
class DecoderModule;
struct VideoFrame;
} // namespace video

// The media player's device types: none chosen yet, or the one device there
// is, which plays AVI video.
enum TMPDeviceTypes { dtAutoSelect, dtAVIVideo };

enum TMPNotifyValues { nvSuccessful, nvSuperseded, nvAborted, nvFailure };

class VideoSurface;

class TMediaPlayer : public QWidget {
    Q_OBJECT
public:
    // The device decodes with `decoder` and plays its sound on `mixer` (none:
    // silently, on the wall clock); both outlive the player.
    TMediaPlayer(QWidget* owner, video::DecoderModule& decoder, audio::Mixer* mixer);
    // Closes a device that is still open and waits for it; no notification.
    ~TMediaPlayer() override;

    TMPDeviceTypes DeviceType = dtAutoSelect;
    QString FileName;
    bool AutoOpen = false;
    // The control the video is drawn into, at its own size from the top left.
    QPointer<QWidget> Display;
    // Set before Open: the display holds one picture, the clip's last, from
    // the open to the end, while the sound and the length stay the clip's.
    bool Still = false;
    // Runs on the main thread when a playback asked with Play is over:
    // completed, superseded by another Play, aborted by Close, or failed.
    std::function<void(TMediaPlayer& sender)> OnNotify;

    // Opens FileName on the device of DeviceType (chosen by the file's
    // extension when none is), closing an open device first. Raises
    // EMCIDeviceError with the device's text on failure.
    void Open();
    // Closes the device if one is open; never raises.
    void Close();
    // Starts playback and returns at once; the end is notified. Raises
    // EMCIDeviceError "Kein MCI-Gerät geöffnet" without an open device. A
    // device that cannot start is not reported.
    void Play();

    // Called once the control's properties are set: opens the device when
    // AutoOpen is set.
    virtual void Loaded();

    TMPNotifyValues NotifyValue() const { return notifyValue_; }
    bool DeviceOpen() const { return device_ != nullptr; }
    bool Playing() const;
    // The picture last shown (null when none); for tests and benchmarks.
    QImage CurrentFrame() const;
    int FramesShown() const { return framesShown_; }

protected:
    bool event(QEvent* event) override;

private:
    void Tick();
    void PostNotify(TMPNotifyValues value);

    video::DecoderModule& decoder_;
    audio::Mixer* mixer_;
    std::unique_ptr<video::AviDevice> device_;
    // Lives in the display control: the player owns it, unless the display
    // goes first and takes it along.
    std::unique_ptr<VideoSurface> surface_;
    QTimer timer_;
    bool notifyPending_ = false;
    TMPNotifyValues notifyValue_ = nvSuccessful;
    int framesShown_ = 0;
};

// Draws the frames of a device into its display control.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* display);
    void SetFrame(std::shared_ptr<const video::VideoFrame> frame);
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const video::VideoFrame> frame_; // keeps image_'s pixels alive
    QImage image_;
};

} // namespace platform
