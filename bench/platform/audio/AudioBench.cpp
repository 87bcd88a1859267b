// Sound output figures: how long a request takes to reach the device's
// buffer, and what mixing costs per second of audio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/MixCore.h"

using platform::audio::DeviceRequest;
using platform::audio::MixCore;
using platform::audio::Mixer;
using platform::audio::PcmClip;
using platform::audio::PcmFormat;
using platform::audio::SampleType;

namespace {

std::vector<std::byte> Tone(const PcmFormat& format, int frames)
{
    std::vector<std::byte> bytes(static_cast<std::size_t>(frames * format.BytesPerFrame()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::byte>((i * 37) & 0xFF);
    return bytes;
}

const PcmFormat kSelect{22050, 1, SampleType::U8};
const PcmFormat kColors{44100, 2, SampleType::S16};

bool WaitStarted(const Mixer& mixer, std::uint64_t count)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mixer.Stats().EffectsStarted < count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// From PlayEffect to the clip's first frame in the device buffer, with the
// device already open (a sound played shortly before). Requests arrive at
// staggered moments of the device's cycle, so the mean is the typical wait;
// the worst case is one buffer period. Arg: buffer frames.
void BM_RequestToFirstSample(benchmark::State& state)
{
    const auto clip = Tone(kSelect, 22050);
    Mixer mixer(DeviceRequest{.BufferFrames = static_cast<int>(state.range(0))});
    mixer.PlayEffect({kSelect, clip, {}});
    mixer.WaitForDevice();
    if (!mixer.Stats().DeviceOpen || !WaitStarted(mixer, 1)) {
        state.SkipWithError("no audio device");
        return;
    }
    std::uint64_t started = 1;
    const double period = static_cast<double>(mixer.Stats().DeviceBufferFrames) / mixer.Stats().DeviceRate;
    for (auto _ : state) {
        const double phase = static_cast<double>((started * 37) % 100) / 100.0;
        std::this_thread::sleep_for(std::chrono::duration<double>(phase * period));
        mixer.PlayEffect({kSelect, clip, {}});
        if (!WaitStarted(mixer, ++started)) {
            state.SkipWithError("the sound did not start");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(mixer.Stats().LastEffectLatency).count());
    }
    state.counters["device_rate"] = mixer.Stats().DeviceRate;
    state.counters["buffer_frames"] = mixer.Stats().DeviceBufferFrames;
}
BENCHMARK(BM_RequestToFirstSample)->Arg(512)->Arg(1024)->Arg(2048)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first sound of the run: SDL's audio subsystem and the device are opened
// on the background thread first.
void BM_FirstRequestOpensTheDevice(benchmark::State& state)
{
    const auto clip = Tone(kSelect, 22050);
    for (auto _ : state) {
        Mixer mixer;
        const auto start = std::chrono::steady_clock::now();
        mixer.PlayEffect({kSelect, clip, {}});
        const auto returned = std::chrono::steady_clock::now();
        if (!WaitStarted(mixer, 1)) {
            state.SkipWithError("no audio device");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(mixer.Stats().LastEffectLatency).count());
        state.counters["call_us"] = std::chrono::duration<double, std::micro>(returned - start).count();
    }
}
BENCHMARK(BM_FirstRequestOpensTheDevice)->UseManualTime()->Unit(benchmark::kMillisecond);

// CPU the whole process uses per second while no sound plays: Arg 0 after
// the mixer has closed the idle device, Arg 1 with the device kept open.
void BM_IdleCpu(benchmark::State& state)
{
    using namespace std::chrono_literals;
    const bool keepOpen = state.range(0) == 1;
    const auto clip = Tone(kSelect, 100);
    Mixer mixer(DeviceRequest{.CloseWhenIdleAfter = keepOpen ? std::chrono::milliseconds(3600000) : 20ms});
    mixer.PlayEffect({kSelect, clip, {}});
    if (!WaitStarted(mixer, 1)) {
        state.SkipWithError("no audio device");
        return;
    }
    while (mixer.EffectPlaying() || (!keepOpen && mixer.Stats().DeviceOpen))
        std::this_thread::sleep_for(5ms);
    auto cpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double used = 0, slept = 0;
    for (auto _ : state) {
        const double before = cpu();
        std::this_thread::sleep_for(200ms);
        used += cpu() - before;
        slept += 0.2;
    }
    state.counters["cpu_ms_per_s"] = 1000.0 * used / slept;
}
BENCHMARK(BM_IdleCpu)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// One second of 44,100 Hz stereo output, per iteration. Arg 0: an 8-bit
// 22,050 Hz effect alone; 1: a 16-bit stereo 44,100 Hz effect; 2: an 8-bit
// effect over the video's sound track (16-bit mono 22,050 Hz).
void BM_MixOneSecond(benchmark::State& state)
{
    const int scenario = static_cast<int>(state.range(0));
    const PcmFormat effectFormat = scenario == 1 ? kColors : kSelect;
    const auto effect = Tone(effectFormat, effectFormat.Rate * 2);
    const PcmFormat track{22050, 1, SampleType::S16};
    const auto trackBytes = Tone(track, 22050 * 2);
    std::vector<std::int16_t> out(512 * 2);
    for (auto _ : state) {
        MixCore core(44100, 2);
        core.StartEffect({effectFormat, effect, {}});
        if (scenario == 2) {
            core.MediaOpen(track);
            core.MediaQueue(trackBytes);
        }
        for (int done = 0; done < 44100; done += 512)
            core.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(scenario == 0 ? "8-bit effect" : scenario == 1 ? "16-bit stereo effect" : "effect + sound track");
}
BENCHMARK(BM_MixOneSecond)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
