// The device that plays only what a test pulls.
#include "platform/audio/Output.h"

namespace platform::audio {

// The lock is held while fill_ runs, so Detach can't return in the middle of a pull. Before Attach
// and after Detach the result is empty, not silence.
std::vector<std::int16_t> PulledOutput::Pull(int frames)
{
    std::lock_guard lock(mutex_);
    if (!fill_ || frames <= 0)
        return {};
    // Pull(512) with 2 channels makes 1024 samples, and fill_ is told 2048 bytes. They start at
    // zero, so whatever it leaves unwritten is silent.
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

// Opens at once in exactly the requested format.
class PulledDevice final : public Output {
public:
    explicit PulledDevice(std::shared_ptr<PulledOutput> output) : output_(std::move(output)) {}

    // Only stores the callback: Pull can't reach it until Start passes it on, which keeps the
    // device silent until then.
    std::optional<DeviceFormat> Open(const DeviceRequest& request, Fill fill) override
    {
        channels_ = request.Channels;
        fill_ = std::move(fill);
        return DeviceFormat{request.Rate, request.Channels, request.BufferFrames};
    }
    void Start() override { output_->Attach(channels_, fill_); }
    void Close() override { output_->Detach(); }

private:
    std::shared_ptr<PulledOutput> output_;
    int channels_ = 0;
    Fill fill_;
};

} // namespace

std::unique_ptr<Output> MakePulledDevice(std::shared_ptr<PulledOutput> output)
{
    return std::make_unique<PulledDevice>(std::move(output));
}

} // namespace platform::audio
