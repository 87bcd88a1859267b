/*
 * Plays one AVI clip with the work split between a decoding thread and the presenting thread. Play
 * resets the state and starts DecodeLoop, which fills two bounded queues, pictures and sound,
 * under mutex_. Advance, called again after the wait it returns, passes sound on to the mixer,
 * reads the clock, takes out the pictures that are due and wakes the decoder through space_. The
 * clock follows what the mixer has played, and wall time when there is nothing to hear. The end is
 * reported once decoding is over, both queues are empty and the clock has reached the end of
 * picture and sound.
 */
#include "platform/video/AviDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/Audio.h"
#include "platform/base/Errors.h"
#include "platform/base/Texts.h"
#include "platform/video/DecoderModule.h"

namespace platform::video {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Decoding runs this far ahead of the picture; enough to ride out a busy
// moment of the main thread, little enough to stay small.
constexpr std::size_t kMaxQueuedFrames = 8;
constexpr std::size_t kMaxQueuedFrameBytes = 32u << 20;
constexpr std::size_t kMaxQueuedSoundBytes = 512u << 10;
// The media voice is kept this far ahead of what has been heard.
constexpr std::int64_t kSoundLeadMs = 500;
// Without sound to play for this long, the picture goes on by the wall clock.
constexpr std::int64_t kStarvedUs = 100'000;
// Time stamps of damaged files: no picture stands longer than this.
constexpr std::int64_t kMaxFrameGapUs = 2'000'000;
constexpr std::int64_t kDefaultFrameUs = 66'667;

constexpr TextSource kUnknownError = CHROMALIA_TR_NOOP("Texts", "Unbekannter Fehlercode");

// The module's picture as the device hands it out: opaque, rows packed.
void CopyPicture(const ChromaliaMediaUnit& unit, VideoFrame& frame)
{
    frame.Width = unit.width;
    frame.Height = unit.height;
    frame.Pixels.resize(static_cast<std::size_t>(unit.width) * unit.height);
    for (int y = 0; y < unit.height; ++y)
        std::memcpy(frame.Pixels.data() + static_cast<std::size_t>(y) * unit.width,
                    unit.data + static_cast<std::size_t>(y) * unit.stride, static_cast<std::size_t>(unit.width) * 4);
    for (std::uint32_t& px : frame.Pixels)
        px |= 0xff000000u;
}

} // namespace

Text DeviceErrorText(int result)
{
    switch (result) {
    case CHROMALIA_MEDIA_FILE_NOT_FOUND: return CHROMALIA_TR_NOOP("Texts", "Die Datei wurde nicht gefunden");
    case CHROMALIA_MEDIA_ACCESS_DENIED: return CHROMALIA_TR_NOOP("Texts", "Auf die Datei kann nicht zugegriffen werden");
    case CHROMALIA_MEDIA_NOT_AVI: return CHROMALIA_TR_NOOP("Texts", "Die Datei ist keine gültige AVI-Datei");
    case CHROMALIA_MEDIA_NO_STREAMS: return CHROMALIA_TR_NOOP("Texts", "Die Datei enthält weder Bild noch Ton");
    case CHROMALIA_MEDIA_UNSUPPORTED_CODEC:
        return CHROMALIA_TR_NOOP("Texts", "Das Kompressionsverfahren der Datei wird nicht unterstützt");
    case CHROMALIA_MEDIA_FRAME_TOO_LARGE: return CHROMALIA_TR_NOOP("Texts", "Das Videobild ist zu groß");
    case CHROMALIA_MEDIA_OUT_OF_MEMORY: return CHROMALIA_TR_NOOP("Texts", "Nicht genügend Arbeitsspeicher für die Wiedergabe");
    case CHROMALIA_MEDIA_DECODE_FAILED: return CHROMALIA_TR_NOOP("Texts", "Die Datei ist beschädigt");
    default: return kUnknownError;
    }
}

// The clip opened here waits in fresh_, so the first Play needn't open the file again. info_ is
// filled only here and holds for every later run.
AviDevice::AviDevice(std::string path, DecoderModule& decoder, audio::Mixer* mixer) : path_(std::move(path)), mixer_(mixer)
{
    api_ = decoder.Api();
    if (!api_)
        throw EMCIDeviceError(CHROMALIA_TR_NOOP("Texts", "Der Treiber des Videogeräts fehlt oder ist beschädigt"));
    int r = CHROMALIA_MEDIA_OK;
    fresh_ = OpenClip(*api_, path_, info_, &r);
    if (!fresh_)
        throw EMCIDeviceError(DeviceErrorText(r));
}

AviDevice::~AviDevice() { Stop(); }

