#pragma once
// What the mixer plays on: the machine's device through SDL, or a pulled
// output that a test drives. Only the mixer's device thread calls these.
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/Audio.h"

namespace platform::audio {

// The format a device granted: signed 16-bit, interleaved.
struct DeviceFormat {
    int Rate = 0;
    int Channels = 0;
    int BufferFrames = 0;
};

class Output {
public:
    // Mixes `bytes` bytes into out; called on the device's own thread.
    using Fill = std::function<void(std::int16_t* out, int bytes)>;

    virtual ~Output() = default;
    // Opens the device, silent until Start(). Nothing when there is none.
    virtual std::optional<DeviceFormat> Open(const DeviceRequest& request, Fill fill) = 0;
    virtual void Start() = 0;
    // Returns once fill is not called any more. Harmless when nothing is open.
    virtual void Close() = 0;
    // The thread that opened and closed the device is about to end.
    virtual void LeaveThread() {}
};

std::unique_ptr<Output> MakeSdlOutput();
std::unique_ptr<Output> MakePulledDevice(std::shared_ptr<PulledOutput> output);

} // namespace platform::audio
