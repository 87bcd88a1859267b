// The WAVE reader: every format the game's sounds use, and damaged files.
#include <gtest/gtest.h>

#include <functional>

#include "AudioFixtures.h"
#include "platform/audio/Wave.h"

using platform::audio::ParseWave;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

// Writes the low byte first, as WAVE files store numbers: 0xFFFE becomes FE FF. It overwrites in
// place, so at + 1 must lie inside the buffer.
void Set16(std::vector<std::byte>& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::byte>(v & 0xFF);
    b[at + 1] = static_cast<std::byte>(v >> 8);
}
void Set32(std::vector<std::byte>& b, std::size_t at, std::uint32_t v)
{
    // The low half goes first here too: 1000, or 0x3E8, becomes E8 03 00 00.
    Set16(b, at, v & 0xFFFF);
    Set16(b, at + 2, v >> 16);
}
// Offsets in the canonical 44-byte header MakeWave writes.
constexpr std::size_t kRiffSize = 4, kFormatTag = 20, kChannels = 22, kBlockAlign = 32, kBits = 34, kDataSize = 40;

class WaveFormats : public testing::TestWithParam<PcmFormat> {};

TEST_P(WaveFormats, ReadsFormatAndSamplesInPlace)
{
    const PcmFormat format = GetParam();
    const auto file = audiotest::ConstantWave(format, 100, 3);
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Format, format);
    // The size is in bytes, not frames: 100 frames of 16-bit stereo make 400.
    EXPECT_EQ(wave->Samples.size(), 100u * static_cast<std::size_t>(format.BytesPerFrame()));
    // Samples is a view into the file's own bytes, so the buffer has to outlive the parsed wave.
    // It starts at 44, after 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of data chunk
    // header.
    EXPECT_EQ(wave->Samples.data(), file.data() + 44);
}

INSTANTIATE_TEST_SUITE_P(GameFormats, WaveFormats,
                         testing::Values(PcmFormat{22050, 1, SampleType::U8}, PcmFormat{11025, 1, SampleType::U8},
                                         PcmFormat{44100, 2, SampleType::S16}, PcmFormat{22050, 2, SampleType::U8},
                                         PcmFormat{44100, 1, SampleType::S16}, PcmFormat{22050, 2, SampleType::S16}));

// One way to spoil a good file. Name becomes part of the test's name, so it must be unique and
// made of letters and digits only.
struct Damage {
    const char* Name;
    std::function<void(std::vector<std::byte>&)> Apply;
};

class DamagedWave : public testing::TestWithParam<Damage> {};

TEST_P(DamagedWave, IsRefused)
{
    // Starts from a valid file of 50 two-byte frames, 44 + 100 = 144 bytes, so that a refusal is
    // due to the damage applied next.
    auto file = audiotest::ConstantWave({22050, 1, SampleType::S16}, 50, 1000);
    GetParam().Apply(file);
    EXPECT_FALSE(ParseWave(file));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedWave,
                         testing::Values(Damage{"Empty", [](auto& f) { f.clear(); }},
                                         Damage{"OnlyRiffHeader", [](auto& f) { f.resize(12); }},
                                         Damage{"TruncatedInData", [](auto& f) { f.resize(f.size() - 10); }},
                                         Damage{"TruncatedInFmt", [](auto& f) { f.resize(30); }},
                                         Damage{"DataChunkPastEnd",
                                                [](auto& f) {
                                                    // Claims 1000 bytes where only 100 follow.
                                                    Set32(f, kDataSize, 1000);
                                                    // The outer size is kept true to the real length,
                                                    // 144 - 8 = 136, so the data chunk's size is the
                                                    // only thing wrong.
                                                    Set32(f, kRiffSize, static_cast<std::uint32_t>(f.size() - 8));
                                                }},
                                         Damage{"DataSizeHuge", [](auto& f) { Set32(f, kDataSize, 0xFFFFFFF0u); }},
                                         Damage{"RiffSizeHuge", [](auto& f) { Set32(f, kRiffSize, 0xFFFFFFFFu); }},
                                         Damage{"WrongBlockAlign", [](auto& f) { Set16(f, kBlockAlign, 4); }},
                                         Damage{"ZeroBlockAlign", [](auto& f) { Set16(f, kBlockAlign, 0); }},
                                         Damage{"AdpcmFormat", [](auto& f) { Set16(f, kFormatTag, 2); }},
                                         Damage{"FloatFormat", [](auto& f) { Set16(f, kFormatTag, 3); }},
                                         Damage{"TwentyFourBits", [](auto& f) { Set16(f, kBits, 24); }},
                                         Damage{"ThreeChannels",
                                                [](auto& f) {
                                                    Set16(f, kChannels, 3);
                                                    // Three channels of two bytes give 6. With a
                                                    // matching block size, the file can be refused only
                                                    // for its number of channels.
                                                    Set16(f, kBlockAlign, 6);
                                                }},
                                         Damage{"NoChannels", [](auto& f) { Set16(f, kChannels, 0); }},
                                         Damage{"NotWave", [](auto& f) { f[8] = std::byte{'A'}; }},
                                         Damage{"NoDataChunk",
                                                [](auto& f) {
                                                    f[36] = std::byte{'L'}; // "data" becomes "Lata", an unknown chunk
                                                }},
                                         Damage{"NoFmtChunk", [](auto& f) { f[12] = std::byte{'x'}; }}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Wave, SkipsUnknownChunksWithTheirPadByte)
{
    const PcmFormat format{22050, 1, SampleType::U8};
    auto file = audiotest::ConstantWave(format, 7, 200); // 7 data bytes: padded
    // Put a 3-byte LIST chunk (plus pad) in front of "fmt ".
    const std::vector<std::byte> list = {std::byte{'L'}, std::byte{'I'}, std::byte{'S'}, std::byte{'T'},
                                         std::byte{3},   std::byte{0},   std::byte{0},   std::byte{0},
                                         std::byte{1},   std::byte{2},   std::byte{3},   std::byte{0}};
    // Offset 12 is right behind "RIFF", the size and "WAVE", where the first chunk begins. The new
    // chunk takes 8 + 3 + 1 = 12 bytes; a reader that forgot the pad would look for "fmt " one
    // byte too early.
    file.insert(file.begin() + 12, list.begin(), list.end());
    // The outer size has to grow with the insertion, or the file's end would appear to lie 12
    // bytes before the real one.
    Set32(file, kRiffSize, static_cast<std::uint32_t>(file.size() - 8));
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Samples.size(), 7u);
    // Checks the position as well as the length: with a view that began one byte late, the last
    // element would be the pad byte and not 200.
    EXPECT_EQ(std::to_integer<int>(wave->Samples[6]), 200);
}