// Decodes the whole clip on the calling thread, each picture overwriting the one before, so the
// time it takes grows with the clip's length. An error at any point discards the picture already
// held.
std::shared_ptr<const VideoFrame> AviDevice::LastFrame() const
{
    ChromaliaMediaInfo info{};
    int r = CHROMALIA_MEDIA_OK;
    const ClipPtr clip = OpenClip(*api_, path_, info, &r);
    if (!clip)
        return nullptr;
    auto frame = std::make_shared<VideoFrame>();
    for (;;) {
        ChromaliaMediaUnit unit{};
        r = api_->next(clip.get(), &unit);
        if (r == CHROMALIA_MEDIA_END)
            break;
        if (r != CHROMALIA_MEDIA_OK)
            return nullptr;
        if (unit.kind == CHROMALIA_MEDIA_VIDEO)
            CopyPicture(unit, *frame);
    }
    if (frame->Pixels.empty())
        return nullptr;
    return frame;
}

bool AviDevice::Play()
{
    if (playing_)
        return true;
    StopThread();
    ClipPtr clip = std::move(fresh_);
    if (!clip) {
        // Played before: start again from a clip opened afresh.
        ChromaliaMediaInfo info{};
        int r = CHROMALIA_MEDIA_OK;
        clip = OpenClip(*api_, path_, info, &r);
        if (!clip)
            return false;
    }
    {
        // StopThread has left stop_ set; uncleared, it would make the new thread quit at the first
        // unit it queues.
        std::lock_guard lock(mutex_);
        frames_.clear();
        frameBytes_ = 0;
        sound_.clear();
        soundBytes_ = 0;
        stop_ = false;
        decodeEnded_ = false;
        decodeFailed_ = false;
    }
    if (mixer_ && HasAudio())
        mixer_->MediaOpen(audio::PcmFormat{info_.audio_rate, info_.audio_channels, audio::SampleType::S16});
    playing_ = true;
    start_ = Clock::now();
    clockUs_ = 0;
    soundFedFrames_ = 0;
    lastSoundUs_ = 0;
    lastSoundAt_ = start_;
    lastPtsUs_ = -1;
    frameUs_ = kDefaultFrameUs;
    thread_ = std::thread(&AviDevice::DecodeLoop, this, std::move(clip));
    return true;
}

void AviDevice::Stop()
{
    StopThread();
    if (playing_ && mixer_ && HasAudio())
        mixer_->MediaClose();
    playing_ = false;
}

