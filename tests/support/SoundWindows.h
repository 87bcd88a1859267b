#pragma once
// For the windows that play a sound while they are open: a sound library held
// in memory, a mixer whose output nobody pulls (so a sound that was started
// is still playing when a test looks, on any machine), and the closing keys.
#include <gtest/gtest.h>

#include <QTest>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"

namespace soundtest {

// Every name is a quiet WAVE.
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

// Sound effects on a mixer over an unpulled output, with a sound library
// loader that counts the loads; with present == false the library cannot be
// loaded.
struct LibraryLoads {
    explicit LibraryLoads(bool present = true)
        : sounds(mixer, [this, present](std::string_view) -> std::shared_ptr<const platform::ResourceModule> {
              ++count;
              if (!present)
                  return nullptr;
              auto library = std::make_shared<LongWaveLibrary>();
              last = library;
              return library;
          })
    {}
    LibraryLoads(const LibraryLoads&) = delete;
    LibraryLoads& operator=(const LibraryLoads&) = delete;

    bool EffectPlaying() const { return mixer.EffectPlaying(); }

    int count = 0;
    std::weak_ptr<LongWaveLibrary> last;
    platform::audio::Mixer mixer{{}, std::make_shared<platform::audio::PulledOutput>()};
    media::SoundEffects sounds;
};

// Escape, Return and Enter each close the window that show() opens as its
// button does: its sound plays while it is open and is silenced with it.
inline void ExpectClosingKeys(const std::function<void(media::SoundEffects&)>& show)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        LibraryLoads loads(true);
        ModalScript script;
        bool playing = false, closed = false;
        script.onWindow = [&](const platform::ModalRequest& r) {
            playing = loads.EffectPlaying();
            QTest::keyClick(r.Dialog, key);
            closed = !r.Dialog->isVisible();
        };
        show(loads.sounds);
        EXPECT_TRUE(playing) << key;
        EXPECT_TRUE(closed) << key;
        EXPECT_FALSE(loads.EffectPlaying()) << key;
    }
}

} // namespace soundtest
