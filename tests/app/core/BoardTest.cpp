/*
 * Drives the game without a window and checks dealing, counting matches, starting a new game and
 * changing the difficulty. Most tests go through a fixture that joins a game to a fake view and a
 * generator with a fixed seed; they call the game, then compare its state with what the view
 * recorded. Tests write to the state directly to set up a situation before the call under test.
 * Cells and colours count from 1, so slot 0 of the arrays is left out of the loops.
 */
#include <gtest/gtest.h>

#include <array>

#include "FakeView.h"

using chromalia::Game;
using chromalia::Random;

namespace {

// The game is built from the view and the generator, so both have to be declared before it. The
// constructor sets initial values but starts no game, so tests that need a running one call Neu
// themselves.
struct Fixture {
    FakeView view;
    Random random{42};
    Game game{view, random};
    Fixture() { game.InitialValues(); }
};

} // namespace

TEST(Random, UniformDrawsCoverOneToSevenEvenly)
{
    Random random(7);
    // Eight slots let a draw from 1 to 7 be its own index; slot 0 stays empty.
    std::array<int, 8> counts{};
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        const int v = random.Uniform(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 7);
        ++counts[v];
    }
    // Chi-square with 6 degrees of freedom; 22.46 is the 0.1 % quantile.
    double chi = 0;
    // Each value is expected 70000 / 7 = 10000 times, so a count of 10100 would add 100 * 100 /
    // 10000 = 1 to the sum.
    for (int v = 1; v <= 7; ++v)
        chi += (counts[v] - n / 7.0) * (counts[v] - n / 7.0) / (n / 7.0);
    EXPECT_LT(chi, 22.46);
}

TEST(StartUp, TakesThePictureNumberAndHasOneFirstActivation)
{
    FakeView view;
    Random random{1};
    Game game{view, random};
    game.StartWith(12);
    EXPECT_EQ(game.State().PictureNumber, 12);
    EXPECT_EQ(game.State().MovesPerRound, 40);
    EXPECT_EQ(game.State().SelectedTile, -1);
    EXPECT_TRUE(game.State().SwapTurn);
    EXPECT_TRUE(game.State().SoundEffects);
    EXPECT_FALSE(game.State().GameRunning);
    EXPECT_TRUE(game.TakeFirstActivation());
    // The first call uses up the activation, so the order of these two checks matters.
    EXPECT_FALSE(game.TakeFirstActivation());
}

TEST(SetPuzzle, DrawsAlternateTargetAndFieldCellByCell)
{
    Fixture f;
    f.game.SetPuzzle();
    // Uses the fixture's seed, so it matches only if nothing draws before SetPuzzle and each cell
    // takes its target first and its field colour second.
    Random replay(42);
    for (int cell = 1; cell <= 9; ++cell) {
        EXPECT_EQ(f.game.State().TargetColors[cell], replay.Uniform(1, 7)) << "target " << cell;
        EXPECT_EQ(f.game.State().FieldColors[cell], replay.Uniform(1, 7)) << "field " << cell;
    }
}

TEST(SetPuzzle, SeededBoardIsPinned)
{
    Fixture f;
    f.game.SetPuzzle();
    const auto& st = f.game.State();
    // Literal values: a change of generator or of draw order shows here.
    const std::array<int, 10> target{0, 1, 5, 7, 6, 6, 5, 6, 5, 5};
    const std::array<int, 10> field{0, 3, 7, 6, 6, 5, 3, 3, 7, 6};
    for (int cell = 1; cell <= 9; ++cell) {
        EXPECT_EQ(st.TargetColors[cell], target[cell]) << cell;
        EXPECT_EQ(st.FieldColors[cell], field[cell]) << cell;
    }
}

TEST(SetPuzzle, ShowsEveryTileAndStartsWithASwap)
{
    Fixture f;
    // Both values are moved away from their defaults, so the checks below show that SetPuzzle
    // resets the turn and takes the budget from MovesPerRound.
    StateOf(f.game).SwapTurn = false;
    StateOf(f.game).MovesPerRound = 30;
    f.game.SetPuzzle();
    EXPECT_EQ(f.view.tiles.size(), 18u);
    for (int cell = 1; cell <= 9; ++cell) {
        EXPECT_EQ(f.view.tiles["v" + std::to_string(cell)], f.game.State().TargetColors[cell]);
        EXPECT_EQ(f.view.tiles["s" + std::to_string(cell)], f.game.State().FieldColors[cell]);
    }
    EXPECT_TRUE(f.game.State().SwapTurn);
    EXPECT_EQ(f.game.State().MovesLeft, 30);
    EXPECT_EQ(f.view.moves, 30);
}

