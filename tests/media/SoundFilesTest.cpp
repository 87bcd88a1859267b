// The sounds the build makes: the six effects in the formats and lengths the
// game uses, and the sound library with its three sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Wave.h"
#include "platform/base/Paths.h"
#include "platform/resources/Library.h"
#include "tests/platform/audio/AudioFixtures.h"

using platform::audio::ParseWave;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// A file that cannot be opened comes back empty, so the caller notices it when ParseWave finds no
// sound. Binary mode keeps the bytes as they are on disk.
std::vector<std::byte> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// Peak and mean in units of full scale, and the first and last samples.
struct Level {
    double Peak = 0, Mean = 0, First = 0, Last = 0;
};

// Goes over the samples of all channels as one row, so a stereo sound gets one common peak and
// mean. There must be at least one sample, since the first and last are read without a check.
Level Measure(const platform::audio::WaveSound& wave)
{
    const int bytes = wave.Format.BytesPerSample();
    const std::size_t n = wave.Samples.size() / static_cast<std::size_t>(bytes);
    Level level;
    // Scales a sample to the range from -1 to just under 1. Eight-bit samples are unsigned with
    // silence at 128, so 200 gives 72 / 128 = 0.5625.
    auto at = [&](std::size_t i) {
        if (bytes == 1)
            return (std::to_integer<int>(wave.Samples[i]) - 128) / 128.0;
        // Sixteen-bit samples are signed and stored low byte first: the bytes 0x00 0x40 make
        // 0x4000, that is 16384, and so 0.5.
        const auto v = static_cast<std::int16_t>(std::to_integer<unsigned>(wave.Samples[2 * i]) |
                                                 (std::to_integer<unsigned>(wave.Samples[2 * i + 1]) << 8));
        return v / 32768.0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        level.Peak = std::max(level.Peak, std::abs(at(i)));
        level.Mean += at(i) / static_cast<double>(n);
    }
    level.First = at(0);
    level.Last = at(n - 1);
    return level;
}

// The comparisons with 0.0 are exact: the end samples must be the byte 128 in an 8-bit sound or
// the value 0 in a 16-bit one.
void ExpectClean(const platform::audio::WaveSound& wave)
{
    const Level level = Measure(wave);
    EXPECT_GT(level.Peak, 0.4);             // clearly audible
    EXPECT_LT(level.Peak, 0.95);            // and never clipped
    EXPECT_LT(std::abs(level.Mean), 0.002); // no DC
    EXPECT_EQ(level.First, 0.0);            // starts and ends at silence: no clicks
    EXPECT_EQ(level.Last, 0.0);
}

struct Effect {
    const char* Name;
    PcmFormat Format;
    double Seconds;
};

class EffectFiles : public testing::TestWithParam<Effect> {};

TEST_P(EffectFiles, HaveTheirFormatLengthAndACleanSignal)
{
    const Effect e = GetParam();
    const auto file = ReadFile(std::string(CHROMALIA_SOUND_DIR "/") + e.Name + ".wav");
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Format, e.Format);
    // COLORS has 4 bytes per frame, so 239,904 bytes are 59,976 frames, and at 44,100 Hz these
    // last 1.36 seconds.
    const double seconds = static_cast<double>(wave->Samples.size()) / wave->Format.BytesPerFrame() / wave->Format.Rate;
    // Five milliseconds either way, about 110 frames at 22,050 Hz.
    EXPECT_NEAR(seconds, e.Seconds, 0.005);
    ExpectClean(*wave);
}

INSTANTIATE_TEST_SUITE_P(
    Game, EffectFiles,
    testing::Values(Effect{"SELECT", {22050, 1, SampleType::U8}, 0.76}, Effect{"UNDO", {22050, 1, SampleType::U8}, 0.51},
                    Effect{"CHANGE", {22050, 1, SampleType::U8}, 1.25}, Effect{"COLORS", {44100, 2, SampleType::S16}, 1.36},
                    Effect{"FEHLER", {22050, 1, SampleType::U8}, 1.87}, Effect{"VERGEIGT", {11025, 1, SampleType::U8}, 1.15}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ProgramSounds, AreFoundUnderTheNamesTheCallersUse)
{
    // Mixed case as callers write it, while the sound files themselves are named in capitals.
    for (const char* name : {"Select", "Undo", "Change", "Colors", "Fehler", "Vergeigt"}) {
        SCOPED_TRACE(name);
        const auto data = platform::ProgramModule().Find(platform::rt::Wave, name);
        ASSERT_TRUE(data);
        EXPECT_TRUE(ParseWave(*data));
    }
}

TEST(SoundLibrary, IsFoundBesideTheProgramAndPlays)
{
    // Declared outside the inner block, so that the driver setting outlasts the mixer that plays
    // through it.
    audiotest::AudioDriver dummy("dummy");
    {
        platform::audio::Mixer mixer;
        // The second argument lists the folders to search, here just the one that holds the built
        // library.
        media::SoundEffects effects(mixer, {std::filesystem::path(CHROMALIA_SOUND_LIBRARY).parent_path()});
        int messages = 0;
        effects.PlayLibrarySound("Foto", true, [&](const platform::Text&) { ++messages; });
        EXPECT_EQ(messages, 0);
        // The start is waited for, not read at once, because PlayLibrarySound can return before
        // the mixer has counted the effect.
        EXPECT_TRUE(audiotest::WaitUntil([&] { return mixer.Stats().EffectsStarted == 1; }));
        effects.StopSound();
    }
}

TEST(SoundLibrary, HoldsItsThreeSoundsAsPlayableWaves)
{
    // Stays in scope for the whole loop, because Find hands out a view of the library's bytes and
    // not a copy.
    const auto library = platform::LoadLibraryFile(CHROMALIA_SOUND_LIBRARY);
    ASSERT_TRUE(library);
    for (const char* name : {"Highscore", "Intro", "Foto"}) {
        SCOPED_TRACE(name);
        const auto data = library->Find(platform::rt::Wave, name);
        ASSERT_TRUE(data);
        const auto wave = ParseWave(*data);
        ASSERT_TRUE(wave);
        ExpectClean(*wave);
    }
}

} // namespace
