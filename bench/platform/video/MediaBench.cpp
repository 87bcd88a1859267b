// Cost of the victory video: decoding a frame in the module, presenting it on
// the main thread, and the CPU share of the whole program while it plays.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "media/ResMedia.h"
#include "platform/audio/Audio.h"
#include "platform/resources/ResourceModule.h"
#include "platform/video/AviDevice.h"
#include "platform/video/DecoderModule.h"
#include "platform/video/MediaPlayer.h"

namespace {

namespace fs = std::filesystem;

void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "media_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own statics may already be gone.
    new QApplication(argc, argv);
}

// The module the build made beside the program.
platform::video::DecoderModule& Decoder()
{
    static platform::video::DecoderModule module({CHROMALIA_RUNTIME_DIR});
    return module;
}

// The program's own video, written out once.
const std::string& VideoFile()
{
    static const std::string path = [] {
        const auto data = platform::ProgramModule().Find(platform::rt::AviVideo, "VICTORY");
        const fs::path file = fs::temp_directory_path() / "chromalia_bench_victory.avi";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
        return file.string();
    }();
    return path;
}

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// All 172 frames and the sound through the decoder module, as the playback
// thread does it; per frame figures in the counters.
void BM_DecodeClip(benchmark::State& state)
{
    Setup();
    const ChromaliaMediaApi* api = Decoder().Api();
    if (!api) {
        state.SkipWithError("decoder module missing");
        return;
    }
    std::int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ChromaliaMediaInfo info{};
        int result = CHROMALIA_MEDIA_OK;
        const platform::video::ClipPtr clip = platform::video::OpenClip(*api, VideoFile(), info, &result);
        if (!clip) {
            state.SkipWithError("clip cannot be opened");
            return;
        }
        ChromaliaMediaUnit unit{};
        while (api->next(clip.get(), &unit) == CHROMALIA_MEDIA_OK)
            frames += unit.kind == CHROMALIA_MEDIA_VIDEO ? 1 : 0;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (frames > 0)
        state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_DecodeClip)->Unit(benchmark::kMillisecond);

// One decoded picture drawn into its display control on the main thread.
void BM_PresentFrame(benchmark::State& state)
{
    Setup();
    QWidget display;
    display.resize(300, 225);
    display.show();
    auto* surface = new platform::VideoSurface(&display);
    QCoreApplication::processEvents(); // the window is exposed before we time it
    auto frame = std::make_shared<platform::video::VideoFrame>();
    frame->Width = 300;
    frame->Height = 224;
    frame->Pixels.assign(300 * 224, 0xff8e1c18u);
    for (auto _ : state) {
        surface->SetFrame(frame);
        surface->repaint();
        benchmark::DoNotOptimize(surface->Image().constBits());
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

// Three seconds of the video playing in a window, sound on the media voice:
// the process's CPU time (all threads) over wall time.
void BM_PlaybackCpuShare(benchmark::State& state)
{
    Setup();
    platform::audio::Mixer mixer;
    for (auto _ : state) {
        QWidget display;
        display.resize(300, 225);
        display.show();
        platform::TMediaPlayer player(nullptr, Decoder(), &mixer);
        player.DeviceType = platform::dtAVIVideo;
        player.FileName = QString::fromStdString(VideoFile());
        player.Display = &display;
        player.Open();
        const double cpu0 = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        player.Play();
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = CpuSeconds() - cpu0;
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        player.Close();
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        state.counters["frames_shown"] = player.FramesShown();
    }
}
BENCHMARK(BM_PlaybackCpuShare)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
