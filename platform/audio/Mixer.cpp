// The mixer over a sound server's stream or an SDL audio device. Where a
// PulseAudio server (or PipeWire's stand-in for one) listens on a local
// socket, the mixer speaks to it directly (PulseStream): SDL would reach it
// through PulseAudio's client library, and SDL with that library brings some
// fifty shared libraries, about 4 MB resident and 20 ms of loading. Everywhere
// else, and whenever SDL_AUDIODRIVER picks a driver, SDL's audio subsystem is
// used.
// One background thread owns the device: it opens it when a sound is
// requested and closes it after an idle time, because an open device keeps
// its audio thread mixing silence. SDL's subsystem goes with it: its ALSA
// backend polls for new devices for as long as it is initialised. The UI
// thread only ever takes the short lock that the audio thread also takes while
// mixing one buffer.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixCore.h"
#include "platform/audio/OutputProbe.h"
#include "platform/audio/PulseStream.h"

namespace platform::audio {

namespace {
using Clock = std::chrono::steady_clock;
// After a failed attempt, how long requests play silently before the next try.
constexpr auto kRetryAfterFailure = std::chrono::seconds(10);

// ALSA's library prints its configuration errors to stderr, e.g. on a machine
// without a sound card; a missing device is not worth a word. SDL loads the
// library itself, so we load the same one and give it a silent handler.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa()
{
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); // kept open for good
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsa);
}

// SDL is loaded with the first sound, not linked: the library and the thirty
// or so sound and display libraries it needs would otherwise be mapped and
// relocated before the main window can appear (about 45 ms here). A missing
// library means no sound, like a missing device.
struct SdlAudio {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&SDL_TLSCleanup) TLSCleanup = nullptr; // SDL 2.0.16 on; optional
};

const SdlAudio* Sdl()
{
    static const std::optional<SdlAudio> api = []() -> std::optional<SdlAudio> {
        void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL); // kept open for good
        if (!lib)
            return std::nullopt;
        SdlAudio a;
        bool complete = true;
        auto get = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            complete = complete && fn != nullptr;
        };
        get(a.SetHint, "SDL_SetHint");
        get(a.InitSubSystem, "SDL_InitSubSystem");
        get(a.QuitSubSystem, "SDL_QuitSubSystem");
        get(a.OpenAudioDevice, "SDL_OpenAudioDevice");
        get(a.PauseAudioDevice, "SDL_PauseAudioDevice");
        get(a.CloseAudioDevice, "SDL_CloseAudioDevice");
        if (!complete)
            return std::nullopt;
        a.TLSCleanup = reinterpret_cast<decltype(a.TLSCleanup)>(dlsym(lib, "SDL_TLSCleanup"));
        return a;
    }();
    return api ? &*api : nullptr;
}

// Whether SDL_AUDIODRIVER names a driver: then SDL is asked, as told.
bool SdlDriverChosen()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}
} // namespace

struct Mixer::Impl {
    Impl(DeviceRequest r, std::shared_ptr<PulledOutput> output) : request(r), core(r.Rate, r.Channels), pulled(std::move(output))
    {}

    DeviceRequest request;
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    MixCore core;

    std::thread worker;
    bool shutdown = false;
    bool wantDevice = false; // a request is waiting for the device
    bool busy = false;       // the worker is opening or closing the device
    bool deviceOpen = false; // the callback may mix
    bool noDevice = false;
    std::optional<Clock::time_point> failedAt;
    std::optional<Clock::time_point> idleSince;
    SDL_AudioDeviceID device = 0; // touched by the worker only
    bool sdlReady = false;        // worker only
    bool sdlLoaded = false;       // worker only
    // The sound server's stream, fed by a writer thread of its own that
    // mixes a buffer whenever the server asks for one, as SDL's callback would.
    std::unique_ptr<PulseStream> pulse; // worker only
    std::thread pulseWriter;            // worker only
    std::atomic<bool> pulseStop{false};
    bool streamLost = false; // the writer could not write any more
    // Given in place of the machine's device; then neither of the above is used.
    const std::shared_ptr<PulledOutput> pulled;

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

