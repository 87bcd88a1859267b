#include "platform/audio/PulseStream.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::audio {

namespace {
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// The protocol version we speak: 13 is the oldest with property lists, so the
// stream has a name in the server's mixer; every server since 2008 knows it,
// and the server answers in its terms.
constexpr std::uint32_t kVersion = 13;
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;
constexpr std::uint32_t kControlChannel = 0xFFFFFFFF;
constexpr std::size_t kCookieLength = 256;
constexpr std::size_t kDescriptorLength = 20;
// A control packet or stray audio frame larger than this is not a server's.
constexpr std::size_t kLargestFrame = 1 << 20;

enum Command : std::uint32_t {
    kError = 0,
    kReply = 2,
    kCreatePlaybackStream = 3,
    kAuth = 8,
    kSetClientName = 9,
    kRequest = 61,
    kPlaybackStreamKilled = 64,
};

// A tagged structure as the protocol writes it: each value behind a type byte,
// integers big-endian.
class Tags {
public:
    Tags& U32(std::uint32_t v)
    {
        bytes_.push_back('L');
        Be32(v);
        return *this;
    }
    Tags& U8(std::uint8_t v)
    {
        bytes_.push_back('B');
        bytes_.push_back(v);
        return *this;
    }
    Tags& Bool(bool v)
    {
        bytes_.push_back(v ? '1' : '0');
        return *this;
    }
    Tags& NullString()
    {
        bytes_.push_back('N');
        return *this;
    }
    Tags& Arbitrary(std::span<const std::uint8_t> data)
    {
        bytes_.push_back('x');
        Be32(static_cast<std::uint32_t>(data.size()));
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    Tags& SampleSpec(std::uint8_t format, std::uint8_t channels, std::uint32_t rate)
    {
        bytes_.insert(bytes_.end(), {'a', format, channels});
        Be32(rate);
        return *this;
    }
    Tags& ChannelMap(std::uint8_t channels)
    {
        // Mono is position 0; stereo is front left (1) and front right (2).
        bytes_.insert(bytes_.end(), {'m', channels});
        for (std::uint8_t i = 0; i < channels; ++i)
            bytes_.push_back(channels == 1 ? 0 : static_cast<std::uint8_t>(i + 1));
        return *this;
    }
    Tags& FullVolume(std::uint8_t channels)
    {
        bytes_.insert(bytes_.end(), {'v', channels});
        for (std::uint8_t i = 0; i < channels; ++i)
            Be32(0x10000);
        return *this;
    }
    // One string property; the value travels with its terminating zero.
    Tags& Properties(std::initializer_list<std::pair<const char*, const char*>> properties)
    {
        bytes_.push_back('P');
        for (const auto& [key, value] : properties) {
            bytes_.push_back('t');
            bytes_.insert(bytes_.end(), key, key + std::strlen(key) + 1);
            const std::size_t length = std::strlen(value) + 1;
            U32(static_cast<std::uint32_t>(length));
            Arbitrary({reinterpret_cast<const std::uint8_t*>(value), length});
        }
        return NullString();
    }
    Bytes Take() { return std::move(bytes_); }

private:
    void Be32(std::uint32_t v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    Bytes bytes_;
};

std::uint32_t ReadBe32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reads the leading unsigned 32-bit values of a packet; stops at anything else.
std::vector<std::uint32_t> LeadingU32s(const Bytes& packet, std::size_t most)
{
    std::vector<std::uint32_t> values;
    for (std::size_t at = 0; values.size() < most && at + 5 <= packet.size() && packet[at] == 'L'; at += 5)
        values.push_back(ReadBe32(&packet[at + 1]));
    return values;
}

Bytes Packet(std::uint32_t command, std::uint32_t tag, Tags rest)
{
    Bytes head = Tags().U32(command).U32(tag).Take();
    Bytes tail = rest.Take();
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes Descriptor(std::size_t length, std::uint32_t channel)
{
    Bytes d(kDescriptorLength, 0);
    for (int i = 0; i < 4; ++i) {
        d[i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        d[4 + i] = static_cast<std::uint8_t>(channel >> (24 - 8 * i));
    }
    return d; // offset 0, flags 0: appended where the last write ended
}

// The cookie a PulseAudio client presents; zeros when there is none (a local
// server of the same user lets us in on the socket's credentials anyway).
Bytes Cookie()
{
    Bytes cookie(kCookieLength, 0);
    std::vector<std::string> files;
    if (const char* named = std::getenv("PULSE_COOKIE"); named && *named)
        files.emplace_back(named);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && *config)
        files.push_back(std::string(config) + "/pulse/cookie");
    if (home && *home) {
        files.push_back(std::string(home) + "/.config/pulse/cookie");
        files.push_back(std::string(home) + "/.pulse-cookie");
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (in.read(reinterpret_cast<char*>(cookie.data()), static_cast<std::streamsize>(cookie.size())))
            return cookie;
        std::fill(cookie.begin(), cookie.end(), 0);
    }
    return cookie;
}

int Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}
} // namespace

struct PulseStream::Frame {
    std::uint32_t Channel = 0;
    Bytes Payload;
};

std::unique_ptr<PulseStream> PulseStream::Open(const std::string& path, const Request& request)
{
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    std::unique_ptr<PulseStream> s(new PulseStream);
    s->fd_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s->fd_.Valid() || ::connect(s->fd_.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return nullptr;

    const Bytes cookie = Cookie();
    const auto auth = s->Call(Packet(kAuth, 0, Tags().U32(kVersion).Arbitrary(cookie)), 0, request.Timeout, true);
    if (!auth || LeadingU32s(*auth, 3).size() < 3)
        return nullptr;
    const auto named =
        s->Call(Packet(kSetClientName, 1, Tags().Properties({{"application.name", "Chromalia"}})), 1, request.Timeout);
    if (!named)
        return nullptr;

    const auto channels = static_cast<std::uint8_t>(std::clamp(request.Channels, 1, 2));
    const std::uint32_t buffer = static_cast<std::uint32_t>(std::clamp(request.BufferFrames, 64, 8192)) * channels * 2;
    const std::uint8_t s16ne = std::endian::native == std::endian::little ? 3 : 4;
    Tags stream;
    stream.SampleSpec(s16ne, channels, static_cast<std::uint32_t>(request.Rate))
        .ChannelMap(channels)
        .U32(kNoIndex) // the default sink
        .NullString()
        .U32(kNoIndex)   // longest queue: the server's choice
        .Bool(false)     // not corked: plays as soon as the queue is full
        .U32(2 * buffer) // queue length: two writes
        .U32(kNoIndex)   // start once the queue is full
        .U32(buffer)     // ask for one write at a time
        .U32(0)          // no sync group
        .FullVolume(channels);
    for (int i = 0; i < 7; ++i)
        stream.Bool(false); // remapping, remixing, format, rate, channels, moving, variable rate: the defaults
    stream
        .Bool(false) // not muted
        .Bool(true)  // the sink's latency follows the queue's
        .Properties({{"media.name", "Spielsound"}, {"media.role", "game"}});
    const auto created = s->Call(Packet(kCreatePlaybackStream, 2, std::move(stream)), 2, request.Timeout);
    if (!created)
        return nullptr;
    const auto values = LeadingU32s(*created, 5);
    if (values.size() < 5)
        return nullptr;
    s->channel_ = values[2];
    s->wanted_ += values[4];
    return s;
}

PulseStream::~PulseStream() = default;

bool PulseStream::Send(const Bytes& packet, bool withCredentials)
{
    Bytes frame = Descriptor(packet.size(), kControlChannel);
    frame.insert(frame.end(), packet.begin(), packet.end());
    iovec io{frame.data(), frame.size()};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
    if (withCredentials) {
        // Who we are, for a server that lets its own user in without a cookie.
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&message);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_CREDENTIALS;
        c->cmsg_len = CMSG_LEN(sizeof(ucred));
        const ucred me{::getpid(), ::getuid(), ::getgid()};
        std::memcpy(CMSG_DATA(c), &me, sizeof me);
    }
    // The credentials go with the first bytes; the rest follows plainly.
    ssize_t n = 0;
    do
        n = ::sendmsg(fd_.Get(), &message, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    const auto rest = std::as_bytes(std::span(frame)).subspan(static_cast<std::size_t>(n));
    return SendAll(fd_.Get(), rest) == rest.size();
}

std::optional<PulseStream::Frame> PulseStream::Receive(std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    for (;;) {
        if (in_.size() >= kDescriptorLength) {
            const std::size_t length = ReadBe32(in_.data());
            if (length > kLargestFrame) {
                broken_ = true;
                return std::nullopt;
            }
            if (in_.size() >= kDescriptorLength + length) {
                Frame frame;
                frame.Channel = ReadBe32(in_.data() + 4);
                frame.Payload.assign(in_.begin() + kDescriptorLength,
                                     in_.begin() + static_cast<std::ptrdiff_t>(kDescriptorLength + length));
                in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(kDescriptorLength + length));
                return frame;
            }
        }
        pollfd p{fd_.Get(), POLLIN, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return std::nullopt;
        std::uint8_t chunk[4096];
        const ssize_t n = ready < 0 ? -1 : ::recv(fd_.Get(), chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            broken_ = true;
            return std::nullopt;
        }
        in_.insert(in_.end(), chunk, chunk + n);
    }
}

// Takes what the server says between our calls; false when the stream is over.
bool PulseStream::Handle(const Frame& frame)
{
    if (frame.Channel != kControlChannel)
        return true; // audio for a stream we don't have: not ours to read
    const auto values = LeadingU32s(frame.Payload, 4);
    if (values.size() < 2)
        return !(broken_ = true);
    if (values[0] == kRequest && values.size() >= 4 && values[2] == channel_)
        wanted_ = std::min<std::size_t>(wanted_ + values[3], kLargestFrame);
    else if (values[0] == kPlaybackStreamKilled && values.size() >= 3 && values[2] == channel_)
        broken_ = true;
    return !broken_;
}

std::optional<Bytes> PulseStream::Call(Bytes packet, std::uint32_t tag, std::chrono::milliseconds timeout, bool withCredentials)
{
    if (!Send(packet, withCredentials))
        return std::nullopt;
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        auto frame = Receive(std::chrono::milliseconds(Remaining(deadline)));
        if (!frame)
            return std::nullopt;
        const auto values = LeadingU32s(frame->Payload, 2);
        if (frame->Channel == kControlChannel && values.size() == 2 && values[1] == tag &&
            (values[0] == kReply || values[0] == kError))
            return values[0] == kReply ? std::optional(std::move(frame->Payload)) : std::nullopt;
        if (!Handle(*frame))
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::size_t> PulseStream::Wanted(std::chrono::milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    do {
        // Whatever has arrived is read first: a killed stream must not be fed.
        const auto frame = Receive(wanted_ > 0 ? std::chrono::milliseconds(0) : std::chrono::milliseconds(Remaining(deadline)));
        if (broken_)
            return std::nullopt;
        if (frame && !Handle(*frame))
            return std::nullopt;
        if (!frame && wanted_ > 0)
            return wanted_;
    } while (Clock::now() < deadline);
    return wanted_;
}

bool PulseStream::Write(std::span<const std::byte> samples)
{
    if (broken_)
        return false;
    Bytes frame = Descriptor(samples.size(), channel_);
    const auto* data = reinterpret_cast<const std::uint8_t*>(samples.data());
    frame.insert(frame.end(), data, data + samples.size());
    if (SendAll(fd_.Get(), std::as_bytes(std::span(frame))) != frame.size())
        return !(broken_ = true);
    wanted_ -= std::min(wanted_, samples.size());
    return true;
}

std::vector<std::string> PulseSocketPaths(const ProbeContext& c)
{
    std::vector<std::string> paths;
    const char* server = c.GetEnv ? c.GetEnv("PULSE_SERVER") : nullptr;
    if (server && *server) {
        // A list of addresses; a "{machine}" prefix names the host it is for.
        std::istringstream list(server);
        std::string entry;
        while (list >> entry) {
            if (entry.front() == '{') {
                const auto close = entry.find('}');
                entry = close == std::string::npos ? std::string() : entry.substr(close + 1);
            }
            if (entry.starts_with("unix:"))
                entry.erase(0, 5);
            if (entry.starts_with("/"))
                paths.push_back(entry);
        }
        return paths;
    }
    const char* runtime = c.GetEnv ? c.GetEnv("PULSE_RUNTIME_PATH") : nullptr;
    if (runtime && *runtime)
        paths.push_back(std::string(runtime) + "/native");
    else if (!c.RuntimeDir.empty())
        paths.push_back((c.RuntimeDir / "pulse" / "native").string());
    paths.push_back((c.Root / "run/pulse/native").string());
    return paths;
}

} // namespace platform::audio
