// The mixer on a real PulseAudio server: a private one with a null sink,
// whose monitor is recorded to hear what arrives (skipped where pulseaudio and
// parec are not installed); and the stream against servers that misbehave.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AudioFixtures.h"
#include "platform/audio/Audio.h"
#include "platform/audio/PulseStream.h"

using namespace std::chrono_literals;
using platform::audio::DeviceRequest;
using platform::audio::Mixer;
using platform::audio::PcmFormat;
using platform::audio::PulseStream;
using platform::audio::SampleType;

namespace {

namespace fs = std::filesystem;

bool Installed(const char* program) { return ::access((std::string("/usr/bin/") + program).c_str(), X_OK) == 0; }

// Starts argv with XDG_RUNTIME_DIR set to `runtime`; its standard output goes
// to *out when given.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& runtime, int* out = nullptr)
{
    // Everything is made before the fork: the child of a threaded process
    // may only call what is safe in a signal handler.
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.string(), "HOME=" + runtime.string()};
    // The two names set above are left out of the copy: with a name listed twice, it would be up
    // to the program which value it sees.
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("XDG_RUNTIME_DIR=") && !std::string_view(*e).starts_with("HOME="))
            env.emplace_back(*e);
    // These arrays only borrow the characters of args and env. They are filled once env is
    // complete, because a growing vector moves its strings and would leave the pointers dangling.
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    int fds[2] = {-1, -1};
    // With O_CLOEXEC the pipe ends vanish from the child at exec, and only the copy dup2 puts on
    // standard output stays. Programs started later do not inherit the write end either, which
    // would keep the reader from ever seeing the end.
    if (out && ::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out ? fds[1] : null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent must give up its own write end, or reading would never reach the end of the file
    // after the child exits. The read end now belongs to the caller.
    if (out) {
        ::close(fds[1]);
        *out = fds[0];
    }
    return pid;
}

// Ends the child and waits until it is gone, so that no zombie stays behind and its files and
// sockets are no longer in use by it.
void Stop(pid_t& pid)
{
    // Covers a child that never started. It also matters for kill itself, where 0 and -1 do not
    // name one process but a whole group, or everything this user may signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    // Makes a second call harmless: a test may stop the server itself, and TearDown stops it
    // again.
    pid = -1;
}