TEST(SetPuzzle, PracticeModeShowsNoBudget)
{
    Fixture f;
    // A budget of -1 means practice; it must not reach the counter, which shows 0 instead.
    StateOf(f.game).MovesPerRound = -1;
    ASSERT_TRUE(f.game.State().PracticeMode());
    f.game.SetPuzzle();
    EXPECT_EQ(f.game.State().MovesLeft, 0);
    EXPECT_EQ(f.view.moves, 0);
}

TEST(Sortiert, CountsMatchingCells)
{
    Fixture f;
    auto& st = StateOf(f.game);
    // All cells of both boards are still equal here, so all nine count as matching.
    EXPECT_EQ(f.game.Sortiert(), 9); // the empty board before the first game
    for (int cell = 1; cell <= 9; ++cell) {
        st.TargetColors[cell] = cell % 7 + 1;
        // Cells 1 to 4 copy the target and the rest get the next colour, wrapping from 7 to 1:
        // cell 6 has target 7 and field 1. No later cell can match by accident, which leaves 4.
        st.FieldColors[cell] = cell <= 4 ? st.TargetColors[cell] : (st.TargetColors[cell] % 7) + 1;
    }
    EXPECT_EQ(f.game.Sortiert(), 4);
}

TEST(Neu, AsksOnlyWhileAGameRuns)
{
    Fixture f;
    f.game.Neu();
    EXPECT_TRUE(f.view.questions.empty());
    EXPECT_TRUE(f.game.State().GameRunning);
    EXPECT_EQ(f.view.lives, 5);
    EXPECT_EQ(f.view.moves, 40);

    StateOf(f.game).Points = 700;
    f.view.answerYes = false;
    f.game.Neu();
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_EQ(f.view.questions[0], "Möchten Sie das aktuelle Spiel wirklich abbrechen?");
    EXPECT_EQ(f.game.State().Points, 700);

    f.view.answerYes = true;
    f.game.Neu();
    EXPECT_EQ(f.game.State().Points, 0);
}

TEST(Neu, EndsABlinkingSelection)
{
    Fixture f;
    f.game.Neu();
    f.game.MouseUp(3, chromalia::MouseButton::Left);
    ASSERT_TRUE(f.view.timerRunning);
    // The tile is in its hidden phase now, so New has to show it again as well as stop the timer.
    ASSERT_FALSE(f.view.Shown(3));
    f.game.Neu();
    EXPECT_FALSE(f.view.timerRunning);
    EXPECT_TRUE(f.view.Shown(3));
    EXPECT_FALSE(f.game.Ui().BlinkHidden);
    EXPECT_FALSE(f.game.State().TileSelected);
    EXPECT_EQ(f.game.State().SelectedTile, -1);
}

TEST(Difficulty, IdleChangesOnlyMarkAndBudget)
{
    Fixture f;
    // The tag doubles as the number of moves per round, so 20 gives a budget of 20.
    f.game.ChooseDifficulty(20);
    EXPECT_TRUE(f.view.questions.empty());
    EXPECT_EQ(f.view.markedTag, 20);
    EXPECT_EQ(f.game.State().MovesPerRound, 20);
    EXPECT_FALSE(f.game.State().GameRunning);
    EXPECT_EQ(f.view.moves, 0); // the counter keeps its old value until New
    EXPECT_FALSE(f.game.State().PracticeMode());

    f.game.ChooseDifficulty(chromalia::kPracticeTag);
    EXPECT_TRUE(f.game.State().PracticeMode());
    EXPECT_EQ(f.view.markedTag, chromalia::kPracticeTag);
}

TEST(Difficulty, WhilePlayingAsksThenRestartsWithTheNewBudget)
{
    Fixture f;
    f.game.Neu();
    StateOf(f.game).Points = 900;
    f.view.answerYes = false;
    f.game.ChooseDifficulty(30);
    // After a no, mark and budget both stay at 40; moving the mark before asking would break this.
    EXPECT_EQ(f.view.markedTag, 40);
    EXPECT_EQ(f.game.State().MovesPerRound, 40);
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_EQ(f.view.questions[0], "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen "
                                   "und ein neues begonnen.\n\nFortfahren?");

    f.view.answerYes = true;
    f.game.ChooseDifficulty(30);
    EXPECT_EQ(f.view.questions.size(), 2u); // New itself asks nothing more
    EXPECT_EQ(f.view.markedTag, 30);
    EXPECT_TRUE(f.game.State().GameRunning);
    EXPECT_EQ(f.game.State().Points, 0);
    EXPECT_EQ(f.game.State().MovesLeft, 30);
}
