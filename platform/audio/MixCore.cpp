/*
 * Mixes one effect clip and one queued media stream into interleaved 16-bit output, stepping
 * through each at its own rate and blending neighbouring frames. Requests set up a voice's data,
 * position and step; Mix then advances the positions and ends the clip or drops the media frames
 * it has passed. Effect positions count from the clip's start, media positions from the queue's
 * moving head. Nothing here locks, so the caller must keep calls from overlapping.
 */
#include "platform/audio/MixCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::audio {

namespace {
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kFracScale = 1.0f / static_cast<float>(kOne);

std::int16_t ToS16(float v)
{
    const float scaled = std::nearbyint(v * 32768.0f);
    // Two loud voices can sum past full scale: 0.75 + 0.75 gives 49152, clamped to 32767. The
    // clamp must precede the cast, because converting an out-of-range float is undefined.
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}
} // namespace

std::uint64_t MixCore::Step(int from, int to)
{
    // Source frames per output frame: 22050 to 44100 gives half of kOne, so each source frame
    // spans two output frames. The divisor is never 0 because SetOutput keeps the rate at 1 or
    // more.
    return (static_cast<std::uint64_t>(from) << 32) / static_cast<std::uint64_t>(to);
}

void MixCore::SetOutput(int rate, int channels)
{
    outRate_ = std::max(rate, 1);
    outChannels_ = std::max(channels, 1);
    // Positions count source frames, so a changed output rate needs only new steps and a voice
    // goes on from where it was.
    if (effectFrames_ > 0)
        effectStep_ = Step(effect_.Format.Rate, outRate_);
    if (mediaOpen_)
        mediaStep_ = Step(mediaFormat_.Rate, outRate_);
}

MixCore::Stereo MixCore::Frame(const PcmFormat& format, const std::byte* frame)
{
    auto sample = [&](int channel) {
        if (format.Type == SampleType::U8)
            return (std::to_integer<int>(frame[channel]) - 128) * (1.0f / 128.0f);
        const auto* p = frame + 2 * channel;
        // Low byte first, whatever the machine's byte order: FF FF becomes 65535 and, as a signed
        // value, -1.
        const auto v = static_cast<std::int16_t>(std::to_integer<unsigned>(p[0]) | (std::to_integer<unsigned>(p[1]) << 8));
        return v * (1.0f / 32768.0f);
    };
    const float l = sample(0);
    return {l, format.Channels == 2 ? sample(1) : l};
}

PcmClip MixCore::StartEffect(PcmClip clip)
{
    PcmClip old = std::exchange(effect_, std::move(clip));
    effectFrames_ = 0;
    effectFresh_ = false;
    // An invalid format must not reach the division below: zero channels would make the frame size
    // 0. Such a clip is held but counts as not playing.
    if (effect_.Format.Valid()) {
        effectFrames_ = static_cast<std::int64_t>(effect_.Data.size() / static_cast<std::size_t>(effect_.Format.BytesPerFrame()));
        effectPos_ = 0;
        effectStep_ = Step(effect_.Format.Rate, outRate_);
        effectFresh_ = effectFrames_ > 0;
    }
    return old;
}

PcmClip MixCore::StopEffect()
{
    effectFrames_ = 0;
    effectFresh_ = false;
    return std::exchange(effect_, PcmClip{});
}

bool MixCore::TakeEffectStarted() { return std::exchange(effectStarted_, false); }

void MixCore::MediaOpen(const PcmFormat& format)
{
    MediaClose();
    if (!format.Valid())
        return;
    mediaOpen_ = true;
    mediaFormat_ = format;
    mediaStep_ = Step(format.Rate, outRate_);
}

void MixCore::MediaQueue(std::vector<std::byte> chunk)
{
    if (!mediaOpen_)
        return;
    const std::size_t frameBytes = static_cast<std::size_t>(mediaFormat_.BytesPerFrame());
    // Cuts off a partial frame, 10 bytes at 4 per frame becoming 8, so that no frame straddles two
    // chunks; MediaFrame reads each frame from a single chunk.
    chunk.resize(chunk.size() / frameBytes * frameBytes);
    if (chunk.empty())
        return;
    mediaPending_ += static_cast<std::int64_t>(chunk.size() / frameBytes);
    mediaChunks_.push_back(std::move(chunk));
}

void MixCore::MediaClose()
{
    mediaOpen_ = false;
    mediaPaused_ = false;
    mediaChunks_.clear();
    mediaHeadByte_ = 0;
    mediaPending_ = 0;
    mediaConsumed_ = 0;
    mediaPos_ = 0;
}

void MixCore::MediaSkip(std::int64_t frames)
{
    MediaDrop(std::clamp<std::int64_t>(frames, 0, mediaPending_));
    mediaPos_ = 0;
}

