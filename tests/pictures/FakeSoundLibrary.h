#pragma once
// A sound library held in memory: every name it is asked for is a long quiet
// WAVE, so a sound it starts is still playing when a test looks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/SoundEffects.h"
#include "platform/resources/ResourceModule.h"

namespace soundtest {

class LongWaveLibrary final : public platform::ResourceModule {
public:
    LongWaveLibrary()
    {
        constexpr std::uint32_t kRate = 11025, kFrames = kRate * 20; // 20 s, mono, 8 bit
        auto u32 = [this](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                wave_.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
        };
        auto tag = [this](const char* t) {
            for (int i = 0; i < 4; ++i)
                wave_.push_back(static_cast<std::byte>(t[i]));
        };
        tag("RIFF");
        u32(36 + kFrames);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u32(1u | (1u << 16)); // PCM, one channel
        u32(kRate);
        u32(kRate);           // bytes per second
        u32(1u | (8u << 16)); // block align 1, 8 bits
        tag("data");
        u32(kFrames);
        wave_.resize(wave_.size() + kFrames, std::byte{129});
    }

    using ResourceModule::Find;
    std::optional<std::span<const std::byte>> Find(const platform::ResId& type, const platform::ResId& name) const override
    {
        if (!platform::SameResId(type, platform::rt::Wave))
            return std::nullopt;
        requested.push_back(name.Name);
        return std::span<const std::byte>(wave_);
    }

    mutable std::vector<std::string> requested;

private:
    std::vector<std::byte> wave_;
};

// Installs a loader for the sound library for the lifetime of the object and
// counts the loads; with present == false the library cannot be loaded.
struct LibraryLoads {
    explicit LibraryLoads(bool present)
    {
        // SDL's silent driver plays the sound through: a machine without a
        // sound card would drop it at once. Set here too, as ctest may not
        // pass the whole test environment on.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        media::SetLibraryLoaderForTesting([this, present](std::string_view) -> std::shared_ptr<const platform::ResourceModule> {
            ++count;
            if (!present)
                return nullptr;
            auto library = std::make_shared<LongWaveLibrary>();
            last = library;
            return library;
        });
    }
    ~LibraryLoads() { media::SetLibraryLoaderForTesting({}); }
    LibraryLoads(const LibraryLoads&) = delete;
    LibraryLoads& operator=(const LibraryLoads&) = delete;

    int count = 0;
    std::weak_ptr<LongWaveLibrary> last;
};

} // namespace soundtest
