/*
 * Checks play by keyboard at three levels. ArrowTarget and InterpretKey are called directly first,
 * on bare states made by StateIn, so that a key's new focus and move are seen without a game. The
 * KeyPlay tests then send the same keys through Game::KeyPress on a RunningGame and read the
 * result from its state and from what FakeView recorded. The Hint tests do this in practice mode,
 * where ShowHint puts the focus on the hinted cell and Activate carries the move out.
 */
#include <gtest/gtest.h>

#include "FakeView.h"
#include "app/core/Keys.h"
#include "app/core/Solver.h"

using chromalia::ArrowTarget;
using chromalia::Game;
using chromalia::InterpretKey;
using chromalia::KeyInput;
using chromalia::Move;
using K = chromalia::KeyInput::Kind;

namespace {

// Every cell and arrow. The diamond, as on screen:
//        1
//      2   3
//    4   5   6
//      7   8
//        9
struct ArrowRow {
    // A target equal to from means that the arrow leads nowhere and the focus stays, as with Up on
    // 1 or Left on 4.
    int from, left, right, up, down;
};
// Arrows that have no cell straight ahead slide along the diamond's edge: Left from 1 goes to 2,
// Right from 9 to 8.
constexpr ArrowRow kArrows[] = {
    {1, 2, 3, 1, 5}, {2, 4, 3, 1, 7}, {3, 2, 6, 1, 8}, {4, 4, 5, 2, 7}, {5, 4, 6, 1, 9},
    {6, 5, 6, 3, 8}, {7, 4, 8, 2, 9}, {8, 7, 6, 3, 9}, {9, 7, 8, 5, 9},
};

TEST(Keys, ArrowsFollowTheDiamond)
{
    for (const ArrowRow& r : kArrows) {
        SCOPED_TRACE(r.from);
        EXPECT_EQ(ArrowTarget(r.from, K::Left), r.left);
        EXPECT_EQ(ArrowTarget(r.from, K::Right), r.right);
        EXPECT_EQ(ArrowTarget(r.from, K::Up), r.up);
        EXPECT_EQ(ArrowTarget(r.from, K::Down), r.down);
    }
}

// Left and right are undone by each other inside a row, up and down along a
// straight line: the player can always step back.
TEST(Keys, ArrowsStepBackWithinRowsAndLines)
{
    // Up and down between the slanted neighbours are left out on purpose: Up from 4 gives 2, but
    // Down from 2 goes on to 7 and not back to 4.
    for (const auto& [a, b] : {std::pair{2, 3}, {4, 5}, {5, 6}, {7, 8}})
        EXPECT_TRUE(ArrowTarget(a, K::Right) == b && ArrowTarget(b, K::Left) == a) << a << '-' << b;
    for (const auto& [a, b] : {std::pair{1, 5}, {5, 9}, {2, 7}, {3, 8}})
        EXPECT_TRUE(ArrowTarget(a, K::Down) == b && ArrowTarget(b, K::Up) == a) << a << '-' << b;
}

enum class Phase { NoGame, SwapDue, Selected3, RecolourDue };

// Sets only the fields that tell the phases apart. NoGame also has a swap due, so a key held back
// there is held back by GameRunning alone.
chromalia::GameState StateIn(Phase phase)
{
    chromalia::GameState st;
    st.GameRunning = phase != Phase::NoGame;
    st.SwapTurn = phase != Phase::RecolourDue;
    st.TileSelected = phase == Phase::Selected3;
    st.SelectedTile = phase == Phase::Selected3 ? 3 : -1;
    return st;
}

// One key press on a bare state. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores. A focus of 0 stands for no focus yet.
struct KeyRow {
    const char* name;
    Phase phase;
    int focus;
    KeyInput key;
    // True also when the key changes nothing, as an arrow at the edge does; false leaves focus and
    // move untouched.
    bool used;
    int focusAfter;
    Move move;
};

class KeyTable : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyTable, KeyGivesFocusAndMove)
{
    const KeyRow& row = GetParam();
    const chromalia::KeyAction action = InterpretKey(StateIn(row.phase), row.focus, row.key);
    EXPECT_EQ(action.used, row.used);
    EXPECT_EQ(action.focus, row.focusAfter);
    EXPECT_EQ(action.move, row.move);
}