    // --- the audio thread ---
    static void SDLCALL Callback(void* self, Uint8* stream, int len)
    {
        static_cast<Impl*>(self)->Fill(reinterpret_cast<std::int16_t*>(stream), len);
    }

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
        std::unique_lock lock(mutex);
        while (!shutdown) {
            if (wantDevice) {
                busy = true;
                lock.unlock();
                const bool opened = Open();
                lock.lock();
                busy = false;
                wantDevice = false;
                if (!opened) {
                    noDevice = true;
                    failedAt = Clock::now();
                    stats.NoDevice = true;
                    // Without a device the effect is not heard; its owner is
                    // released here, off the UI thread's way.
                    PcmClip dropped = core.StopEffect();
                    ResetMediaClock();
                    lock.unlock();
                    dropped = {};
                    lock.lock();
                }
                wake.notify_all();
                continue;
            }
            if (streamLost && pulse) {
                // The server went away: silent from here, like a failed open,
                // and the next request after the retry time tries again.
                streamLost = false;
                deviceOpen = false;
                busy = true;
                noDevice = true;
                failedAt = Clock::now();
                stats.NoDevice = true;
                stats.DeviceOpen = false;
                PcmClip dropped = core.StopEffect();
                ResetMediaClock();
                lock.unlock();
                Close();
                dropped = {};
                lock.lock();
                busy = false;
                // A sound asked for while the stream was closing has nothing
                // to be heard on either.
                dropped = core.StopEffect();
                lock.unlock();
                dropped = {};
                lock.lock();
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
                    PcmClip finished = core.StopEffect();
                    lock.unlock();
                    Close();
                    QuitSdl();
                    finished = {};
                    lock.lock();
                    busy = false;
                    stats.DeviceOpen = false;
                    if (core.Active())
                        Kick(); // a request came in while the device was closing
                    wake.notify_all();
                    continue;
                }
                wake.wait_until(lock, deadline);
                continue;
            }
            wake.wait(lock);
        }
        lock.unlock();
        Close();
        QuitSdl();
        // SDL frees its per-thread data (the error text) only on threads of
        // its own; this one is ours.
        if (sdlLoaded && Sdl()->TLSCleanup)
            Sdl()->TLSCleanup();
    }

    bool Open()
    {
        if (pulled) {
            {
                std::lock_guard guard(mutex);
                OutputOpened(request.Rate, request.Channels, request.BufferFrames);
            }
            pulled->Attach(request.Channels, [this](std::int16_t* out, int bytes) { Fill(out, bytes); });
            return true;
        }
        const ProbeContext machine = SystemProbeContext();
        if (!sdlLoaded && !SdlDriverChosen() && PulseServerMayListen(machine) && OpenPulse(machine))
            return true;
        // Where nothing could play a sound the library is not even loaded;
        // the next attempt looks again, so a card plugged in later is found.
        if (!sdlLoaded && !AudioOutputMayExist(machine))
            return false;
        const SdlAudio* sdl = Sdl();
        if (!sdl)
            return false;
        sdlLoaded = true;
        if (!sdlReady) {
            // SDL must leave SIGINT and SIGTERM to the program.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            SilenceAlsa();
            if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
                return false;
            sdlReady = true;
        }
        SDL_AudioSpec want{};
        want.freq = request.Rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(std::clamp(request.Channels, 1, 8));
        want.samples = static_cast<Uint16>(std::clamp(request.BufferFrames, 64, 8192));
        want.callback = &Impl::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID id =
            sdl->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (id == 0) {
            QuitSdl();
            return false;
        }
        device = id;
        {
            std::lock_guard guard(mutex);
            OutputOpened(have.freq, have.channels, have.samples);
        }
        sdl->PauseAudioDevice(id, 0);
        return true;
    }

    // The mixer's side of an output that has just opened; the mutex is held.
    void OutputOpened(int rate, int channels, int bufferFrames)
    {
        core.SetOutput(rate, channels);
        deviceOpen = true;
        noDevice = false;
        failedAt.reset();
        idleSince.reset();
        heardFrom = heardTo = core.MediaConsumed();
        lastCallback = Clock::now();
        stats.DeviceOpen = true;
        stats.NoDevice = false;
        stats.DeviceRate = rate;
        stats.DeviceChannels = channels;
        stats.DeviceBufferFrames = bufferFrames;
        ++stats.DeviceOpens;
    }

    bool OpenPulse(const ProbeContext& machine)
    {
        PulseStream::Request want;
        want.Rate = request.Rate;
        want.Channels = std::clamp(request.Channels, 1, 2);
        want.BufferFrames = std::clamp(request.BufferFrames, 64, 8192);
        std::unique_ptr<PulseStream> stream;
        for (const std::string& path : PulseSocketPaths(machine))
            if ((stream = PulseStream::Open(path, want)))
                break;
        if (!stream)
            return false;
        {
            std::lock_guard guard(mutex);
            streamLost = false;
            OutputOpened(want.Rate, want.Channels, want.BufferFrames);
        }
        pulse = std::move(stream);
        pulseStop = false;
        const auto frameBytes = static_cast<std::size_t>(want.Channels) * sizeof(std::int16_t);
        const std::size_t bufferBytes = static_cast<std::size_t>(want.BufferFrames) * frameBytes;
        pulseWriter = std::thread([this, stream = pulse.get(), frameBytes, bufferBytes] {
            std::vector<std::int16_t> buffer(bufferBytes / sizeof(std::int16_t));
            while (!pulseStop) {
                // Short waits, so that closing never waits long for the writer.
                const auto wanted = stream->Wanted(std::chrono::milliseconds(20));
                const std::size_t bytes = wanted ? std::min(*wanted, bufferBytes) / frameBytes * frameBytes : 0;
                if (wanted && bytes == 0)
                    continue;
                if (wanted) {
                    Fill(buffer.data(), static_cast<int>(bytes));
                    if (stream->Write(std::as_bytes(std::span(buffer).first(bytes / sizeof(std::int16_t)))))
                        continue;
                }
                std::lock_guard guard(mutex);
                streamLost = true;
                wake.notify_all();
                return;
            }
        });
        return true;
    }

    void QuitSdl()
    {
        if (sdlReady)
            Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
        sdlReady = false;
    }

    void Close()
    {
        if (pulled)
            pulled->Detach();
        if (device != 0)
            Sdl()->CloseAudioDevice(device);
        device = 0;
        if (pulse) {
            pulseStop = true;
            pulseWriter.join();
            pulse.reset();
        }
    }
};

