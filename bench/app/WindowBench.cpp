// The main window's share of start-up and of a deal: building TForm1 with all
// its artwork, its first paint, and a deal shown on the real tiles. Offscreen,
// so these are the program's own costs without the X server's.
//
// Large blocks are always fresh pages here, as in a starting program: left to
// itself, malloc would recycle the previous iteration's pages and hide the
// cost of first touching memory, which dominates start-up on this machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include "app/Artwork.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/base/Paths.h"
#include "platform/base/SystemQueries.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Controls.h"
#include "platform/video/DecoderModule.h"

namespace {

namespace fs = std::filesystem;

const QSize kScreen(1024, 768);

QApplication& App()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    static int argc = 1;
    static char name[] = "core_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // A box raised at start-up (a missing library, say) must not hang the run:
    // its event loop is the only one that ever turns here, and this closes it.
    static QTimer dismiss;
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    dismiss.start(100);
    return app;
}

// A private program folder, so start-up files land in a temporary place.
struct TempSystem : platform::SystemQueries {
    fs::path dir = fs::temp_directory_path() / ("chromalia-bench-" + std::to_string(::getpid()));
    TempSystem() { fs::create_directories(dir); }
    ~TempSystem() override { fs::remove_all(dir); }
    std::vector<fs::path> LibrarySearchPath() const override { return {CHROMALIA_RUNTIME_DIR}; }
    fs::path ProgramDirectory() const override { return dir; }
};

// What main builds before the window, with nothing read ahead.
struct Program {
    explicit Program(const platform::SystemQueries& system)
        : artwork(platform::ProgramModule(), system.LibrarySearchPath()), sounds(mixer, system.LibrarySearchPath()),
          start(app_ui::RunStartUp(system, kScreen, platform::SystemReplaceOps(), highscores))
    {}
    MainWindowParts Parts()
    {
        return {artwork, start, highscores, platform::SystemReplaceOps(), video, sounds, {}, QStringLiteral("de")};
    }

    app_ui::ArtworkPreloader artwork;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    platform::audio::Mixer mixer;
    media::SoundEffects sounds;
    highscore::HighscoreTable highscores{};
    app_ui::StartUp start;
};

// Everything the window's start costs: the start-up sequence, then the
// controls, menu and artwork.
void BM_CreateMainWindow(benchmark::State& state)
{
    App();
    TempSystem system;
    for (auto _ : state) {
        Program program(system);
        TForm1 form(program.Parts());
        benchmark::DoNotOptimize(form.Files());
    }
}
BENCHMARK(BM_CreateMainWindow)->Unit(benchmark::kMillisecond);

// One piece of the window's artwork from the executable to a drawable image:
// DIB decode, then the conversion every picture control makes.
void BM_DecodeArtwork(benchmark::State& state, const char* name)
{
    App();
    for (auto _ : state) {
        const platform::Bitmap bitmap = platform::LoadBitmapResource(platform::ProgramModule(), name);
        const QImage image = platform::ToQImage(bitmap);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(BM_DecodeArtwork, background, "IMAGE1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeArtwork, background_2x, "IMAGE1@2X")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeArtwork, gem, "ROT")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeArtwork, gem_2x, "ROT@2X")->Unit(benchmark::kMicrosecond);

// Laying out and painting the whole client area once, as the first expose does.
void BM_FirstPaint(benchmark::State& state)
{
    App();
    TempSystem system;
    for (auto _ : state) {
        state.PauseTiming();
        Program program(system);
        auto form = std::make_unique<TForm1>(program.Parts());
        form->adjustSize();
        state.ResumeTiming();
        const QPixmap shot = form->grab();
        benchmark::DoNotOptimize(shot.cacheKey());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// A deal on the real tiles: eighteen picture copies and the move counter.
void BM_WindowSetPuzzle(benchmark::State& state)
{
    App();
    TempSystem system;
    Program program(system);
    TForm1 form(program.Parts());
    for (auto _ : state)
        form.Game().SetPuzzle();
}
BENCHMARK(BM_WindowSetPuzzle)->Unit(benchmark::kMicrosecond);

} // namespace
