#pragma once
// The AVIVideo device: one open clip, decoded on a thread of its own, its
// sound on the mixer's media voice and its pictures handed out by the
// presentation clock. Plain C++; the media player control draws the frames.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Texts.h"
#include "platform/video/DecoderModule.h"
#include "platform/video/MediaPlugin.h"

namespace platform::audio {
class Mixer;
}

namespace platform::video {

// The device's text for a decoder result; "Unbekannter Fehlercode" for a
// result it has no text for.
Text DeviceErrorText(int result);

struct VideoFrame {
    int Width = 0;
    int Height = 0;
    std::int64_t PtsUs = 0;
    std::vector<std::uint32_t> Pixels; // 0xffRRGGBB, rows of Width
};

class AviDevice {
public:
    using Clock = std::chrono::steady_clock;

    // Opens `path` with the decoder module; raises EMCIDeviceError with the
    // device's text when the module is missing or the file cannot be played.
    // Without a mixer the clip plays silently on the wall clock.
    AviDevice(std::string path, DecoderModule& decoder, audio::Mixer* mixer);
    ~AviDevice(); // stops playback and waits for the decoding thread
    AviDevice(const AviDevice&) = delete;
    AviDevice& operator=(const AviDevice&) = delete;

    int Width() const { return info_.width; }
    int Height() const { return info_.height; }
    bool HasAudio() const { return info_.audio_rate > 0; }
    std::int64_t DurationUs() const { return info_.duration_us; }
    // The clip's last picture, decoded from the file opened afresh; nothing
    // when it has none or cannot be decoded. Playback is left as it is.
    std::shared_ptr<const VideoFrame> LastFrame() const;

    // Starts playback from the beginning unless it is already under way.
    // False when the device cannot start (the clip cannot be reopened).
    bool Play();
    void Stop();
    bool Playing() const { return playing_; }

    struct Step {
        std::shared_ptr<const VideoFrame> Frame; // a new picture to show, if any
        bool Finished = false;                   // playback is over
        bool Failed = false;                     // ... because decoding failed
        std::chrono::milliseconds Wait{0};       // until the next call is due
    };
    // Called on the presenting thread: feeds the sound, picks the picture due
    // at `now` (dropping late ones) and tells when to come back.
    Step Advance(Clock::time_point now);

    // Clip time in microseconds as the picture follows it.
    std::int64_t MediaTimeUs() const { return clockUs_; }

private:
    // Runs on the decoding thread, which closes the clip when it ends.
    void DecodeLoop(ClipPtr clip);
    void StopThread();
    std::int64_t ReadClock(Clock::time_point now);

    const ChromaliaMediaApi* api_ = nullptr;
    std::string path_;
    audio::Mixer* mixer_ = nullptr;
    ChromaliaMediaInfo info_{};
    ClipPtr fresh_; // opened and not yet played from

    // Shared with the decoding thread.
    std::mutex mutex_;
    std::condition_variable space_;
    std::deque<std::shared_ptr<const VideoFrame>> frames_;
    std::size_t frameBytes_ = 0;
    std::deque<std::vector<std::byte>> sound_;
    std::size_t soundBytes_ = 0;
    bool stop_ = false;
    bool decodeEnded_ = false;
    bool decodeFailed_ = false;
    std::thread thread_;

    // Presenting thread only.
    bool playing_ = false;
    Clock::time_point start_{};
    std::int64_t clockUs_ = 0;
    std::int64_t soundFedFrames_ = 0;
    std::int64_t lastSoundUs_ = 0;
    Clock::time_point lastSoundAt_{};
    std::int64_t lastPtsUs_ = -1;  // of the last picture taken
    std::int64_t frameUs_ = 66667; // how long that picture stands
};

} // namespace platform::video