using MK = Move::Kind;
// A swap names the focused cell first and the selected one second, {8, 3}. Escape cancels the
// selected cell 3 while the focus stays on 8. An arrow without a focus counts from the centre:
// Left from 5 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTable,
    ::testing::Values(KeyRow{"ArrowMovesFocus", Phase::SwapDue, 5, {K::Up}, true, 1, {}},
                      KeyRow{"ArrowAtEdgeStays", Phase::SwapDue, 6, {K::Right}, true, 6, {}},
                      KeyRow{"ArrowFromNoFocusStartsAtCentre", Phase::SwapDue, 0, {K::Left}, true, 4, {}},
                      KeyRow{"DigitPutsFocus", Phase::Selected3, 5, {K::Digit, 9}, true, 9, {}},
                      KeyRow{"DigitZeroIsNoCell", Phase::SwapDue, 5, {K::Digit, 0}, false, 5, {}},
                      KeyRow{"ArrowWhileNoGame", Phase::NoGame, 5, {K::Down}, true, 9, {}},
                      KeyRow{"ActivateSelects", Phase::SwapDue, 4, {K::Activate}, true, 4, {MK::Select, 4}},
                      KeyRow{"ActivateSwaps", Phase::Selected3, 8, {K::Activate}, true, 8, {MK::Swap, 8, 3}},
                      KeyRow{"ActivateOnSelectedCancels", Phase::Selected3, 3, {K::Activate}, true, 3, {MK::Cancel, 3}},
                      KeyRow{"ActivateRecolours", Phase::RecolourDue, 7, {K::Activate}, true, 7, {MK::Recolour, 7}},
                      KeyRow{"ActivateWhileNoGame", Phase::NoGame, 7, {K::Activate}, true, 7, {}},
                      KeyRow{"EscapeCancelsWhereverTheFocus", Phase::Selected3, 8, {K::Escape}, true, 8, {MK::Cancel, 3}},
                      KeyRow{"EscapeWithoutSelection", Phase::SwapDue, 8, {K::Escape}, false, 8, {}},
                      KeyRow{"EscapeWhenRecolourDue", Phase::RecolourDue, 8, {K::Escape}, false, 8, {}},
                      KeyRow{"OtherKey", Phase::Selected3, 2, {K::Other}, false, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A key can never be refused as the wrong button: whatever the phase, the
// due move or nothing.
TEST(Keys, ActivateNeverGivesWrong)
{
    for (const Phase phase : {Phase::NoGame, Phase::SwapDue, Phase::Selected3, Phase::RecolourDue})
        for (int cell = 1; cell <= 9; ++cell)
            EXPECT_NE(InterpretKey(StateIn(phase), cell, {K::Activate}).move.kind, MK::Wrong);
}

// Plays keys on a running game. Without an argument the budget is 40; the inherited constructor
// lets the hint tests ask for practice.
struct Fixture : RunningGame {
    using RunningGame::RunningGame;
    void Press(K kind, int digit = 0) { game.KeyPress({kind, digit}); }
};

// Keys take the road of clicks: the same sounds, board, counter and outcome.
TEST(KeyPlay, SpaceAloneSwapsRecoloursAndSolves)
{
    Fixture f;
    // All targets are 1, so the whole field matches until cell 2 gets 7, which one recolour turns
    // back into 1.
    f.st.FieldColors = f.st.TargetColors;
    f.st.FieldColors[2] = 7; // one recolour away, after a swap of two equal tiles
    f.st.FieldColors[1] = 1;
    const int moves = f.st.MovesLeft;
    f.Press(K::Digit, 1);
    f.Press(K::Activate);
    f.Press(K::Digit, 4);
    f.Press(K::Activate);
    // The digits only moved the focus, so the two Activates are all that is heard.
    EXPECT_EQ(f.view.sounds, (std::vector<std::string>{"Select", "Change"}));
    EXPECT_EQ(f.view.moves, moves - 1);
    EXPECT_FALSE(f.st.SwapTurn);

    f.view.trace.clear();
    f.Press(K::Digit, 2);
    f.Press(K::Activate);
    ASSERT_GE(f.view.trace.size(), 5u);
    // The first entry is skipped because it is the redraw for the focus moving to cell 2. The
    // recolour's own effects follow it, and the win comes after the board has been drawn.
    EXPECT_EQ(std::vector<std::string>(f.view.trace.begin() + 1, f.view.trace.begin() + 5),
              (std::vector<std::string>{"playwave Colors", "Redraw", "StopSound", "Victory"}));
}

TEST(KeyPlay, EscapeCancelsAsAClickOnTheSelectedTile)
{
    Fixture f;
    f.Press(K::Digit, 3);
    f.Press(K::Activate);
    ASSERT_TRUE(f.st.TileSelected);
    // Moves the focus off the selected tile, so that Escape has to find cell 3 from the selection
    // and not from the focus.
    f.Press(K::Digit, 6);
    f.Press(K::Escape);
    EXPECT_EQ(f.view.sounds, (std::vector<std::string>{"Select", "Undo"}));
    EXPECT_FALSE(f.st.TileSelected);
    EXPECT_TRUE(f.view.Shown(3));
    EXPECT_FALSE(f.view.timerRunning);
    EXPECT_EQ(f.game.Ui().FocusCell, 6);
}

// A selected tile in the hidden half of its blinking cannot be clicked, but
// the key acts on the focus, which is always there.
TEST(KeyPlay, HiddenSelectedTileStillTakesTheKey)
{
    Fixture f;
    f.Press(K::Digit, 3);
    f.Press(K::Activate);
    // Selecting starts in the hidden phase, without a timer tick. A mouse click on cell 3 would be
    // ignored now.
    ASSERT_TRUE(f.game.Ui().BlinkHidden);
    f.Press(K::Activate);
    EXPECT_EQ(f.view.sounds, (std::vector<std::string>{"Select", "Undo"}));
}

TEST(KeyPlay, FocusShowsFromTheFirstKeyAndStays)
{
    Fixture f;
    EXPECT_FALSE(f.game.Ui().FocusShown);
    f.game.MouseUp(4, chromalia::MouseButton::Left);
    EXPECT_FALSE(f.game.Ui().FocusShown);
    // Counted before the keys, to show that bringing up the focus also draws the board.
    const int redraws = f.view.redraws;
    f.Press(K::Other);
    EXPECT_FALSE(f.game.Ui().FocusShown);
    f.Press(K::Up);
    EXPECT_TRUE(f.game.Ui().FocusShown);
    // Up leads from the centre, 5, to 1. The earlier click on 4 did not move the focus there.
    EXPECT_EQ(f.game.Ui().FocusCell, 1);
    EXPECT_GT(f.view.redraws, redraws);
    // A click elsewhere and a new game leave it where it is.
    f.game.MouseUp(9, chromalia::MouseButton::Left);
    f.game.Neu();
    EXPECT_TRUE(f.game.Ui().FocusShown);
    EXPECT_EQ(f.game.Ui().FocusCell, 1);
}

} // namespace

namespace {

// Counts swaps and recolours by their sounds, leaving out "Select" and "Undo". It needs sound
// effects switched on, since a silenced game records nothing.
int CompletedMoves(const FakeView& view)
{
    int n = 0;
    for (const std::string& s : view.sounds)
        n += s == "Change" || s == "Colors";
    return n;
}

} // namespace

// H then Space, again and again, solves a round in the fewest moves there are.
TEST(Hint, HintThenSpaceSolvesInAShortestSolution)
{
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Practice is needed here, since scored modes give no hint.
        Fixture f(chromalia::kPracticeTag);
        chromalia::Random deal(static_cast<unsigned>(seed));
        for (int cell = 1; cell <= 9; ++cell) {
            f.st.TargetColors[cell] = deal.Uniform(1, 7);
            f.st.FieldColors[cell] = deal.Uniform(1, 7);
        }
        // Has to be worked out before the first key, because play changes the field. The round
        // starts with a swap due, hence the step kind.
        const int shortest = chromalia::SolutionLength(f.st.TargetColors, f.st.FieldColors, chromalia::StepKind::Swap);
        // The log stays empty until the round is won. The limit of 200 ends the loop if the hints
        // should lead in circles.
        for (int i = 0; i < 200 && f.view.log.empty(); ++i) {
            f.game.ShowHint();
            ASSERT_EQ(f.game.Ui().HintCell, f.game.Ui().FocusCell);
            ASSERT_TRUE(f.game.Ui().FocusShown);
            f.Press(K::Activate);
        }
        EXPECT_EQ(f.view.log.front(), "StopSound"); // the round was won
        // A swap takes two presses of Space but counts as one move, as a recolour does, so the
        // number can be compared with the solver's.
        EXPECT_EQ(CompletedMoves(f.view), shortest);
    }
}

