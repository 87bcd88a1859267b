#pragma once
// A playback stream on a PulseAudio server (or PipeWire's stand-in for one),
// spoken to over its native protocol on the local socket. The server's own
// client library would do the same, but it brings some fifteen libraries with
// it (sound file codecs among them) that cost about 1.7 MB resident in every
// process that plays a sound; this takes a socket and a few kilobytes.
//
// Only what the mixer needs: one stream of interleaved signed 16-bit samples
// in the machine's byte order, no shared memory, no volume or latency queries.
// Every reply is checked against its length; anything unexpected ends the
// stream, and the mixer treats that like a missing device.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/OutputProbe.h"
#include "platform/base/Fd.h"

namespace platform::audio {

class PulseStream {
public:
    struct Request {
        int Rate = 44100;
        int Channels = 2;                        // 1 or 2
        int BufferFrames = 512;                  // one write; two are kept queued at the server
        std::chrono::milliseconds Timeout{2000}; // for each reply while setting up
    };

    // Connects to the socket at `path`, authenticates and creates the stream.
    // Null on any failure (no server, refused, a reply that makes no sense).
    static std::unique_ptr<PulseStream> Open(const std::string& path, const Request& request);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Waits at most `wait` for the server to want more; returns the bytes it
    // wants now (0 when it wants nothing yet), or nothing when the connection
    // is gone or the server broke the protocol.
    std::optional<std::size_t> Wanted(std::chrono::milliseconds wait);
    // Sends samples (whole frames, at most what Wanted() gave). False when the
    // connection is gone.
    bool Write(std::span<const std::byte> samples);

private:
    PulseStream() = default;
    struct Frame;
    bool Send(const std::vector<std::uint8_t>& packet, bool withCredentials = false);
    std::optional<Frame> Receive(std::chrono::milliseconds wait);
    bool Handle(const Frame& frame);
    std::optional<std::vector<std::uint8_t>> Call(std::vector<std::uint8_t> packet, std::uint32_t tag,
                                                  std::chrono::milliseconds timeout, bool withCredentials = false);

    UniqueFd fd_;
    std::uint32_t channel_ = 0;
    std::size_t wanted_ = 0;
    bool broken_ = false;
    std::vector<std::uint8_t> in_; // bytes received and not yet taken as a frame
};

// The local sockets a PulseAudio client would try, in its order: the server
// named in PULSE_SERVER when it names local sockets ("unix:/path" or a path),
// else the user's ($PULSE_RUNTIME_PATH, or XDG_RUNTIME_DIR's pulse/native),
// then the system-wide one. Empty when PULSE_SERVER names only other hosts.
std::vector<std::string> PulseSocketPaths(const ProbeContext& context);

} // namespace platform::audio
