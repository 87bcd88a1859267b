// The mixer through SDL on a real PulseAudio server: a private one with a null
// sink, whose monitor is recorded to hear what arrives (skipped where
// pulseaudio and parec are not installed).
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AudioFixtures.h"
#include "platform/audio/Audio.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
using platform::audio::Mixer;

bool Installed(const char* program) { return ::access((std::string("/usr/bin/") + program).c_str(), X_OK) == 0; }

// Starts args in the environment given; its standard output goes to *out when
// asked for.
pid_t Spawn(const std::vector<std::string>& args, int* out = nullptr)
{
    // Everything is made before the fork: the child of a threaded process
    // may only call what is safe in a signal handler.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2] = {-1, -1};
    if (out && ::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out ? fds[1] : null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (out) {
        ::close(fds[1]);
        *out = fds[0];
    }
    return pid;
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

class MixerOnSoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Installed("pulseaudio") || !Installed("parec"))
            GTEST_SKIP() << "PulseAudio is not installed";
        char dir[] = "/tmp/chromalia-pulse-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        runtime_ = dir;
        // The server, its client library in this process and the recorder all
        // live in the test's folder; where the server is gone, no other is
        // started in its place.
        fs::create_directories(runtime_ / ".config" / "pulse");
        std::ofstream(runtime_ / ".config" / "pulse" / "client.conf") << "autospawn = no\n";
        for (const char* name : {"XDG_RUNTIME_DIR", "HOME"})
            Replace(name, runtime_.c_str());
        Replace("XDG_CONFIG_HOME", (runtime_ / ".config").c_str());
        Replace("PULSE_SERVER", nullptr);
        Replace("SDL_AUDIODRIVER", nullptr); // SDL finds the server by itself
        // Mono at the test sounds' rate: what the monitor gives back is bit-exact.
        server_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "-L",
                         "module-null-sink sink_name=test rate=22050 channels=1", "-L", "module-native-protocol-unix"});
        ASSERT_TRUE(audiotest::WaitUntil([&] { return fs::exists(runtime_ / "pulse" / "native"); }));

        int fd = -1;
        recorder_ = Spawn(
            {"parec", "--raw", "--format=s16le", "--channels=1", "--rate=22050", "--latency-msec=10", "-d", "test.monitor"}, &fd);
        reader_ = std::thread([this, fd] { Read(fd); });
        ASSERT_TRUE(audiotest::WaitUntil([&] { return recorded_ > 0; })) << "the recorder delivered nothing";
    }

    void TearDown() override
    {
        Stop(recorder_);
        if (reader_.joinable())
            reader_.join();
        Stop(server_);
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        if (!runtime_.empty())
            fs::remove_all(runtime_);
    }

    void Replace(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    void Read(int fd)
    {
        std::int16_t buffer[1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n / 2; ++i)
                counts_[buffer[i]] += 1;
            recorded_ += n / 2;
        }
        ::close(fd);
    }

    // How many recorded samples had this value so far.
    long Heard(std::int16_t value)
    {
        std::lock_guard lock(mutex_);
        const auto it = counts_.find(value);
        return it == counts_.end() ? 0 : it->second;
    }

    fs::path runtime_;
    pid_t server_ = -1, recorder_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::map<std::int16_t, long> counts_;
    std::atomic<long> recorded_{0};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

const platform::audio::DeviceRequest kMonoDevice{.Rate = 22050, .Channels = 1, .BufferFrames = 512, .CloseWhenIdleAfter = 100ms};
const platform::audio::PcmFormat kFormat{22050, 1, platform::audio::SampleType::S16};

TEST_F(MixerOnSoundServer, PlaysThroughTheServerClosesWhenIdleAndOpensAgain)
{
    const auto first = audiotest::ConstantSamples(kFormat, 22050 / 4, 1234);
    const auto second = audiotest::ConstantSamples(kFormat, 22050 / 4, -2345);
    Mixer mixer(kMonoDevice);
    mixer.PlayEffect({kFormat, first, {}});
    mixer.WaitForDevice();
    ASSERT_TRUE(mixer.Stats().DeviceOpen);
    EXPECT_EQ(mixer.Stats().DeviceRate, 22050);
    // The sound arrives, and only once. The monitor misses what the sink
    // rewinds over to start a new stream early: up to a buffer or two on a
    // busy machine.
    const long whole = 22050 / 4 * 85 / 100;
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(1234) >= whole; })) << Heard(1234);
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.Stats().DeviceOpen; }));
    EXPECT_LE(Heard(1234), 22050 / 4);

    mixer.PlayEffect({kFormat, second, {}});
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(-2345) >= whole; })) << Heard(-2345);
    EXPECT_EQ(mixer.Stats().DeviceOpens, 2u);
    EXPECT_EQ(mixer.Stats().EffectsStarted, 2u);
}

TEST_F(MixerOnSoundServer, AServerThatGoesAwayLeavesTheGameSilentNotStuck)
{
    const auto sound = audiotest::ConstantSamples(kFormat, 22050, 1111);
    Mixer mixer(kMonoDevice);
    mixer.PlayEffect({kFormat, sound, {}});
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(1111) > 0; }));
    Stop(recorder_);
    Stop(server_);
    // The sound runs out unheard in its own time, the device closes, and the
    // next sound returns at once whether or not anything can play it.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.EffectPlaying() && !mixer.Stats().DeviceOpen; }));
    const auto asked = std::chrono::steady_clock::now();
    mixer.PlayEffect({kFormat, sound, {}});
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 50ms);
    mixer.WaitForDevice();
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.EffectPlaying(); }));
}

} // namespace
