#pragma once
// Shared pieces of the audio tests: WAVE files built in memory, a resource
// module held in memory, SDL's disk driver as the audio device, and a pulled
// output for tests that must hear exactly what was mixed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"

namespace audiotest {

// A RIFF WAVE file around the given sample bytes.
std::vector<std::byte> MakeWave(const platform::audio::PcmFormat& format, std::span<const std::byte> samples);
// frames frames of one constant sample value (8-bit: 0..255; 16-bit: signed).
std::vector<std::byte> ConstantSamples(const platform::audio::PcmFormat& format, int frames, int value);
std::vector<std::byte> ConstantWave(const platform::audio::PcmFormat& format, int frames, int value);

class MemoryModule final : public platform::ResourceModule {
public:
    void Add(std::string name, std::vector<std::byte> bytes) { waves_[std::move(name)] = std::move(bytes); }
    using ResourceModule::Find;
    std::optional<std::span<const std::byte>> Find(const platform::ResId& type, const platform::ResId& name) const override;

private:
    std::map<std::string, std::vector<std::byte>> waves_;
};

// Chooses SDL's audio driver for the mixers created while it lives (the
// environment a test runs in may not name one); restores the old choice.
class AudioDriver {
public:
    explicit AudioDriver(const char* name);
    ~AudioDriver();
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> old_;
};

// SDL's disk driver, writing to a fresh file.
class DiskAudio {
public:
    DiskAudio();
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;
    // The raw signed 16-bit samples written so far (read after the device closed).
    std::vector<std::int16_t> Samples() const;

private:
    AudioDriver driver_{"disk"};
    std::filesystem::path file_;
};

// A mixer's pulled output and everything heard on it so far.
class Listener {
public:
    std::shared_ptr<platform::audio::PulledOutput> Output = std::make_shared<platform::audio::PulledOutput>();
    std::vector<std::int16_t> Heard;
    // Waits for mixer to open its device, then mixes frames more. (Inline: the
    // WAVE tests share these fixtures without linking the mixer.)
    void Pull(const platform::audio::Mixer& mixer, int frames)
    {
        mixer.WaitForDevice();
        const auto samples = Output->Pull(frames);
        EXPECT_FALSE(samples.empty()) << "the mixer has no device open";
        Heard.insert(Heard.end(), samples.begin(), samples.end());
    }
};

// How many samples equal value, and where the first and last of them are
// (-1 when none).
struct Run {
    std::size_t Count = 0;
    std::ptrdiff_t First = -1, Last = -1;
};
Run Find(const std::vector<std::int16_t>& samples, std::int16_t value);

// Index of the first occurrence of needle in haystack, or -1.
std::ptrdiff_t Search(const std::vector<std::int16_t>& haystack, std::span<const std::int16_t> needle);

} // namespace audiotest

namespace audiotest {
// Polls pred every few milliseconds; false when it is still false after timeout.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));
} // namespace audiotest
