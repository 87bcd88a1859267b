// The rules' hot paths: dealing a puzzle, evaluating the board, and the clicks
// of one complete move (swap, recolour, evaluation), without any window.
#include <benchmark/benchmark.h>

#include "app/core/Game.h"
#include "tests/app/core/GameStateAccess.h"

namespace {

// A view that only counts what it is asked, so the figures are the rules'.
struct CountingView : chromalia::GameView {
    long calls = 0;
    void Redraw(const chromalia::GameState& state, const chromalia::UiState& ui) override
    {
        for (int cell = 1; cell <= chromalia::kCells; ++cell)
            calls += state.FieldColors[cell] + (chromalia::FieldTileShown(state, ui, cell) ? 1 : 0);
        calls += state.Points + state.Lives + state.MovesLeft;
    }
    bool Ask(chromalia::QuestionKind, const platform::Text&) override { return true; }
    void Inform(const platform::Text&) override { ++calls; }
    void ResetCursor() override {}
    void playwave(std::string_view) override { ++calls; }
    void StopSound() override {}
    void ShowVictoryScreen() override {}
    void ShowTitts(int) override {}
    void InsertHighscore(int) override {}
};

struct Bench {
    CountingView view;
    chromalia::Random random{12345};
    chromalia::Game game{view, random};
    Bench()
    {
        game.InitialValues();
        game.Neu();
    }
};

void BM_SetPuzzle(benchmark::State& state)
{
    Bench b;
    for (auto _ : state)
        b.game.SetPuzzle();
    benchmark::DoNotOptimize(b.view.calls);
}
BENCHMARK(BM_SetPuzzle);

void BM_Sortiert(benchmark::State& state)
{
    Bench b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.game.State().FieldColors);
        benchmark::DoNotOptimize(b.game.Sortiert());
    }
}
BENCHMARK(BM_Sortiert);

// Swap cells 1 and 2, recolour cell 3: three mouse releases and two Status
// calls. Lives and moves are topped up so no round ever ends the game.
void BM_OneMove(benchmark::State& state)
{
    Bench b;
    chromalia::GameState& st = StateOf(b.game);
    for (auto _ : state) {
        st.Lives = 5;
        if (st.MovesLeft < 4)
            st.MovesLeft = 40;
        b.game.MouseUp(1, chromalia::MouseButton::Left);
        b.game.MouseUp(2, chromalia::MouseButton::Left);
        b.game.MouseUp(3, chromalia::MouseButton::Right);
    }
    benchmark::DoNotOptimize(b.view.calls);
}
BENCHMARK(BM_OneMove);

} // namespace
