// The mixer's device lifecycle and media clock, over an Output (the machine's
// device through SDL, or a pulled one).
// One background thread owns the device: it opens it when a sound is
// requested and closes it after an idle time, because an open device keeps
// its audio thread mixing silence. The UI thread only ever takes the short
// lock that the audio thread also takes while mixing one buffer.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixCore.h"
#include "platform/audio/Output.h"

namespace platform::audio {

namespace {
using Clock = std::chrono::steady_clock;
// After a failed attempt, how long requests play silently before the next try.
constexpr auto kRetryAfterFailure = std::chrono::seconds(10);

// The mixer's lock. A clip that ends under it is handed to Release() and let
// go only once the lock is: its owner may be a loaded library, and unloading
// that while the audio thread waits to mix a buffer would be heard.
class MixerLock {
public:
    explicit MixerLock(std::mutex& mutex) : lock_(mutex) {}
    void Release(PcmClip clip)
    {
        if (clip.Owner)
            owners_.push_back(std::move(clip.Owner));
    }
    // Runs fn with the lock let go, releasing what was handed over first.
    template <typename Fn> void Unlocked(Fn&& fn)
    {
        std::vector<std::shared_ptr<const void>> owners = std::move(owners_);
        owners_.clear();
        lock_.unlock();
        owners.clear();
        std::forward<Fn>(fn)();
        lock_.lock();
    }
    // Waits for cv, or releases what was handed over and returns at once (as
    // a spurious wake-up would: the caller looks at the state again).
    void Wait(std::condition_variable& cv, std::optional<Clock::time_point> deadline = std::nullopt)
    {
        if (!owners_.empty())
            Unlocked([] {});
        else if (deadline)
            cv.wait_until(lock_, *deadline);
        else
            cv.wait(lock_);
    }

private:
    std::vector<std::shared_ptr<const void>> owners_; // before lock_: released after it
    std::unique_lock<std::mutex> lock_;
};
} // namespace

struct Mixer::Impl {
    Impl(DeviceRequest r, std::unique_ptr<Output> o) : request(r), core(r.Rate, r.Channels), output(std::move(o)) {}

    DeviceRequest request;
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    MixCore core;

    std::thread worker;
    const std::unique_ptr<Output> output; // the worker's only
    bool shutdown = false;
    bool wantDevice = false; // a request is waiting for the device
    bool busy = false;       // the worker is opening or closing the device
    bool deviceOpen = false; // the callback may mix
    bool noDevice = false;
    std::optional<Clock::time_point> failedAt;
    std::optional<Clock::time_point> idleSince;

    // Media clock: the buffer mixed at the last callback is heard one buffer
    // later, so between callbacks the clock runs from where the previous
    // buffer began towards where this one began.
    std::int64_t heardFrom = 0, heardTo = 0;
    Clock::time_point lastCallback{};
    // Media clock without a device.
    Clock::time_point virtualSince{};
    double virtualCarry = 0;

    Clock::time_point effectRequested{};
    MixerStats stats;

    // --- called with the lock held ---
    void Kick()
    {
        idleSince.reset();
        if (deviceOpen || wantDevice)
            return;
        if (noDevice && failedAt && Clock::now() - *failedAt < kRetryAfterFailure)
            return;
        wantDevice = true;
        if (!worker.joinable())
            worker = std::thread([this] { Run(); });
        wake.notify_all();
    }

    bool Silent() const { return noDevice && !wantDevice && !deviceOpen && !busy; }

    void AdvanceVirtualClock()
    {
        const auto now = Clock::now();
        if (Silent() && core.MediaIsOpen() && !core.MediaPaused()) {
            virtualCarry += std::chrono::duration<double>(now - virtualSince).count() * core.MediaFormat().Rate;
            const auto whole = static_cast<std::int64_t>(virtualCarry);
            virtualCarry -= static_cast<double>(whole);
            core.MediaSkip(whole);
        }
        virtualSince = now;
    }

    void ResetMediaClock()
    {
        heardFrom = heardTo = core.MediaConsumed();
        lastCallback = Clock::now();
        virtualSince = lastCallback;
        virtualCarry = 0;
    }

    void OutputOpened(const DeviceFormat& format)
    {
        core.SetOutput(format.Rate, format.Channels);
        deviceOpen = true;
        noDevice = false;
        failedAt.reset();
        idleSince.reset();
        heardFrom = heardTo = core.MediaConsumed();
        lastCallback = Clock::now();
        stats.DeviceOpen = true;
        stats.NoDevice = false;
        stats.DeviceRate = format.Rate;
        stats.DeviceChannels = format.Channels;
        stats.DeviceBufferFrames = format.BufferFrames;
        ++stats.DeviceOpens;
    }

    // --- the device's thread ---
    void Fill(std::int16_t* out, int bytes)
    {
        std::lock_guard lock(mutex);
        const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / core.OutputChannels();
        if (!deviceOpen) {
            std::fill_n(reinterpret_cast<std::byte*>(out), bytes, std::byte{0});
            return;
        }
        const auto now = Clock::now();
        heardFrom = heardTo;
        heardTo = core.MediaConsumed();
        lastCallback = now;
        core.Mix(out, frames);
        if (core.TakeEffectStarted()) {
            ++stats.EffectsStarted;
            stats.LastEffectLatency = now - effectRequested;
        }
        if (core.Active()) {
            idleSince.reset();
        } else if (!idleSince) {
            idleSince = now;
            wake.notify_all();
        }
    }