// The server plays into the null sink, parec writes the sink's monitor to a pipe, and reader_
// counts the samples by value. As each test sound is one constant value, the count for that value
// tells how much of the sound came through.
class PulseOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp here, but TearDown still runs, so it has to cope with no
        // processes, no thread and an empty runtime_.
        if (!Installed("pulseaudio") || !Installed("parec"))
            GTEST_SKIP() << "PulseAudio is not installed";
        char dir[] = "/tmp/chromalia-pulse-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        runtime_ = dir;
        // Mono at the test sounds' rate: what the monitor gives back is bit-exact.
        server_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "-L",
                         "module-null-sink sink_name=test rate=22050 channels=1", "-L", "module-native-protocol-unix"},
                        runtime_);
        // The server creates this socket when it is ready for clients; the recorder and the mixer
        // would find nothing to connect to before that.
        ASSERT_TRUE(audiotest::WaitUntil([&] { return fs::exists(runtime_ / "pulse" / "native"); }));
        // Spawn gave the children their own copy of the variable; this one is for the mixer, which
        // runs in the test process.
        Replace("XDG_RUNTIME_DIR", runtime_.c_str());
        Replace("SDL_AUDIODRIVER", nullptr); // the server is found, no driver is chosen

        int fd = -1;
        recorder_ =
            Spawn({"parec", "--raw", "--format=s16le", "--channels=1", "--rate=22050", "--latency-msec=10", "-d", "test.monitor"},
                  runtime_, &fd);
        reader_ = std::thread([this, fd] { Read(fd); });
        // The monitor delivers silence even while nothing plays, so a first sample proves that the
        // recorder is connected. A sound started earlier could lose its beginning.
        ASSERT_TRUE(audiotest::WaitUntil([&] { return recorded_ > 0; })) << "the recorder delivered nothing";
    }

    void TearDown() override
    {
        // The recorder has to go first: its exit closes the pipe, which ends the loop in Read and
        // lets the join return. Joining before that would wait forever.
        Stop(recorder_);
        if (reader_.joinable())
            reader_.join();
        Stop(server_);
        // Values go back in the order they were saved, so a name may be replaced only once in a
        // test. After a second Replace, the first replacement would be restored last and stay.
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
        // The old value is copied before setenv or unsetenv runs, since either may invalidate the
        // pointer from getenv. A variable that was not set is kept as nullopt, to be unset again
        // rather than left empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    // Runs on reader_ until the recorder's end of the pipe closes, and owns fd, which it closes on
    // the way out.
    void Read(int fd)
    {
        std::int16_t buffer[1024];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            std::lock_guard lock(mutex_);
            // read counts bytes, and a sample has two: a full buffer of 2048 bytes adds 1024
            // samples.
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
    // Atomic because SetUp polls it without taking the mutex; counts_ is reached only under the
    // lock.
    std::atomic<long> recorded_{0};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Rate and channels equal those of the sink, so no conversion alters the sample values that the
// tests count. The short idle time lets a test watch the device close without a long wait.
const DeviceRequest kMonoDevice{.Rate = 22050, .Channels = 1, .BufferFrames = 512, .CloseWhenIdleAfter = 100ms};
const PcmFormat kFormat{22050, 1, SampleType::S16};

TEST_F(PulseOutput, PlaysThroughTheServerClosesWhenIdleAndOpensAgain)
{
    const auto first = audiotest::ConstantSamples(kFormat, 22050 / 4, 1234);
    // A value of its own keeps the second sound's count apart from the first, although counts_ is
    // not cleared in between.
    const auto second = audiotest::ConstantSamples(kFormat, 22050 / 4, -2345);
    Mixer mixer(kMonoDevice);
    mixer.PlayEffect({kFormat, first, {}});
    // The device may still be opening when PlayEffect returns, so the checks on it wait here
    // first.
    mixer.WaitForDeviceForTesting();
    EXPECT_TRUE(mixer.Stats().DeviceOpen);
    EXPECT_EQ(mixer.Stats().DeviceRate, 22050);
    // The sound arrives, and only once. The monitor may miss a few frames
    // where the sink rewinds to start the new stream early.
    const long whole = 22050 / 4 * 95 / 100;
    // Integer arithmetic from left to right: 22050 / 4 is 5512 frames, and 5512 * 95 / 100 makes
    // whole 5236. So up to 276 frames may be missing.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(1234) >= whole; })) << Heard(1234);
    // Waiting for the close first gives a sound that wrongly played twice the time to show up as
    // more than 5512 samples in the check below.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return !mixer.Stats().DeviceOpen; }));
    EXPECT_LE(Heard(1234), 22050 / 4);

    mixer.PlayEffect({kFormat, second, {}});
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(-2345) >= whole; })) << Heard(-2345);
    // One opening for each sound: the second had to open the device again because the first had
    // already let it close.
    EXPECT_EQ(mixer.Stats().DeviceOpens, 2u);
    EXPECT_EQ(mixer.Stats().EffectsStarted, 2u);
}

TEST_F(PulseOutput, AServerThatGoesAwayLeavesTheGameSilentNotStuck)
{
    // Five seconds, so that the sound is still playing when the server is stopped; a short one
    // could end by itself and prove nothing.
    const auto long_sound = audiotest::ConstantSamples(kFormat, 22050 * 5, 1111);
    Mixer mixer(kMonoDevice);
    mixer.PlayEffect({kFormat, long_sound, {}});
    // Makes sure the server is lost in the middle of a working stream and not while it is being
    // opened.
    ASSERT_TRUE(audiotest::WaitUntil([&] { return Heard(1111) > 0; }));
    Stop(recorder_);
    Stop(server_);
    ASSERT_TRUE(audiotest::WaitUntil([&] { return mixer.Stats().NoDevice; }));
    EXPECT_FALSE(mixer.EffectPlaying());
    EXPECT_FALSE(mixer.Stats().DeviceOpen);
    // A sound asked for while the stream is still closing is dropped once it
    // has closed; after that, sounds play silently and return at once.
    mixer.PlayEffect({kFormat, long_sound, {}});
    mixer.WaitForDeviceForTesting();
    EXPECT_FALSE(mixer.EffectPlaying());
    mixer.PlayEffect({kFormat, long_sound, {}});
    EXPECT_FALSE(mixer.EffectPlaying());
}

