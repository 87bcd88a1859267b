// The machine's sound device through SDL's audio subsystem, on every system:
// SDL picks PulseAudio, PipeWire or ALSA itself, or SDL_AUDIODRIVER does.
// The subsystem lives only while the device is open: its ALSA backend polls
// for new devices for as long as it is initialised.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>

#include "platform/audio/Output.h"
#include "platform/audio/OutputProbe.h"

namespace platform::audio {

namespace {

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

std::optional<SdlAudio> LoadSdl()
{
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
}

class SdlOutput final : public Output {
public:
    std::optional<DeviceFormat> Open(const DeviceRequest& request, Fill fill) override
    {
        // Where nothing could play a sound the library is not even loaded;
        // the next attempt looks again, so a card plugged in later is found.
        if (!loaded_ && !AudioOutputMayExist(SystemProbeContext()))
            return std::nullopt;
        const SdlAudio* sdl = Sdl();
        if (!sdl)
            return std::nullopt;
        loaded_ = true;
        if (!ready_) {
            // SDL must leave SIGINT and SIGTERM to the program.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            // How a sound server's mixer lists the game and its stream.
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Chromalia");
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Spielsound");
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
            SilenceAlsa();
            if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
                return std::nullopt;
            ready_ = true;
        }
        fill_ = std::move(fill);
        SDL_AudioSpec want{};
        want.freq = request.Rate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(std::clamp(request.Channels, 1, 8));
        want.samples = static_cast<Uint16>(std::clamp(request.BufferFrames, 64, 8192));
        want.callback = &SdlOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ =
            sdl->OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            Quit();
            return std::nullopt;
        }
        return DeviceFormat{have.freq, have.channels, have.samples};
    }

    void Start() override
    {
        if (device_ != 0)
            sdl_->PauseAudioDevice(device_, 0);
    }

    void Close() override
    {
        if (device_ != 0)
            sdl_->CloseAudioDevice(device_);
        device_ = 0;
        Quit();
    }

    void LeaveThread() override
    {
        // SDL frees its per-thread data (the error text) only on threads of
        // its own; the mixer's is not.
        if (loaded_ && sdl_->TLSCleanup)
            sdl_->TLSCleanup();
    }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int len)
    {
        static_cast<SdlOutput*>(self)->fill_(reinterpret_cast<std::int16_t*>(stream), len);
    }

    void Quit()
    {
        if (ready_)
            sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        ready_ = false;
    }

    // Loaded on the device thread at the first attempt to open, and only then.
    const SdlAudio* Sdl()
    {
        if (!triedLoading_) {
            triedLoading_ = true;
            sdl_ = LoadSdl();
        }
        return sdl_ ? &*sdl_ : nullptr;
    }

    bool triedLoading_ = false;
    std::optional<SdlAudio> sdl_;
    bool loaded_ = false;
    bool ready_ = false;
    SDL_AudioDeviceID device_ = 0;
    Fill fill_;
};

} // namespace

std::unique_ptr<Output> MakeSdlOutput() { return std::make_unique<SdlOutput>(); }

} // namespace platform::audio
