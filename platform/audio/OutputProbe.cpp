/*
 * Looks for traces of a sound output in environment variables and the file system and stops at the
 * first one found. A ProbeContext supplies the root, the directories and the environment lookup,
 * so the same checks can run against a prepared tree; SystemProbeContext fills one from the
 * running process. Variables are tried first, then the existence of paths, and last the contents
 * of PulseAudio's client settings.
 */
#include "platform/audio/OutputProbe.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::audio {
namespace {

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(path, ec) || ec; // unreadable counts as there
}

bool HasEntries(const fs::path& dir, std::string_view prefix = {})
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // A missing directory, or a plain file in its place, holds no entries; other errors, such as
    // denied permission, count as a find. The empty default prefix matches whatever entry comes
    // first.
    if (ec)
        return ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory;
    for (const fs::directory_entry& entry : it)
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    return false;
}

// A client.conf line such as "default-server = tcp:host", not commented out.
bool NamesAServer(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // Compares just the 14 characters of the key, so "  default-server = x" matches while a
        // line starting with "#" or ";" does not.
        if (start != std::string::npos && line.compare(start, 14, "default-server") == 0)
            return true;
    }
    return false;
}

// A variable set to the empty string counts as unset, and so does every variable when the context
// has no GetEnv.
bool Set(const ProbeContext& c, const char* name)
{
    const char* value = c.GetEnv ? c.GetEnv(name) : nullptr;
    return value != nullptr && *value != '\0';
}

// Joining an absolute path with / would discard root, so the leading slash goes first: "/dev/snd"
// under "/tmp/t" gives "/tmp/t/dev/snd".
fs::path Under(const fs::path& root, const char* path) { return root / fs::path(path).relative_path(); }

bool PulseSocketExists(const ProbeContext& c)
{
    // RuntimeDir is used as it stands, not placed under Root. When empty it is skipped, or the
    // path would be relative to the working directory.
    return (!c.RuntimeDir.empty() && Exists(c.RuntimeDir / "pulse" / "native")) || Exists(Under(c.Root, "/run/pulse/native")) ||
           Exists(Under(c.Root, "/var/run/pulse/native"));
}

// A server named in the PulseAudio client settings, perhaps on another host.
bool ClientSettingsNameAServer(const ProbeContext& c)
{
    fs::path config = c.Home.empty() ? fs::path() : c.Home / ".config";
    // XDG_CONFIG_HOME replaces ~/.config rather than adding to it.
    if (Set(c, "XDG_CONFIG_HOME"))
        config = c.GetEnv("XDG_CONFIG_HOME");
    if (NamesAServer(Under(c.Root, "/etc/pulse/client.conf")) ||
        (!config.empty() && NamesAServer(config / "pulse" / "client.conf")))
        return true;
    std::error_code ec;
    for (fs::directory_iterator it(Under(c.Root, "/etc/pulse/client.conf.d"), ec), end; !ec && it != end; it.increment(ec))
        if (NamesAServer(it->path()))
            return true;
    return false;
}

} // namespace

ProbeContext SystemProbeContext()
{
    ProbeContext c;
    c.GetEnv = [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
    if (const char* home = std::getenv("HOME"))
        c.Home = home;
    // An empty XDG_RUNTIME_DIR is treated like a missing one and gives way to the path built from
    // the user id.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        c.RuntimeDir = runtime;
    else
        c.RuntimeDir = "/run/user/" + std::to_string(::getuid());
    return c;
}

bool AudioOutputMayExist(const ProbeContext& c)
{
    for (const char* name : {"SDL_AUDIODRIVER", "AUDIODEV", "PULSE_SERVER", "PIPEWIRE_REMOTE", "JACK_DEFAULT_SERVER"})
        if (Set(c, name))
            return true;
    const fs::path& r = c.Root;
    // Sound cards, and the ALSA settings that can define devices of their own.
    if (Exists(Under(r, "/dev/snd")) || Exists(Under(r, "/etc/asound.conf")) || HasEntries(Under(r, "/etc/alsa/conf.d")) ||
        HasEntries(Under(r, "/usr/share/alsa/alsa.conf.d")) || (!c.Home.empty() && Exists(c.Home / ".asoundrc")))
        return true;
    // Sound servers that are running, or that the PulseAudio client could start.
    if (PulseSocketExists(c) || (!c.RuntimeDir.empty() && HasEntries(c.RuntimeDir, "pipewire-")) ||
        HasEntries(Under(r, "/dev/shm"), "jack") || Exists(Under(r, "/usr/bin/pulseaudio")))
        return true;
    // Last because it opens and reads files, which is needed only when nothing else was found.
    return ClientSettingsNameAServer(c);
}

} // namespace platform::audio
