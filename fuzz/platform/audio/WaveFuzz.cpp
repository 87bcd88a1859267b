// Any bytes as a WAVE resource: the reader must refuse or describe samples
// that lie inside the input, and mixing them must stay inside them too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/MixCore.h"
#include "platform/audio/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto wave = platform::audio::ParseWave(bytes);
    if (!wave)
        return 0;
    // Mix the whole clip (bounded) on a device whose rate follows the input,
    // so every conversion ratio gets its turn.
    const int deviceRate = 8000 + static_cast<int>(size % 5) * 10000;
    platform::audio::MixCore core(deviceRate, 1 + static_cast<int>(size % 3));
    core.StartEffect({wave->Format, wave->Samples, {}});
    core.MediaOpen(wave->Format);
    core.MediaQueue(std::vector<std::byte>(wave->Samples.begin(), wave->Samples.end()));
    std::vector<std::int16_t> out(1024 * 3);
    for (int i = 0; i < 64 && core.Active(); ++i)
        core.Mix(out.data(), 1024);
    return 0;
}
