#pragma once
// Whether this machine shows any sign of a sound output, checked without
// loading the audio library. SDL and the thirty or so libraries it pulls in
// cost megabytes of memory and tens of milliseconds to load; on a machine
// with no sound card, no sound server and no audio configuration at all they
// could only fail to open a device.
#include <filesystem>
#include <functional>

namespace platform::audio {

struct ProbeContext {
    std::filesystem::path Root = "/"; // where the system's files are looked for
    std::filesystem::path Home;       // the user's home directory
    std::filesystem::path RuntimeDir; // XDG_RUNTIME_DIR, or /run/user/<uid>
    // An environment variable's value, or null.
    std::function<const char*(const char*)> GetEnv;
};

// The real machine.
ProbeContext SystemProbeContext();

// False only when every way SDL could reach a speaker is missing: no ALSA
// devices, no ALSA configuration beyond the library's own, no PulseAudio,
// PipeWire or JACK server socket, no server named in the environment or the
// PulseAudio client settings, no PulseAudio program to start one, and no
// audio driver chosen through SDL_AUDIODRIVER. Errs towards true.
bool AudioOutputMayExist(const ProbeContext& context);

} // namespace platform::audio