TEST(Wave, DropsATrailingPartialFrameAndToleratesPaddingBehindTheFile)
{
    const PcmFormat format{44100, 2, SampleType::S16};
    auto samples = audiotest::ConstantSamples(format, 10, 5);
    // 10 frames of 4 bytes and 3 more make 43 bytes, and 43 / 4 leaves 10 whole frames, the 40
    // bytes expected below.
    samples.resize(samples.size() + 3); // three stray bytes: not a frame
    auto file = audiotest::MakeWave(format, samples);
    // The RIFF size is left as it was, so these bytes lie outside the file as its header describes
    // it.
    file.resize(file.size() + 16); // resource data rounded up by the linker
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->Samples.size(), 40u);
}

// An extensible header moves the real format from the tag into a longer "fmt " chunk, so the tag
// alone cannot decide whether the samples are readable.
TEST(Wave, AcceptsExtensiblePcmButNotExtensibleFloat)
{
    const PcmFormat format{22050, 1, SampleType::S16};
    const auto plain = audiotest::ConstantWave(format, 4, 9);
    auto makeExtensible = [&](std::uint8_t subtypeFirstByte) {
        std::vector<std::byte> f(plain.begin(), plain.begin() + 36); // RIFF, WAVE, fmt header and 16 bytes
        // Offset 16 holds the size of the "fmt " chunk: the 16 plain bytes plus the 24 of ext.
        Set32(f, 16, 40);
        Set16(f, kFormatTag, 0xFFFE);
        // The first byte of the subtype uses the numbers of the plain format tag: 1 is PCM and 3
        // is float.
        const std::uint8_t ext[24] = {22,   0, 16, 0,    4, 0,    0,    0,   subtypeFirstByte, 0, 0, 0, 0, 0, 0x10, 0,
                                      0x80, 0, 0,  0xAA, 0, 0x38, 0x9B, 0x71};
        for (auto b : ext)
            f.push_back(std::byte{b});
        // Everything from offset 36 on is the unchanged data chunk, which now begins at 60; a
        // reader with a fixed offset of 44 would miss it.
        f.insert(f.end(), plain.begin() + 36, plain.end());
        Set32(f, kRiffSize, static_cast<std::uint32_t>(f.size() - 8));
        return f;
    };
    const auto pcm = ParseWave(makeExtensible(1));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->Format, format);
    EXPECT_EQ(pcm->Samples.size(), 8u);
    // Differs from the accepted file in a single byte, so the refusal comes from the subtype.
    EXPECT_FALSE(ParseWave(makeExtensible(3)));
}

// A data chunk of size zero is accepted, unlike a file without any data chunk, which the damaged
// cases above refuse.
TEST(Wave, EmptyDataChunkIsValidAndSilent)
{
    const auto wave = ParseWave(audiotest::MakeWave({11025, 1, SampleType::U8}, {}));
    ASSERT_TRUE(wave);
    EXPECT_TRUE(wave->Samples.empty());
}

} // namespace
