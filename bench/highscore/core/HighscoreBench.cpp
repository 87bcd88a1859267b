// Reading and replacing "Highscore.cmz": what the highscore window and an
// entry cost on this machine. The write includes fsync, as the game does it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "highscore/core/HighscoreFile.h"
#include "platform/base/Cp1252.h"

namespace {

// Owns a fresh temporary folder for the life of one benchmark; the destructor removes it with all
// it holds.
class Scratch {
public:
    Scratch()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hs-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs this writable string, and dir_ is taken
        // from it only afterwards.
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        dir_ = tmpl;
    }
    ~Scratch()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path File() const { return dir_ / "Highscore.cmz"; }

private:
    std::filesystem::path dir_;
};

highscore::HighscoreTable SampleTable()
{
    highscore::HighscoreTable t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // A hex escape takes in every hex digit that follows, so without the break the last \xFC
        // would swallow the "de" of "denscheid".
        t[i].Name.Assign("J\xFC"
                         "rgen M\xFC"
                         "ller-L\xFC"
                         "denscheid");
        t[i].Score = static_cast<std::int32_t>(5000 - 100 * i);
    }
    return t;
}

void BM_ReadHighscoreFile(benchmark::State& state)
{
    Scratch s;
    // Written before the loop, so the timing covers reading alone.
    highscore::WriteHighscoreFile(s.File(), SampleTable());
    highscore::HighscoreTable t{};
    for (auto _ : state) {
        highscore::ReadHighscoreFile(s.File(), t);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ReadHighscoreFile);

void BM_WriteHighscoreFile(benchmark::State& state)
{
    Scratch s;
    const auto t = SampleTable();
    for (auto _ : state)
        highscore::WriteHighscoreFile(s.File(), t);
}
BENCHMARK(BM_WriteHighscoreFile)->Unit(benchmark::kMicrosecond);

void BM_NamesForDisplay(benchmark::State& state)
{
    const auto t = SampleTable();
    // One iteration converts the names of the whole table, so the time is per table.
    for (auto _ : state)
        for (const auto& e : t)
            benchmark::DoNotOptimize(platform::Cp1252ToUtf8(e.Name.Text()));
}
BENCHMARK(BM_NamesForDisplay);

} // namespace
