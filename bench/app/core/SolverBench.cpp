// The solver on freshly dealt boards: the time per board, and the median and
// the worst over many seeds, since the hint must never make the player wait.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "app/core/Random.h"
#include "app/core/Solver.h"

namespace {

using chromalia::CellColours;
using chromalia::StepKind;

constexpr int kBoards = 20000;

struct Board {
    CellColours target{};
    CellColours field{};
};

// Dealt as the game deals: per cell the target's colour, then the field's.
const std::vector<Board>& Boards()
{
    static const std::vector<Board> boards = [] {
        std::vector<Board> out(kBoards);
        for (int i = 0; i < kBoards; ++i) {
            chromalia::Random random(static_cast<std::uint64_t>(i) + 1);
            for (int cell = 1; cell <= 9; ++cell) {
                out[i].target[cell] = random.Uniform(1, 7);
                out[i].field[cell] = random.Uniform(1, 7);
            }
        }
        return out;
    }();
    return boards;
}

double ThreadMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Times `work` on every board, the best of three runs each so that another
// process taking the core does not count, and reports median and worst.
template <class Work> void Survey(benchmark::State& state, std::size_t count, Work work)
{
    const std::vector<Board> boards(Boards().begin(), Boards().begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<double> times(boards.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < boards.size(); ++i) {
            double best = 1e300;
            for (int run = 0; run < 3; ++run) {
                const double start = ThreadMicroseconds();
                work(boards[i]);
                best = std::min(best, ThreadMicroseconds() - start);
            }
            times[i] = best;
        }
    }
    const auto worstBoard = static_cast<std::size_t>(std::max_element(times.begin(), times.end()) - times.begin());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    state.counters["median_us"] = sorted[sorted.size() / 2];
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
    state.counters["worst_us"] = sorted.back();
    state.counters["worst_seed"] = static_cast<double>(worstBoard + 1);
}

// One board after the other, round the list.
void BM_SolveDealtBoard(benchmark::State& state)
{
    const auto& boards = Boards();
    std::size_t i = 0;
    for (auto _ : state) {
        const Board& b = boards[i];
        benchmark::DoNotOptimize(chromalia::Solve(b.target, b.field, StepKind::Swap));
        i = (i + 1) % boards.size();
    }
}
BENCHMARK(BM_SolveDealtBoard);

void BM_SolveDealtBoardSurvey(benchmark::State& state)
{
    Survey(state, kBoards, [](const Board& b) { benchmark::DoNotOptimize(chromalia::Solve(b.target, b.field, StepKind::Swap)); });
}
BENCHMARK(BM_SolveDealtBoardSurvey)->Iterations(1)->Unit(benchmark::kMillisecond);

// The dearest hint: a tile is selected that no shortest solution starts with,
// or that only another one does, so every partner is tried.
void BM_HintWithSelectionSurvey(benchmark::State& state)
{
    Survey(state, kBoards / 4, [](const Board& b) {
        for (int selected = 1; selected <= 9; ++selected)
            benchmark::DoNotOptimize(chromalia::Hint(b.target, b.field, StepKind::Swap, selected));
    });
}
BENCHMARK(BM_HintWithSelectionSurvey)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