    // --- the worker thread ---
    void Run()
    {
        MixerLock lock(mutex);
        while (!shutdown) {
            if (wantDevice) {
                busy = true;
                std::optional<DeviceFormat> format;
                lock.Unlocked(
                    [&] { format = output->Open(request, [this](std::int16_t* out, int bytes) { Fill(out, bytes); }); });
                if (format) {
                    OutputOpened(*format);
                    lock.Unlocked([&] { output->Start(); });
                } else {
                    noDevice = true;
                    failedAt = Clock::now();
                    stats.NoDevice = true;
                    // Without a device the effect is not heard.
                    lock.Release(core.StopEffect());
                    ResetMediaClock();
                }
                busy = false;
                wantDevice = false;
                wake.notify_all();
                continue;
            }
            if (deviceOpen && !core.Active()) {
                const auto deadline = idleSince.value_or(Clock::now()) + request.CloseWhenIdleAfter;
                if (!idleSince)
                    idleSince = Clock::now();
                if (Clock::now() >= deadline) {
                    deviceOpen = false;
                    busy = true;
                    lock.Release(core.StopEffect());
                    lock.Unlocked([&] { output->Close(); });
                    busy = false;
                    stats.DeviceOpen = false;
                    if (core.Active())
                        Kick(); // a request came in while the device was closing
                    wake.notify_all();
                    continue;
                }
                lock.Wait(wake, deadline);
                continue;
            }
            lock.Wait(wake);
        }
        lock.Unlocked([&] {
            output->Close();
            output->LeaveThread();
        });
    }
};

Mixer::Mixer(DeviceRequest request) : impl_(std::make_unique<Impl>(request, MakeSdlOutput())) {}

Mixer::Mixer(DeviceRequest request, std::shared_ptr<PulledOutput> output)
    : impl_(std::make_unique<Impl>(request, MakePulledDevice(std::move(output))))
{}

Mixer::~Mixer()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->shutdown = true;
        impl_->wake.notify_all();
    }
    if (impl_->worker.joinable())
        impl_->worker.join();
}

void Mixer::PlayEffect(PcmClip clip)
{
    MixerLock lock(impl_->mutex);
    lock.Release(impl_->core.StartEffect(std::move(clip)));
    impl_->effectRequested = Clock::now();
    if (impl_->core.EffectActive()) {
        impl_->Kick();
        if (impl_->Silent())
            lock.Release(impl_->core.StopEffect()); // nothing to hear it on
    }
}

void Mixer::StopEffect()
{
    MixerLock lock(impl_->mutex);
    lock.Release(impl_->core.StopEffect());
}

bool Mixer::EffectPlaying() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->core.EffectActive();
}

void Mixer::MediaOpen(const PcmFormat& format)
{
    std::lock_guard lock(impl_->mutex);
    impl_->core.MediaOpen(format);
    impl_->ResetMediaClock();
}

void Mixer::MediaQueue(std::span<const std::byte> data)
{
    std::vector<std::byte> chunk(data.begin(), data.end());
    std::lock_guard lock(impl_->mutex);
    if (!impl_->core.MediaIsOpen())
        return;
    impl_->AdvanceVirtualClock();
    impl_->core.MediaQueue(std::move(chunk));
    if (impl_->core.Active())
        impl_->Kick();
}

void Mixer::MediaPause(bool paused)
{
    std::lock_guard lock(impl_->mutex);
    impl_->AdvanceVirtualClock();
    impl_->core.MediaPause(paused);
    if (impl_->core.Active())
        impl_->Kick();
}

void Mixer::MediaClose()
{
    std::lock_guard lock(impl_->mutex);
    impl_->core.MediaClose();
    impl_->ResetMediaClock();
}

std::int64_t Mixer::MediaFramesPlayed() const
{
    std::lock_guard lock(impl_->mutex);
    Impl& d = *impl_;
    if (!d.core.MediaIsOpen())
        return 0;
    d.AdvanceVirtualClock();
    if (!d.deviceOpen)
        return d.core.MediaConsumed();
    const double elapsed = std::chrono::duration<double>(Clock::now() - d.lastCallback).count();
    const auto estimate = d.heardFrom + static_cast<std::int64_t>(elapsed * d.core.MediaFormat().Rate);
    return std::clamp(estimate, d.heardFrom, d.heardTo);
}

std::int64_t Mixer::MediaFramesPending() const
{
    std::lock_guard lock(impl_->mutex);
    impl_->AdvanceVirtualClock();
    return impl_->core.MediaPending();
}

MixerStats Mixer::Stats() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->stats;
}

void Mixer::WaitForDevice() const
{
    std::unique_lock lock(impl_->mutex);
    impl_->wake.wait(lock, [this] { return !impl_->wantDevice && !impl_->busy; });
}

} // namespace platform::audio
