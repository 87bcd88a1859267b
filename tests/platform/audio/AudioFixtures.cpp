/*
 * Builds WAVE data in memory, serves it as resources and examines the samples that come out at the
 * other end. Sounds go from ConstantSamples through MakeWave into a MemoryModule, or straight to a
 * mixer. AudioDriver and DiskAudio steer SDL through environment variables, which belong to the
 * whole process, so they must be set up before the mixer that should obey them. Find and Search
 * then work on the recorded samples, whether pulled or read back from the disk file.
 */
#include "AudioFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace audiotest {

namespace {
// Writes the low bytes of v, lowest first, as WAVE files need: 1000 in two bytes becomes E8 03. A
// negative sample cast to unsigned keeps its two's complement bytes, so -20 becomes EC FF.
void Put(std::vector<std::byte>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::byte>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so tag must hold at least four.
void Tag(std::vector<std::byte>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::byte>(tag[i]));
}
} // namespace

std::vector<std::byte> MakeWave(const platform::audio::PcmFormat& format, std::span<const std::byte> samples)
{
    std::vector<std::byte> out;
    Tag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes but counts the pad byte: 600 sample bytes
    // give 636, and 3 give 36 + 3 + 1 = 40.
    Put(out, static_cast<std::uint32_t>(36 + samples.size() + (samples.size() & 1)), 4);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    Put(out, 16, 4);
    // Format tag 1 means plain PCM. It sits at byte 20, and the frame size at byte 32; the mixer
    // tests damage files at these offsets, so the header layout must stay as it is.
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(format.Channels), 2);
    Put(out, static_cast<std::uint32_t>(format.Rate), 4);
    Put(out, static_cast<std::uint32_t>(format.Rate * format.BytesPerFrame()), 4);
    Put(out, static_cast<std::uint32_t>(format.BytesPerFrame()), 2);
    Put(out, static_cast<std::uint32_t>(8 * format.BytesPerSample()), 2);
    Tag(out, "data");
    Put(out, static_cast<std::uint32_t>(samples.size()), 4);
    out.insert(out.end(), samples.begin(), samples.end());
    // RIFF chunks start at even offsets, so odd data gets a pad byte, which the data size above
    // leaves out.
    if (samples.size() & 1)
        out.push_back(std::byte{0});
    return out;
}

std::vector<std::byte> ConstantSamples(const platform::audio::PcmFormat& format, int frames, int value)
{
    std::vector<std::byte> out;
    for (int i = 0; i < frames * format.Channels; ++i)
        Put(out, static_cast<std::uint32_t>(value), format.BytesPerSample());
    return out;
}

std::vector<std::byte> ConstantWave(const platform::audio::PcmFormat& format, int frames, int value)
{
    return MakeWave(format, ConstantSamples(format, frames, value));
}

// Answers only for the wave type. The names are scanned with SameResId instead of looked up in the
// map, so its matching rules apply and not plain string equality. The span points into the stored
// bytes and is good only while that entry stays unchanged.
std::optional<std::span<const std::byte>> MemoryModule::Find(const platform::ResId& type, const platform::ResId& name) const
{
    if (!platform::SameResId(type, platform::rt::Wave))
        return std::nullopt;
    for (const auto& [key, bytes] : waves_)
        if (platform::SameResId(platform::ResId::Str(key), name))
            return std::span<const std::byte>(bytes);
    return std::nullopt;
}

AudioDriver::AudioDriver(const char* name)
{
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    if (const char* old = std::getenv("SDL_AUDIODRIVER"))
        old_ = old;
    ::setenv("SDL_AUDIODRIVER", name, 1);
}

AudioDriver::~AudioDriver()
{
    // A variable that was not set before is removed, not left empty, so later tests find the
    // environment as it was.
    if (old_)
        ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

DiskAudio::DiskAudio()
{
    // The process id separates test programs running side by side, the counter separates objects
    // within one.
    static int counter = 0;
    file_ = std::filesystem::temp_directory_path() /
            ("chromalia-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".raw");
    ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
}

DiskAudio::~DiskAudio()
{
    // The error_code form doesn't throw, which matters in a destructor. The old driver choice
    // comes back afterwards, when driver_ is destroyed.
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    ::unsetenv("SDL_DISKAUDIOFILE");
}

std::vector<std::int16_t> DiskAudio::Samples() const
{
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A missing file gives no samples, and an odd last byte is dropped.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // The unsigned casts stop sign extension, which would spoil the high byte: E1 10 must become
    // 0x10E1 = 4321.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

// The matches need not be adjacent: looking for 5 in {5, 7, 5, 5} gives Count 3, First 0 and Last
// 3. Tests that need an unbroken run must compare Count with the positions too.
Run Find(const std::vector<std::int16_t>& samples, std::int16_t value)
{
    Run run;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != value)
            continue;
        ++run.Count;
        if (run.First < 0)
            run.First = static_cast<std::ptrdiff_t>(i);
        run.Last = static_cast<std::ptrdiff_t>(i);
    }
    return run;
}

std::ptrdiff_t Search(const std::vector<std::int16_t>& haystack, std::span<const std::int16_t> needle)
{
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    return it == haystack.end() ? -1 : it - haystack.begin();
}

} // namespace audiotest

namespace audiotest {
// The predicate is tested before the clock, so it runs at least once, and a condition that already
// holds returns without sleeping.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace audiotest
