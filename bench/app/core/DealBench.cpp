// Dealing with "only solvable rounds" on: a round is dealt again until its
// shortest solution fits the budget, so one New costs a varying number of
// solver runs. It runs between two frames and must stay far below one (16 ms):
// the figures that matter are the worst case over many seeds and how many
// deals it took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/core/Deal.h"

namespace {

// The first round of a run, whose generator is seeded from the time of day.
constexpr std::uint64_t kSeeds = 100000;
// A long game: consecutive rounds from one generator.
constexpr int kRounds = 100000;

// CPU time of this thread, so that another process on the core does not count.
std::int64_t CpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

struct Timed {
    double us = 0;
    int tries = 0;
};

// One deal as New makes it, from a copy of `random`: the best time of three
// runs, since a run can only be slowed down from outside.
Timed TimeDeal(const chromalia::Random& random, int budget)
{
    Timed best{1e300, 0};
    for (int run = 0; run < 3; ++run) {
        chromalia::Random copy = random;
        int tries = 0;
        const std::int64_t start = CpuNanoseconds();
        benchmark::DoNotOptimize(chromalia::DealWithin(copy, budget, &tries));
        const double us = static_cast<double>(CpuNanoseconds() - start) / 1e3;
        if (us < best.us)
            best = {us, tries};
    }
    return best;
}

void Report(benchmark::State& state, std::vector<Timed>& deals)
{
    const auto worst = std::max_element(deals.begin(), deals.end(), [](const Timed& a, const Timed& b) { return a.us < b.us; });
    const auto most =
        std::max_element(deals.begin(), deals.end(), [](const Timed& a, const Timed& b) { return a.tries < b.tries; });
    double tries = 0;
    for (const Timed& d : deals)
        tries += d.tries;
    state.counters["worst_us"] = worst->us;
    state.counters["worst_deals"] = worst->tries;
    state.counters["worst_at"] = static_cast<double>(worst - deals.begin());
    state.counters["most_deals"] = most->tries;
    state.counters["most_deals_us"] = most->us;
    state.counters["mean_deals"] = tries / static_cast<double>(deals.size());
    std::sort(deals.begin(), deals.end(), [](const Timed& a, const Timed& b) { return a.us < b.us; });
    state.counters["median_us"] = deals[deals.size() / 2].us;
    state.counters["p99_us"] = deals[deals.size() * 99 / 100].us;
}

// The first deal of kSeeds runs, at the budget given (20: "Schwer").
void BM_DealWithinOverSeeds(benchmark::State& state)
{
    const int budget = static_cast<int>(state.range(0));
    std::vector<Timed> deals(kSeeds);
    for (auto _ : state)
        for (std::uint64_t seed = 0; seed < kSeeds; ++seed)
            deals[seed] = TimeDeal(chromalia::Random(seed), budget);
    Report(state, deals);
}
BENCHMARK(BM_DealWithinOverSeeds)->Arg(20)->Arg(30)->Arg(40)->Iterations(1)->Unit(benchmark::kMillisecond);

// kRounds rounds of one long game on "Schwer".
void BM_DealWithinOneGame(benchmark::State& state)
{
    std::vector<Timed> deals(kRounds);
    for (auto _ : state) {
        chromalia::Random random(12345);
        for (Timed& deal : deals) {
            deal = TimeDeal(random, 20);
            chromalia::DealWithin(random, 20);
        }
    }
    Report(state, deals);
}
BENCHMARK(BM_DealWithinOneGame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The plain deal, as with the option off: the cost the option adds to.
void BM_DealBoards(benchmark::State& state)
{
    chromalia::Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chromalia::DealBoards(random));
}
BENCHMARK(BM_DealBoards);

// One average deal on "Schwer", round after round.
void BM_DealWithinSchwer(benchmark::State& state)
{
    chromalia::Random random(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(chromalia::DealWithin(random, 20));
}
BENCHMARK(BM_DealWithinSchwer);

} // namespace