void AviDevice::StopThread()
{
    {
        // Set under the lock so that the decoder cannot miss it between testing its wait condition
        // and falling asleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    space_.notify_all();
    // Joined without holding mutex_, which DecodeLoop needs to see stop_ and return.
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    frames_.clear();
    frameBytes_ = 0;
    sound_.clear();
    soundBytes_ = 0;
}

void AviDevice::DecodeLoop(ClipPtr clip)
{
    std::int64_t lastPts = -1;
    for (;;) {
        ChromaliaMediaUnit unit{};
        const int r = api_->next(clip.get(), &unit);
        if (r != CHROMALIA_MEDIA_OK) {
            // An error ends decoding just as the end of the file does; what is already queued
            // still plays before Advance reports the failure.
            std::lock_guard lock(mutex_);
            decodeEnded_ = true;
            decodeFailed_ = r != CHROMALIA_MEDIA_END;
            return;
        }
        if (unit.kind == CHROMALIA_MEDIA_VIDEO) {
            auto frame = std::make_shared<VideoFrame>();
            // Missing, backward or wildly forward stamps get a sane one.
            std::int64_t pts = unit.pts_us;
            // Keeps the stamps strictly rising, which Advance's loop over the queue relies on.
            // After 1,000,000, a stamp of -1 or 1,000,000 becomes 1,066,667; 3,000,000 stays,
            // being exactly the largest gap, and 3,000,001 is replaced.
            if (lastPts >= 0 && (pts <= lastPts || pts > lastPts + kMaxFrameGapUs))
                pts = lastPts + kDefaultFrameUs;
            else if (lastPts < 0 && (pts < 0 || pts > kMaxFrameGapUs))
                pts = 0;
            lastPts = pts;
            frame->PtsUs = pts;
            CopyPicture(unit, *frame);
            const std::size_t bytes = frame->Pixels.size() * 4;
            std::unique_lock lock(mutex_);
            // An empty queue takes a picture of any size, or one above the byte limit would wait
            // forever. While this waits, no sound is decoded either, as one thread reads both in
            // file order.
            space_.wait(lock, [&] {
                return stop_ || frames_.empty() ||
                       (frames_.size() < kMaxQueuedFrames && frameBytes_ + bytes <= kMaxQueuedFrameBytes);
            });
            if (stop_)
                return;
            frames_.push_back(std::move(frame));
            frameBytes_ += bytes;
        } else if (unit.kind == CHROMALIA_MEDIA_AUDIO && unit.audio_frames > 0 && mixer_) {
            // Without a mixer the sound is skipped above: nothing would empty the queue, and the
            // decoder would block.
            const std::size_t bytes = static_cast<std::size_t>(unit.audio_frames) * info_.audio_channels * 2;
            // Copied, because the unit's bytes last only until the next call on the clip.
            std::vector<std::byte> pcm(bytes);
            std::memcpy(pcm.data(), unit.data, bytes);
            std::unique_lock lock(mutex_);
            space_.wait(lock, [&] { return stop_ || sound_.empty() || soundBytes_ + bytes <= kMaxQueuedSoundBytes; });
            if (stop_)
                return;
            sound_.push_back(std::move(pcm));
            soundBytes_ += bytes;
        }
    }
}

// Call with mutex_ held: soundBytes_ is shared with the decoding thread.
std::int64_t AviDevice::ReadClock(Clock::time_point now)
{
    const std::int64_t wall = duration_cast<microseconds>(now - start_).count();
    std::int64_t t = wall;
    if (mixer_ && HasAudio()) {
        const std::int64_t played = mixer_->MediaFramesPlayed();
        const std::int64_t heardUs = played * 1'000'000 / info_.audio_rate;
        if (heardUs > lastSoundUs_) {
            lastSoundUs_ = heardUs;
            lastSoundAt_ = now;
        }
        t = lastSoundUs_;
        // Nothing left to hear (sound ended, or the file holds it back):
        // the picture goes on by the wall clock rather than freeze.
        const bool starved = mixer_->MediaFramesPending() == 0 && soundBytes_ == 0;
        // Also keeps playback from locking up when the file puts many pictures before their sound:
        // the decoder waits for picture space, and only a moving clock frees it. With a stall of
        // 250,000 the clock stands 150,000 past the last sound heard.
        const std::int64_t stalled = duration_cast<microseconds>(now - lastSoundAt_).count();
        if (starved && stalled > kStarvedUs)
            t += stalled - kStarvedUs;
    }
    // Never runs backward. If the wall clock has carried it to 1,150,000 and sound resumes at
    // 1,010,000, it holds still until the sound has caught up.
    clockUs_ = std::max(clockUs_, t);
    return clockUs_;
}

AviDevice::Step AviDevice::Advance(Clock::time_point now)
{
    Step step;
    if (!playing_) {
        step.Finished = true;
        return step;
    }
    std::unique_lock lock(mutex_);
    if (mixer_ && HasAudio()) {
        const std::int64_t lead = static_cast<std::int64_t>(info_.audio_rate) * kSoundLeadMs / 1000;
        while (!sound_.empty() && mixer_->MediaFramesPending() < lead) {
            const std::vector<std::byte>& pcm = sound_.front();
            mixer_->MediaQueue(pcm);
            soundFedFrames_ += static_cast<std::int64_t>(pcm.size()) / (2 * info_.audio_channels);
            soundBytes_ -= pcm.size();
            sound_.pop_front();
        }
    }
    const std::int64_t clock = ReadClock(now);
    // Takes every picture that is due and keeps the newest. With 66,667, 133,334 and 200,001
    // queued and the clock at 200,000, the second is shown and the first dropped.
    while (!frames_.empty() && frames_.front()->PtsUs <= clock) {
        step.Frame = frames_.front();
        frameBytes_ -= step.Frame->Pixels.size() * 4;
        frames_.pop_front();
        if (lastPtsUs_ >= 0)
            frameUs_ = std::clamp<std::int64_t>(step.Frame->PtsUs - lastPtsUs_, 1000, kMaxFrameGapUs);
        lastPtsUs_ = step.Frame->PtsUs;
    }
    const bool ended = decodeEnded_ && frames_.empty() && sound_.empty();
    const bool failed = decodeFailed_;
    const bool starving = frames_.empty();
    // Rounded up to milliseconds at the end, so that the next call doesn't come before the picture
    // is due: 33,200 becomes 34 ms.
    std::int64_t waitUs = 0;
    if (!frames_.empty())
        waitUs = frames_.front()->PtsUs - clock;
    // Released before Stop, which locks mutex_ again through StopThread.
    lock.unlock();
    space_.notify_all();

    if (ended) {
        // The last picture stands as long as the one before it did, unless the sound is longer. A
        // last stamp of 2,000,000 with 40,000 per picture gives 2,040,000; 92,610 sample frames at
        // 44,100 Hz move that to 2,100,000.
        std::int64_t endUs = lastPtsUs_ >= 0 ? lastPtsUs_ + frameUs_ : 0;
        if (mixer_ && HasAudio())
            endUs = std::max(endUs, soundFedFrames_ * 1'000'000 / info_.audio_rate);
        if (clock >= endUs) {
            step.Finished = true;
            step.Failed = failed;
            Stop();
            return step;
        }
        waitUs = endUs - clock;
    } else if (starving) {
        waitUs = 5'000; // the decoder is behind: look again soon
    }
    // Come back for the next picture, and often enough to keep the sound fed.
    step.Wait = milliseconds(std::clamp<std::int64_t>((waitUs + 999) / 1000, 1, 100));
    return step;
}

} // namespace platform::video
