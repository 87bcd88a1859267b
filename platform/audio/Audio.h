#pragma once
// Sound output: one mixer with two voices over the machine's audio device.
//
//  - The effects voice plays one clip at a time. A new clip cuts the one in
//    progress off at once; StopEffect silences it. Nothing is queued.
//  - The media voice plays a stream of PCM that its owner queues piece by
//    piece (the victory video's sound track). The effects voice neither cuts
//    nor stops it. Its clock, MediaFramesPlayed(), is what the picture syncs to.
//
// Every call returns at once: the device is opened on a background thread at
// the first request and closed again after a short idle time, so an idle
// program uses no CPU. Without a device everything is silent, nothing is
// reported, and the media clock runs on wall-clock time instead.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform::audio {

enum class SampleType : std::uint8_t {
    U8,  // unsigned 8 bit, silence at 128
    S16, // signed 16 bit, little-endian
};

struct PcmFormat {
    int Rate = 22050; // frames per second
    int Channels = 1; // 1 or 2, interleaved
    SampleType Type = SampleType::U8;

    int BytesPerSample() const { return Type == SampleType::U8 ? 1 : 2; }
    int BytesPerFrame() const { return Channels * BytesPerSample(); }
    // Rates from 1,000 to 192,000 Hz, mono or stereo.
    bool Valid() const { return Rate >= 1000 && Rate <= 192000 && (Channels == 1 || Channels == 2); }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// PCM in memory. Owner keeps the bytes alive for as long as the mixer may read
// them (e.g. the loaded library a resource lives in); it is released on the
// thread that replaces or stops the clip, never on the audio thread.
struct PcmClip {
    PcmFormat Format;
    std::span<const std::byte> Data; // a trailing partial frame is ignored
    std::shared_ptr<const void> Owner;
};

// What the mixer asks of the device. The device may grant another rate or
// channel count; the mixer converts to whatever it gets.
struct DeviceRequest {
    int Rate = 44100;
    int Channels = 2;
    int BufferFrames = 512; // one callback's worth; bounds the start latency
    std::chrono::milliseconds CloseWhenIdleAfter{2000};
};

// Figures for benchmarks and tests.
struct MixerStats {
    bool DeviceOpen = false;
    bool NoDevice = false; // the last attempt to open one failed
    int DeviceRate = 0;
    int DeviceChannels = 0;
    int DeviceBufferFrames = 0;
    std::uint64_t DeviceOpens = 0;
    std::uint64_t EffectsStarted = 0; // clips whose first frame reached the device buffer
    // From the last PlayEffect() to its first frame being mixed into the buffer.
    std::chrono::nanoseconds LastEffectLatency{0};
};

// A device that plays nothing by itself: it opens at once in exactly the
// requested format, and a buffer is mixed only when Pull() asks for one, as a
// device's callback would. Tests hear precisely what they pull, with no sound
// card and no waiting on a clock.
class PulledOutput {
public:
    // The next frames as interleaved signed 16-bit samples; empty while the
    // mixer has no device open (before the first sound, after the idle close).
    std::vector<std::int16_t> Pull(int frames);

    // The mixer's side, on its device thread.
    using Fill = std::function<void(std::int16_t* out, int bytes)>;
    void Attach(int channels, Fill fill);
    void Detach(); // returns once no Pull() is mixing any more

private:
    std::mutex mutex_;
    int channels_ = 0;
    Fill fill_;
};

class Mixer {
public:
    explicit Mixer(DeviceRequest request = {});
    // Plays on output instead of the machine's device.
    Mixer(DeviceRequest request, std::shared_ptr<PulledOutput> output);
    ~Mixer(); // silences and closes the device, waits for the background thread
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- effects voice ---
    // Starts clip (an invalid format or no whole frame: nothing plays, but
    // the clip in progress is still cut off).
    void PlayEffect(PcmClip clip);
    void StopEffect();
    bool EffectPlaying() const;

    // --- media voice ---
    // Starts a new stream: drops what is queued, sets the format, resets the
    // clock to 0 and unpauses. An invalid format leaves the voice closed.
    void MediaOpen(const PcmFormat& format);
    // Appends samples (copied) in the format given to MediaOpen.
    void MediaQueue(std::span<const std::byte> data);
    void MediaPause(bool paused);
    // Drops the stream; the voice falls silent and the clock reads 0.
    void MediaClose();
    // Frames of the stream that have been heard (estimated between device
    // callbacks, never more than have been mixed). Advances in real time when
    // there is no device. Never exceeds the frames queued.
    std::int64_t MediaFramesPlayed() const;
    // Frames queued and not yet mixed.
    std::int64_t MediaFramesPending() const;

    MixerStats Stats() const;

    // Blocks until the background thread has handled every request so far
    // (device opened or found missing), for benchmarks and tests that look at
    // the device right after a request.
    void WaitForDevice() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::audio
