// The look for a sound output made before the audio library is loaded: a bare
// machine says no, and any one sign of a card, a server or a setting says yes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/audio/OutputProbe.h"

namespace {

namespace fs = std::filesystem;
using platform::audio::AudioOutputMayExist;
using platform::audio::ProbeContext;

// Each test probes a scratch folder and a map of variables in place of the machine's own root and
// environment, so its answer rests on what the test itself put there.
class OutputProbe : public ::testing::Test {
protected:
    // root and env are declared further down but are members, so both are built before this body
    // runs.
    OutputProbe() { Reset(); }
    ~OutputProbe() override { fs::remove_all(root); }

    // Brings back the bare machine. It also runs after each sign in the table below, since a file
    // or variable left over would let the next case pass without its own sign.
    void Reset()
    {
        env.clear();
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "run/user/1000");
        // What a bare machine with the PulseAudio client library has anyway.
        fs::create_directories(root / "etc/pulse/client.conf.d");
        // Both settings are commented out with a semicolon, so a probe that merely searched the
        // text for "default-server" would wrongly say yes here.
        Write("etc/pulse/client.conf", "; default-server =\n; autospawn = yes\n");
        fs::create_directories(root / "dev/shm");
        // A shared memory entry that has nothing to do with sound: the folder not being empty must
        // not count, only a JACK entry in it.
        Write("dev/shm/sem.other", "");
    }

    // The context refers back to this fixture through GetEnv and must not outlive it. Variables
    // are looked up at the moment of the call, so later changes to env are seen.
    ProbeContext Context() const
    {
        ProbeContext c;
        c.Root = root;
        c.Home = root / "home";
        c.RuntimeDir = root / "run/user/1000";
        // Answers like getenv: null for a variable that is not set, an empty string for one set to
        // nothing. The pointer leads into the map and holds until that entry is changed or erased.
        c.GetEnv = [this](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        return c;
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        fs::create_directories((root / relative).parent_path());
        // Opening truncates, so a case that writes etc/pulse/client.conf replaces the commented
        // one from Reset. The temporary stream closes at the end of the statement, and the text is
        // on disk before the probe looks.
        std::ofstream(root / relative) << text;
    }

    // The process id keeps test programs that run side by side out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("chromalia-probe-" + std::to_string(::getpid()));
    std::map<std::string, std::string> env;
};

TEST_F(OutputProbe, ABareMachineHasNone)
{
    EXPECT_FALSE(AudioOutputMayExist(Context()));
    env["SDL_AUDIODRIVER"] = ""; // set but empty chooses nothing
    env["PULSE_SERVER"] = "";
    EXPECT_FALSE(AudioOutputMayExist(Context()));
}

TEST_F(OutputProbe, AnyOneSignIsEnough)
{
    const struct {
        const char* What;
        // Exactly one of Env and File is set in each row, so a yes can be traced to that single
        // sign.
        const char* Env;  // a variable to set, or null
        const char* File; // a file to make under the root, or null
        const char* Text;
    } signs[] = {
        {"a driver chosen for SDL", "SDL_AUDIODRIVER", nullptr, nullptr},
        {"a PulseAudio server named", "PULSE_SERVER", nullptr, nullptr},
        {"a PipeWire remote named", "PIPEWIRE_REMOTE", nullptr, nullptr},
        {"a sound card", nullptr, "dev/snd/pcmC0D0p", ""},
        {"system ALSA settings", nullptr, "etc/asound.conf", "pcm.!default bluealsa\n"},
        {"an ALSA plug-in setting", nullptr, "usr/share/alsa/alsa.conf.d/50-pulseaudio.conf", ""},
        {"the user's ALSA settings", nullptr, "home/.asoundrc", ""},
        {"a running PulseAudio", nullptr, "run/user/1000/pulse/native", ""},
        {"a running PipeWire", nullptr, "run/user/1000/pipewire-0", ""},
        {"a system-wide PulseAudio", nullptr, "run/pulse/native", ""},
        {"a JACK server", nullptr, "dev/shm/jack_default_0_0", ""},
        {"PulseAudio to start", nullptr, "usr/bin/pulseaudio", ""},
        {"a server in the client settings", nullptr, "etc/pulse/client.conf", "  default-server = tcp:living-room\n"},
        {"a server in a settings drop-in", nullptr, "etc/pulse/client.conf.d/remote.conf", "default-server=unix:/x\n"},
        {"a server in the user's settings", nullptr, "home/.config/pulse/client.conf", "default-server = x\n"},
    };
    for (const auto& s : signs) {
        SCOPED_TRACE(s.What);
        if (s.Env != nullptr)
            env[s.Env] = "1";
        if (s.File != nullptr)
            Write(s.File, s.Text);
        EXPECT_TRUE(AudioOutputMayExist(Context()));
        Reset();
    }
}

} // namespace
