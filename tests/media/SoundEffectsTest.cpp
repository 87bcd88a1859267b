// The game's sound effects as the windows use them: playwave with the switch,
// the stop request, and the sound library. The mixer plays on a pulled
// output, so each test hears exactly the buffers it pulls.
#include <gtest/gtest.h>

#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "tests/platform/audio/AudioFixtures.h"

using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

const PcmFormat kEffectFormat{22050, 1, SampleType::U8};
// The mixer's device runs at 44,100 Hz stereo: each 8-bit frame comes
// out as two frames of two samples, (v - 128) * 256.
constexpr std::int16_t kSelect = (200 - 128) * 256;
constexpr std::int16_t kFehler = (60 - 128) * 256;
constexpr std::int16_t kFoto = (90 - 128) * 256;
constexpr int kFehlerFrames = 22050 / 5;
// All but the last output frame, which fades towards silence.
constexpr std::size_t kFehlerSamples = 2 * (2 * kFehlerFrames - 1);

// One device buffer at 44,100 Hz.
constexpr int kBuffer = 512;

class SoundEffects : public testing::Test {
protected:
    SoundEffects()
    {
        module.Add("SELECT", audiotest::ConstantWave(kEffectFormat, 22050, 200)); // 1 s
        module.Add("FEHLER", audiotest::ConstantWave(kEffectFormat, kFehlerFrames, 60));
    }

    // Plays on for this many buffers.
    void PlayOn(int buffers)
    {
        for (int i = 0; i < buffers; ++i)
            ear.Pull(mixer, kBuffer);
    }

    // Plays on until the effect has ended, and one buffer more.
    const std::vector<std::int16_t>& Output()
    {
        for (int i = 0; i < 200 && mixer.EffectPlaying(); ++i)
            PlayOn(1);
        EXPECT_FALSE(mixer.EffectPlaying());
        PlayOn(1);
        return ear.Heard;
    }

    static std::size_t NonZeroAfter(const std::vector<std::int16_t>& out, std::ptrdiff_t index)
    {
        return static_cast<std::size_t>(std::count_if(out.begin() + index + 1, out.end(), [](auto s) { return s != 0; }));
    }

    audiotest::Listener ear;
    audiotest::MemoryModule module;
    // What loading the sound library gives; nothing until a test says.
    media::SoundEffects::LibraryLoader library = [](std::string_view) { return nullptr; };
    platform::audio::Mixer mixer{{}, ear.Output};
    media::SoundEffects effects{mixer, [this](std::string_view file) { return library(file); }};
};

TEST_F(SoundEffects, SelectFollowedByFehlerCutsTheFirstOffAtTheSecondRequest)
{
    effects.PlayWave("Select", true, module); // callers use mixed case, resources are stored in capitals
    PlayOn(8);
    effects.PlayWave("Fehler", true, module);
    const auto& out = Output();
    const auto select = audiotest::Find(out, kSelect);
    const auto fehler = audiotest::Find(out, kFehler);
    EXPECT_EQ(select.First, 0);
    EXPECT_EQ(select.Count, 2u * 8 * kBuffer); // up to the request, far from its full second
    EXPECT_EQ(fehler.Count, kFehlerSamples);
    EXPECT_EQ(fehler.First, select.Last + 1); // no gap, no overlap
}

TEST_F(SoundEffects, StopSilencesAtOnce)
{
    effects.PlayWave("Select", true, module);
    PlayOn(8);
    effects.StopSound();
    const auto& out = Output();
    const auto select = audiotest::Find(out, kSelect);
    EXPECT_EQ(select.Count, 2u * 8 * kBuffer);
    EXPECT_EQ(NonZeroAfter(out, select.Last), 0u);
}

TEST_F(SoundEffects, SwitchedOffRequestsAreIgnoredButTheStopIsNot)
{
    effects.PlayWave("Select", true, module);
    PlayOn(4);
    // Turning the switch off does not cut the sound off; the next request is ignored.
    effects.PlayWave("Fehler", false, module);
    effects.PlayLibrarySound("Foto", false, [](const platform::Text&) { ADD_FAILURE() << "no message while off"; });
    PlayOn(8);
    EXPECT_TRUE(mixer.EffectPlaying());
    effects.StopSound();
    const auto& out = Output();
    const auto select = audiotest::Find(out, kSelect);
    EXPECT_EQ(select.Count, 2u * 12 * kBuffer);
    EXPECT_EQ(audiotest::Find(out, kFehler).Count, 0u);
    EXPECT_EQ(NonZeroAfter(out, select.Last), 0u);
}

TEST_F(SoundEffects, MissingLibraryShowsThePlainBoxOncePerRequestWhileOn)
{
    int loads = 0;
    library = [&](std::string_view file) -> std::shared_ptr<const platform::ResourceModule> {
        EXPECT_EQ(file, "MMRES.DLL");
        ++loads;
        return nullptr;
    };
    std::vector<std::string> shown;
    const auto show = [&](const platform::Text& text) { shown.push_back(platform::German(text)); };

    effects.PlayLibrarySound("Intro", false, show);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(shown.empty());

    effects.PlayLibrarySound("Intro", true, show);
    effects.PlayLibrarySound("Highscore", true, show);
    EXPECT_EQ(loads, 2); // loaded anew for each request
    EXPECT_EQ(shown, (std::vector<std::string>{"Fehler beim Laden der DLL", "Fehler beim Laden der DLL"}));
    EXPECT_FALSE(mixer.EffectPlaying());
}

TEST_F(SoundEffects, LibraryStaysLoadedWhileItsSoundPlaysAndIsReleasedWhenStopped)
{
    std::weak_ptr<const platform::ResourceModule> loaded;
    library = [&](std::string_view) -> std::shared_ptr<const platform::ResourceModule> {
        auto dll = std::make_shared<audiotest::MemoryModule>();
        dll->Add("FOTO", audiotest::ConstantWave(kEffectFormat, 22050, 90));
        loaded = dll;
        return dll;
    };
    effects.PlayLibrarySound("Foto", true, [](const platform::Text&) { ADD_FAILURE(); });
    PlayOn(4);
    EXPECT_FALSE(loaded.expired()); // only the mixer holds it now
    effects.StopSound();
    EXPECT_TRUE(loaded.expired());

    // A sound from the program's own resources replaces a library sound and frees the library.
    effects.PlayLibrarySound("Foto", true, [](const platform::Text&) { ADD_FAILURE(); });
    PlayOn(2);
    effects.PlayWave("Fehler", true, module);
    EXPECT_TRUE(loaded.expired());

    const auto& out = Output();
    EXPECT_EQ(audiotest::Find(out, kFoto).Count, 2u * (4 + 2) * kBuffer);
    EXPECT_EQ(audiotest::Find(out, kFehler).Count, kFehlerSamples);
}

} // namespace