void MixCore::MediaDrop(std::int64_t frames)
{
    const std::size_t frameBytes = static_cast<std::size_t>(mediaFormat_.BytesPerFrame());
    mediaPending_ -= frames;
    mediaConsumed_ += frames;
    std::size_t bytes = static_cast<std::size_t>(frames) * frameBytes;
    while (bytes > 0 && !mediaChunks_.empty()) {
        const std::size_t left = mediaChunks_.front().size() - mediaHeadByte_;
        // Strictly less, so a chunk used up exactly is popped and the read offset stays inside the
        // front chunk. With 4 bytes left, dropping 6 pops it and leaves the offset at 2.
        if (bytes < left) {
            mediaHeadByte_ += bytes;
            return;
        }
        bytes -= left;
        mediaChunks_.pop_front();
        mediaHeadByte_ = 0;
    }
}

MixCore::Stereo MixCore::MediaFrame(std::int64_t index) const
{
    std::size_t offset =
        mediaHeadByte_ + static_cast<std::size_t>(index) * static_cast<std::size_t>(mediaFormat_.BytesPerFrame());
    for (const auto& chunk : mediaChunks_) {
        if (offset < chunk.size())
            return Frame(mediaFormat_, chunk.data() + offset);
        offset -= chunk.size();
    }
    return {};
}

bool MixCore::Active() const { return effectFrames_ > 0 || (mediaOpen_ && !mediaPaused_ && mediaPending_ > 0); }

void MixCore::Mix(std::int16_t* out, int frames)
{
    const bool media = mediaOpen_ && !mediaPaused_;
    for (int i = 0; i < frames; ++i) {
        Stereo sum;
        if (effectFrames_ > 0) {
            const auto index = static_cast<std::int64_t>(effectPos_ >> 32);
            if (index >= effectFrames_) {
                effectFrames_ = 0; // ended; the clip itself is released by the next request
            } else {
                const auto bpf = static_cast<std::size_t>(effect_.Format.BytesPerFrame());
                const Stereo a = Frame(effect_.Format, effect_.Data.data() + static_cast<std::size_t>(index) * bpf);
                // The clip fades into silence past its last frame.
                const Stereo b = index + 1 < effectFrames_
                                     ? Frame(effect_.Format, effect_.Data.data() + static_cast<std::size_t>(index + 1) * bpf)
                                     : Stereo{};
                const float t = static_cast<float>(effectPos_ & (kOne - 1)) * kFracScale;
                sum.L += a.L + (b.L - a.L) * t;
                sum.R += a.R + (b.R - a.R) * t;
                effectPos_ += effectStep_;
                if (effectFresh_) {
                    effectFresh_ = false;
                    effectStarted_ = true;
                }
            }
        }
        if (media && mediaPending_ > 0) {
            // The previous pass dropped all whole frames, so mediaPos_ is below one frame here and
            // the two neighbours are frames 0 and 1.
            const Stereo a = MediaFrame(0);
            // The stream may still grow: hold the last frame rather than guess.
            const Stereo b = mediaPending_ > 1 ? MediaFrame(1) : a;
            const float t = static_cast<float>(mediaPos_ & (kOne - 1)) * kFracScale;
            sum.L += a.L + (b.L - a.L) * t;
            sum.R += a.R + (b.R - a.R) * t;
            mediaPos_ += mediaStep_;
            // Frames passed over are played: drop them at once, so the count
            // of played frames is exact after every buffer.
            if (const auto whole = static_cast<std::int64_t>(mediaPos_ >> 32); whole > 0) {
                // At a step of 2 with one frame pending, whole is 2 but only 1 can be dropped. The
                // surplus is masked off below, or it would skip a frame queued later.
                const std::int64_t drop = std::min(whole, mediaPending_);
                MediaDrop(drop);
                mediaPos_ -= static_cast<std::uint64_t>(drop) << 32;
                if (mediaPending_ == 0)
                    mediaPos_ &= kOne - 1; // ran dry: what comes next starts afresh
            }
        }
        std::int16_t* frame = out + static_cast<std::ptrdiff_t>(i) * outChannels_;
        if (outChannels_ == 1) {
            // Averaged, so a mono source, equal on both sides, keeps its level.
            frame[0] = ToS16((sum.L + sum.R) * 0.5f);
        } else {
            frame[0] = ToS16(sum.L);
            frame[1] = ToS16(sum.R);
            for (int c = 2; c < outChannels_; ++c)
                frame[c] = 0;
        }
    }
    // A clip that ran out on the buffer's last frame ends now, so Active() does not report it
    // until the next buffer.
    if (effectFrames_ > 0 && static_cast<std::int64_t>(effectPos_ >> 32) >= effectFrames_)
        effectFrames_ = 0;
}

} // namespace platform::audio