// With a tile selected that no shortest solution swaps, the hint points back
// at it, and Space cancels.
TEST(Hint, PointsBackAtASelectionThatIsNoGood)
{
    Fixture f(chromalia::kPracticeTag);
    // Index 0 is only a filler, as cells run from 1 to 9.
    f.st.TargetColors = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2};
    f.st.FieldColors = f.st.TargetColors;
    f.st.FieldColors[1] = 2;
    f.st.FieldColors[2] = 1; // one swap of 1 and 2 solves it; 9 has no part in it
    f.Press(K::Digit, 9);
    f.Press(K::Activate);
    f.game.ShowHint();
    EXPECT_EQ(f.game.Ui().HintCell, 9);
    f.Press(K::Activate);
    EXPECT_FALSE(f.st.TileSelected);
    EXPECT_EQ(f.game.Ui().HintCell, 0); // a key takes the mark off
    f.game.ShowHint();
    // Either end of the swap is a right first choice, so the test does not tie the solver to one
    // of them.
    EXPECT_TRUE(f.game.Ui().HintCell == 1 || f.game.Ui().HintCell == 2);
}

TEST(Hint, NoneInScoredModesNorWithoutAGame)
{
    Fixture scored;
    const int redraws = scored.view.redraws;
    scored.game.ShowHint();
    EXPECT_EQ(scored.game.Ui().HintCell, 0);
    EXPECT_FALSE(scored.game.Ui().FocusShown);
    EXPECT_EQ(scored.view.redraws, redraws);

    FakeView view;
    chromalia::Random random{1};
    Game idle{view, random};
    // Practice is chosen but no round is started with Neu, so it is the lack of a game that holds
    // the hint back here, not the mode.
    idle.InitialValues();
    idle.ChooseDifficulty(chromalia::kPracticeTag);
    idle.ShowHint();
    EXPECT_EQ(idle.Ui().HintCell, 0);
}

TEST(Hint, MarkComesOffWhenCleared)
{
    Fixture f(chromalia::kPracticeTag);
    f.game.ShowHint();
    ASSERT_NE(f.game.Ui().HintCell, 0);
    const int redraws = f.view.redraws;
    f.game.ClearHint();
    EXPECT_EQ(f.game.Ui().HintCell, 0);
    EXPECT_EQ(f.view.redraws, redraws + 1);
    // With no mark left to take off, clearing again must not draw a second time.
    f.game.ClearHint();
    EXPECT_EQ(f.view.redraws, redraws + 1);
}
