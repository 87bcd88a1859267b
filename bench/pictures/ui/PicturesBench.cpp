// The cost of showing a reward picture: loading it from its library, handing
// it to the full-size picture and the thumbnail, and one thumbnail paint.
// CPU time is the whole process's: Qt's smooth scaling runs on a thread pool.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "pictures/core/RewardLibrary.h"
#include "pictures/ui/RewardPicture.h"
#include "platform/base/Paths.h"
#include "platform/resources/Library.h"

namespace {

// False (and the benchmark skipped) when the build has not written picture 1's
// library: a missing library would otherwise raise a modal box.
const std::vector<std::filesystem::path> kBuilt{CHROMALIA_RUNTIME_DIR};

bool UseBuiltLibraries(benchmark::State& state)
{
    const auto picture = pictures::LoadRewardPicture(1, kBuilt);
    if (picture && !picture->Empty())
        return true;
    state.SkipWithError("Img001.dll with picture 1 not built");
    return false;
}

QApplication& App()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pictures_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Picture 1 is 600 x 450.
void BM_LibraryLoad(benchmark::State& state)
{
    if (!UseBuiltLibraries(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::LoadLibrary("Img001.dll", kBuilt));
}
BENCHMARK(BM_LibraryLoad)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_LoadRewardPicture(benchmark::State& state)
{
    if (!UseBuiltLibraries(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures::LoadRewardPicture(1, kBuilt));
}
BENCHMARK(BM_LoadRewardPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// ShowTitts end to end: library, decode, the current picture, thumbnail copy
// and its paint.
void BM_ShowRewardPicture(benchmark::State& state)
{
    if (!UseBuiltLibraries(state))
        return;
    App();
    QWidget window;
    platform::Bitmap current;
    pictures::TThumbView thumb(&window);
    thumb.resize(249, 249);
    thumb.SetBevel(false);
    window.show(); // a hidden thumbnail would leave its paint for later
    for (auto _ : state)
        pictures::ShowRewardPicture(1, kBuilt, current, thumb);
}
BENCHMARK(BM_ShowRewardPicture)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_ThumbPaint(benchmark::State& state)
{
    if (!UseBuiltLibraries(state))
        return;
    App();
    platform::Bitmap picture = *pictures::LoadRewardPicture(1, kBuilt);
    picture.MarkTransparentAuto();
    pictures::TThumbView thumb;
    thumb.resize(249, 249);
    thumb.SetBevel(false);
    thumb.SetBitmap(picture, {});
    for (auto _ : state)
        thumb.Paint();
}
BENCHMARK(BM_ThumbPaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