// A socket whose far end answers the first packet with `answer` (or not at all)
// and then keeps the connection open until the test ends.
class FakeServer {
public:
    // The socket is already listening when the constructor returns, so a client can connect at
    // once, even before the thread has reached accept.
    explicit FakeServer(std::vector<std::uint8_t> answer, bool respond = true)
    {
        // The path is the same for each server in this process. A file left there would make bind
        // fail, hence the unlink before it and another in the destructor.
        path_ = (fs::temp_directory_path() / ("chromalia-fake-pulse-" + std::to_string(::getpid()))).string();
        ::unlink(path_.c_str());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the address was zeroed, so the path
        // stays terminated even if it is cut.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 1), 0);
        // The thread gets its own copy of the answer, since the parameter is gone once the
        // constructor returns.
        thread_ = std::thread([this, answer = std::move(answer), respond] {
            client_ = ::accept(listener_, nullptr, nullptr);
            std::uint8_t header[20];
            // MSG_WAITALL gathers the full 20 bytes even if they come in pieces. The silent server
            // stops here with client_ still open, so the client sees neither data nor an end and
            // has only its timeout to rely on.
            if (client_ < 0 || ::recv(client_, header, sizeof header, MSG_WAITALL) != sizeof header || !respond)
                return;
            // An empty answer stands for hanging up. Only the connection is shut down; the
            // descriptor stays open for the destructor to close.
            if (answer.empty())
                ::shutdown(client_, SHUT_RDWR);
            else
                (void)!::send(client_, answer.data(), answer.size(), MSG_NOSIGNAL);
        });
    }
    ~FakeServer()
    {
        // The thread must finish before its descriptors are closed. It waits in accept and recv,
        // so this returns only after a client has connected and has sent its packet or gone away:
        // a server nobody connects to would block here.
        thread_.join();
        if (client_ >= 0)
            ::close(client_);
        ::close(listener_);
        ::unlink(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int listener_ = -1, client_ = -1;
    std::thread thread_;
};

TEST(PulseStreamAgainstABadServer, GivesUpWithoutHangingOrReadingTooFar)
{
    const PulseStream::Request quick{.Rate = 22050, .Channels = 1, .BufferFrames = 512, .Timeout = 200ms};
    const struct {
        const char* What;
        std::vector<std::uint8_t> Answer;
        // Tells the two empty answers apart: false stays silent, true hangs up.
        bool Respond;
    } servers[] = {
        {"silent", {}, false},
        {"hangs up", {}, true},
        {"a frame of 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"an error for the greeting",
         {0, 0, 0,   15, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0,   0, 0, 0, 0, 0,
          0, 0, 'L', 0,  0,    0,    0,    'L',  0, 0, 0, 0, 'L', 0, 0, 0, 1},
         true},
        {"a reply cut short",
         {0, 0, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'L', 0, 0, 0, 2, 'L'},
         true},
    };
    for (const auto& s : servers) {
        SCOPED_TRACE(s.What);
        // Destroyed at the end of each round, which frees the path for the next server.
        FakeServer server(s.Answer, s.Respond);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(PulseStream::Open(server.Path(), quick), nullptr);
        // Ten times the stream's own timeout of 200 ms: enough room for a busy machine, yet a wait
        // without a limit is still noticed.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    }
    // Here there is no socket at all, so it is the connection that fails and not the exchange
    // after it.
    EXPECT_EQ(PulseStream::Open("/nonexistent/pulse/native", quick), nullptr);
}

TEST(PulseSocketPaths, FollowTheClientLibrarysOrder)
{
    std::map<std::string, std::string> env;
    platform::audio::ProbeContext c;
    c.RuntimeDir = "/run/user/1000";
    c.GetEnv = [&](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    using Paths = std::vector<std::string>;
    // With no variable set, the user's own server comes before the system-wide one.
    EXPECT_EQ(platform::audio::PulseSocketPaths(c), (Paths{"/run/user/1000/pulse/native", "/run/pulse/native"}));
    env["PULSE_RUNTIME_PATH"] = "/tmp/p";
    // The variable replaces the whole "/run/user/1000/pulse" part and not just the runtime folder,
    // so no "pulse" is added: /tmp/p/native. The system-wide path stays as the second choice.
    EXPECT_EQ(platform::audio::PulseSocketPaths(c), (Paths{"/tmp/p/native", "/run/pulse/native"}));
    env["PULSE_SERVER"] = "tcp:living-room {abc}unix:/a/native /b/native";
    // The list is split at spaces. The tcp entry is dropped, "{abc}" and "unix:" are stripped from
    // the next, and a bare path is taken as it is. PULSE_RUNTIME_PATH is still set but no longer
    // counts.
    EXPECT_EQ(platform::audio::PulseSocketPaths(c), (Paths{"/a/native", "/b/native"}));
    env["PULSE_SERVER"] = "tcp:living-room"; // only another host: left to SDL
    // The result is empty and does not fall back to the default sockets, which would play on a
    // server the user did not name.
    EXPECT_EQ(platform::audio::PulseSocketPaths(c), Paths{});
}

} // namespace