Mixer::Mixer(DeviceRequest request) : impl_(std::make_unique<Impl>(request, nullptr)) {}

Mixer::Mixer(DeviceRequest request, std::shared_ptr<PulledOutput> output)
    : impl_(std::make_unique<Impl>(request, std::move(output)))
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
    PcmClip old, unheard; // released after the lock
    std::lock_guard lock(impl_->mutex);
    old = impl_->core.StartEffect(std::move(clip));
    impl_->effectRequested = Clock::now();
    if (impl_->core.EffectActive()) {
        impl_->Kick();
        if (impl_->Silent())
            unheard = impl_->core.StopEffect(); // nothing to hear it on
    }
}

void Mixer::StopEffect()
{
    PcmClip old;
    std::lock_guard lock(impl_->mutex);
    old = impl_->core.StopEffect();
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

void Mixer::WaitForDeviceForTesting() const
{
    std::unique_lock lock(impl_->mutex);
    impl_->wake.wait(lock, [this] { return !impl_->wantDevice && !impl_->busy; });
}

std::vector<std::int16_t> PulledOutput::Pull(int frames)
{
    std::lock_guard lock(mutex_);
    if (!fill_ || frames <= 0)
        return {};
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    fill_(out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)));
    return out;
}

void PulledOutput::Attach(int channels, Fill fill)
{
    std::lock_guard lock(mutex_);
    channels_ = channels;
    fill_ = std::move(fill);
}

void PulledOutput::Detach()
{
    std::lock_guard lock(mutex_);
    fill_ = nullptr;
}

namespace {
std::mutex sharedMutex;
std::unique_ptr<Mixer> shared;
std::shared_ptr<PulledOutput> sharedOutput;
} // namespace

Mixer& SharedMixer()
{
    std::lock_guard lock(sharedMutex);
    if (!shared)
        shared = sharedOutput ? std::make_unique<Mixer>(DeviceRequest{}, sharedOutput) : std::make_unique<Mixer>();
    return *shared;
}

void ResetSharedMixerForTesting(std::shared_ptr<PulledOutput> output)
{
    std::unique_ptr<Mixer> old;
    {
        std::lock_guard lock(sharedMutex);
        old = std::move(shared);
        sharedOutput = std::move(output);
    }
}

} // namespace platform::audio
