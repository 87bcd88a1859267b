#pragma once
// The mixing arithmetic of the two voices, without device, thread or lock:
// Mixer runs it from the audio callback under its own lock, and the
// benchmarks run it directly. Sample-rate conversion is linear interpolation
// from each voice's rate to the device's.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/audio/Audio.h"

namespace platform::audio {

class MixCore {
public:
    MixCore(int outRate = 44100, int outChannels = 2) { SetOutput(outRate, outChannels); }

    // Output format: signed 16-bit, interleaved, any rate and channel count
    // (channels beyond the second stay silent).
    void SetOutput(int rate, int channels);
    int OutputRate() const { return outRate_; }
    int OutputChannels() const { return outChannels_; }

    // Effects voice. Both return the clip they end, for the caller to release
    // outside any lock.
    PcmClip StartEffect(PcmClip clip);
    PcmClip StopEffect();
    bool EffectActive() const { return effectFrames_ > 0; }
    // True once after the first frame of a newly started clip was mixed.
    bool TakeEffectStarted();

    // Media voice.
    void MediaOpen(const PcmFormat& format);
    void MediaQueue(std::vector<std::byte> chunk); // whole frames
    void MediaPause(bool paused) { mediaPaused_ = paused; }
    void MediaClose();
    bool MediaIsOpen() const { return mediaOpen_; }
    bool MediaPaused() const { return mediaPaused_; }
    const PcmFormat& MediaFormat() const { return mediaFormat_; }
    std::int64_t MediaConsumed() const { return mediaConsumed_; } // frames passed by the mix
    std::int64_t MediaPending() const { return mediaPending_; }
    // Passes over up to `frames` frames without mixing (clock without a device).
    void MediaSkip(std::int64_t frames);

    // Something would be heard if mixed now.
    bool Active() const;

    // Mixes `frames` frames into out (overwriting it).
    void Mix(std::int16_t* out, int frames);

private:
    struct Stereo {
        float L = 0, R = 0;
    };
    static Stereo Frame(const PcmFormat& format, const std::byte* frame);
    Stereo MediaFrame(std::int64_t index) const; // relative to the head; index < pending
    void MediaDrop(std::int64_t frames);
    static std::uint64_t Step(int from, int to);

    int outRate_ = 44100;
    int outChannels_ = 2;

    PcmClip effect_;
    std::int64_t effectFrames_ = 0; // 0: no effect playing
    std::uint64_t effectPos_ = 0;   // 32.32 fixed point, frames of the clip
    std::uint64_t effectStep_ = 0;
    bool effectFresh_ = false;
    bool effectStarted_ = false;

    bool mediaOpen_ = false;
    bool mediaPaused_ = false;
    PcmFormat mediaFormat_;
    std::deque<std::vector<std::byte>> mediaChunks_;
    std::size_t mediaHeadByte_ = 0; // read offset into the front chunk
    std::int64_t mediaPending_ = 0; // frames from the head to the end of the queue
    std::int64_t mediaConsumed_ = 0;
    std::uint64_t mediaPos_ = 0; // 32.32 fixed point, relative to the head
    std::uint64_t mediaStep_ = 0;
};

} // namespace platform::audio
