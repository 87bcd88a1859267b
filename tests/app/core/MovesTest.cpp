/*
 * Plays the rules through mouse clicks and timer ticks and checks what they do to the state and
 * what FakeView was told to sound, show and draw. A round alternates between a swap, made by two
 * left clicks, and a recolour, made by one right click; Enter brings a fixture to the point a test
 * starts from. The Outcome tests set up boards one move before a win or a loss, so that a single
 * completed move triggers the evaluation. The last part runs each move kind against each turn
 * state and compares CheckMove, ApplyMove and Game::Execute with one table.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FakeView.h"

using chromalia::Game;
using chromalia::MouseButton;
using chromalia::Random;

namespace {

// Boards and counters are set directly through st, while moves go through the game, so its
// evaluation runs as in play.
struct Fixture : RunningGame {
    using RunningGame::RunningGame;
    void Click(int cell, MouseButton b) { game.MouseUp(cell, b); }
    // The field one recolour of cell away from the target (its colour 7, the target's 1).
    void OneRecolourFromSolved(int cell)
    {
        // Leaves the turn as it is: the caller must have a recolour due, or the right click that
        // should solve the board is refused.
        st.FieldColors = st.TargetColors;
        st.FieldColors[cell] = 7;
        st.TargetColors[cell] = 1;
    }
};

enum class Phase { SwapExpected, Selected3, RecolourExpected };

// Expects a fresh fixture with a swap due and nothing selected, and reaches the phase by real
// clicks.
void Enter(Fixture& f, Phase phase)
{
    if (phase == Phase::Selected3) {
        f.Click(3, MouseButton::Left);
        f.game.Timer1Timer(); // in its shown phase, so it can be clicked again
    }
    // Swaps two tiles of the same colour, 2, so the board looks as before, but the swap has used
    // up one move.
    if (phase == Phase::RecolourExpected) {
        f.Click(1, MouseButton::Left);
        f.Click(2, MouseButton::Left);
    }
    // Drops the sounds of getting here, so that a test hears only its own input.
    f.view.sounds.clear();
}

// Asks for the due recolour first, then for a selection. Selected3 is returned for any selected
// tile, so the table test checks the cell number separately.
Phase Current(const chromalia::GameState& st)
{
    if (!st.SwapTurn)
        return Phase::RecolourExpected;
    return st.TileSelected ? Phase::Selected3 : Phase::SwapExpected;
}

// One click and all it should lead to. The name becomes the test's name, so no two rows may share
// one.
struct Row {
    const char* name;
    Phase from;
    int cell;
    MouseButton button;
    const char* sound; // "" for none
    Phase to;
    // Moves taken off the budget: 1 for a completed swap or recolour, 0 for selecting, cancelling
    // or a refused click.
    int movesCounted;
};

class MoveTable : public ::testing::TestWithParam<Row> {};

TEST_P(MoveTable, InputGivesSoundStateAndCount)
{
    const Row& row = GetParam();
    Fixture f;
    Enter(f, row.from);
    // Read after Enter, which has itself spent a move on the way to RecolourExpected.
    const int before = f.st.MovesLeft;
    f.Click(row.cell, row.button);
    if (*row.sound) {
        EXPECT_EQ(f.view.sounds, std::vector<std::string>{row.sound});
    } else {
        EXPECT_TRUE(f.view.sounds.empty());
    }
    EXPECT_EQ(Current(f.st), row.to);
    EXPECT_EQ(before - f.st.MovesLeft, row.movesCounted);
    // -1 is the mark for no selection, and it has to be back after an undo and after a swap.
    EXPECT_EQ(f.st.SelectedTile, row.to == Phase::Selected3 ? 3 : -1);
    EXPECT_EQ(f.view.timerRunning, row.to == Phase::Selected3);
}

// A refused right click keeps the selection, so the player can still finish the swap. No row can
// end the round: with all targets 1 and all fields 2, a single move leaves the board far from
// solved.
INSTANTIATE_TEST_SUITE_P(
    States, MoveTable,
    ::testing::Values(Row{"SelectFirst", Phase::SwapExpected, 3, MouseButton::Left, "Select", Phase::Selected3, 0},
                      Row{"RightBeforeSwap", Phase::SwapExpected, 3, MouseButton::Right, "Fehler", Phase::SwapExpected, 0},
                      Row{"Undo", Phase::Selected3, 3, MouseButton::Left, "Undo", Phase::SwapExpected, 0},
                      Row{"Swap", Phase::Selected3, 5, MouseButton::Left, "Change", Phase::RecolourExpected, 1},
                      Row{"RightWhileSelected", Phase::Selected3, 5, MouseButton::Right, "Fehler", Phase::Selected3, 0},
                      Row{"LeftWhenRecolourDue", Phase::RecolourExpected, 5, MouseButton::Left, "Fehler", Phase::RecolourExpected,
                          0},
                      Row{"Recolour", Phase::RecolourExpected, 5, MouseButton::Right, "Colors", Phase::SwapExpected, 1},
                      Row{"MiddleDoesNothing", Phase::Selected3, 5, MouseButton::Middle, "", Phase::Selected3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Moves, SelectionBlinksAndSwapExchangesColoursAndPictures)
{
    Fixture f;
    // Makes cell 4 differ from its neighbours' 2; swapping equal colours would prove nothing.
    f.st.FieldColors[4] = 6;
    f.Click(4, MouseButton::Left);
    EXPECT_TRUE(f.view.timerRunning);
    // The tile hides with the click itself, and each tick then turns it over: hidden, shown,
    // hidden.
    EXPECT_FALSE(f.view.Shown(4));
    f.game.Timer1Timer();
    EXPECT_TRUE(f.view.Shown(4));
    f.game.Timer1Timer();
    EXPECT_FALSE(f.view.Shown(4));

    f.Click(7, MouseButton::Left);
    EXPECT_FALSE(f.view.timerRunning);
    // The swap was made in the hidden phase, so it has to bring the tile back. Otherwise cell 4
    // would stay blank once the timer stops.
    EXPECT_TRUE(f.view.Shown(4));
    EXPECT_EQ(f.st.FieldColors[7], 6);
    EXPECT_EQ(f.st.FieldColors[4], 2);
    // Looks at what was drawn, not only at the state: cell 7 now carries the 6 and cell 4 the 2.
    EXPECT_EQ(f.view.tiles["s7"], 6);
    EXPECT_EQ(f.view.tiles["s4"], 2);
}

// Calm mode: the selection never hides, so every click reaches it and the
// ticks change nothing; switching in either phase leaves the tile shown.
TEST(Moves, CalmModeKeepsTheSelectionShownAndMarked)
{
    Fixture f;
    f.game.SetReducedMotion(true);
    f.Click(3, MouseButton::Left);
    EXPECT_TRUE(f.view.Shown(3));
    EXPECT_EQ(chromalia::SteadyMarkCell(f.st, f.game.Ui()), 3);
    const int redraws = f.view.redraws;
    // Three ticks, an odd number, would leave a blinking tile in its other phase.
    f.game.Timer1Timer();
    f.game.Timer1Timer();
    f.game.Timer1Timer();
    EXPECT_EQ(f.view.redraws, redraws);
    EXPECT_TRUE(f.view.Shown(3));
    f.view.sounds.clear();
    f.Click(3, MouseButton::Left); // at once: there is no hidden phase to wait out
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"Undo"});
    EXPECT_EQ(chromalia::SteadyMarkCell(f.st, f.game.Ui()), 0);

    f.Click(3, MouseButton::Left);
    // Blinking resumes from the shown phase, so the steady mark goes at once but the tile hides
    // only with the next tick.
    f.game.SetReducedMotion(false);
    EXPECT_TRUE(f.view.Shown(3));
    EXPECT_EQ(chromalia::SteadyMarkCell(f.st, f.game.Ui()), 0);
    f.game.Timer1Timer();
    EXPECT_FALSE(f.view.Shown(3)); // blinking again
    // Switched on while the tile is hidden. Since ticks no longer change anything in calm mode,
    // the switch itself must show it again.
    f.game.SetReducedMotion(true);
    EXPECT_TRUE(f.view.Shown(3));
    EXPECT_EQ(chromalia::SteadyMarkCell(f.st, f.game.Ui()), 3);
}

// The hidden half of the blinking: the tile is not there to be clicked.
TEST(Moves, HiddenSelectedTileTakesNoClick)
{
    Fixture f;
    f.Click(3, MouseButton::Left);
    ASSERT_FALSE(f.view.Shown(3));
    f.view.sounds.clear();
    f.Click(3, MouseButton::Left);
    // Not even the sound for a wrong click is heard, and the selection stays.
    EXPECT_TRUE(f.view.sounds.empty());
    EXPECT_TRUE(f.st.TileSelected);

    f.game.Timer1Timer(); // shown again: now it cancels
    f.Click(3, MouseButton::Left);
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"Undo"});
    EXPECT_FALSE(f.st.TileSelected);
    EXPECT_TRUE(f.view.Shown(3));
}

// A late tick after the selection has ended must neither draw nor leave a hidden phase behind for
// the next one.
TEST(Moves, TimerWithoutSelectionTouchesNothing)
{
    Fixture f;
    const int redraws = f.view.redraws;
    f.game.Timer1Timer();
    EXPECT_EQ(f.view.redraws, redraws);
    EXPECT_FALSE(f.game.Ui().BlinkHidden);
}

// Sound first, then the board and the counter, the evaluation last.
TEST(Moves, EffectsComeInTheirOrder)
{
    Fixture f;
    f.Click(1, MouseButton::Left);
    f.view.trace.clear();
    f.Click(2, MouseButton::Left);
    EXPECT_EQ(f.view.trace, (std::vector<std::string>{"playwave Change", "Redraw"}));
    // The view holds the counter as last drawn, so equality means that the move was counted before
    // the redraw.
    EXPECT_EQ(f.view.moves, f.st.MovesLeft);

    // The swap just made has left a recolour due, which the winning right click needs.
    f.OneRecolourFromSolved(6);
    f.view.trace.clear();
    f.Click(6, MouseButton::Right);
    ASSERT_GE(f.view.trace.size(), 4u);
    // Only the first four entries are compared, because a win goes on to load a picture and deal.
    EXPECT_EQ(std::vector<std::string>(f.view.trace.begin(), f.view.trace.begin() + 4),
              (std::vector<std::string>{"playwave Colors", "Redraw", "StopSound", "Victory"}));
}

TEST(Moves, RecolourCyclesVioletToAqua)
{
    Fixture f;
    Enter(f, Phase::RecolourExpected);
    // Set after Enter, whose clicks need no special colours. 7 is the last colour, so the recolour
    // goes round to 1.
    f.st.FieldColors[9] = 7;
    f.Click(9, MouseButton::Right);
    EXPECT_EQ(f.st.FieldColors[9], 1);
    EXPECT_EQ(f.view.tiles["s9"], 1);
}

// The values are set but Neu is not called. Both buttons stay silent, where a running game would
// select for the left and sound "Fehler" for the right.
TEST(Moves, IgnoredWhileNoGameRuns)
{
    FakeView view;
    Random random(3);
    Game game(view, random);
    game.InitialValues();
    game.MouseUp(1, MouseButton::Left);
    game.MouseUp(1, MouseButton::Right);
    EXPECT_TRUE(view.sounds.empty());
    EXPECT_FALSE(game.State().TileSelected);
}

TEST(Moves, PracticeNeverCountsNorFails)
{
    Fixture f(chromalia::kPracticeTag);
    ASSERT_EQ(f.st.MovesLeft, 0);
    // Each pass completes a swap and a recolour, 60 moves in all, which is more than the largest
    // scored budget of 40.
    for (int i = 0; i < 30; ++i) {
        f.Click(1, MouseButton::Left);
        f.Click(2, MouseButton::Left);
        f.Click(5, MouseButton::Right);
        f.st.FieldColors[5] = 2; // keep it unsolved
    }
    EXPECT_EQ(f.st.MovesLeft, 0);
    EXPECT_EQ(f.view.moves, 0);
    // A failed round would have cost a life and opened a box.
    EXPECT_EQ(f.st.Lives, 5);
    EXPECT_TRUE(f.view.infos.empty());
}

// The switch is the game's: it silences every sound, never the stop before
// the victory screen, and the menu's mark follows it.
TEST(Moves, SoundSwitchSilencesEverySound)
{
    Fixture f;
    f.game.ToggleSoundEffects();
    EXPECT_FALSE(f.st.SoundEffects);
    EXPECT_FALSE(f.view.soundMarked);
    // These three clicks would otherwise sound "Fehler", "Select" and "Change", so a refusal, a
    // selection and a swap are all covered.
    f.Click(1, MouseButton::Right);
    f.Click(1, MouseButton::Left);
    f.Click(2, MouseButton::Left);
    EXPECT_FALSE(f.st.SwapTurn);
    f.OneRecolourFromSolved(5);
    f.Click(5, MouseButton::Right);
    EXPECT_TRUE(f.view.sounds.empty());
    // StopSound is no sound effect and still comes first when the round is won with the switch
    // off.
    EXPECT_EQ(f.view.log.front(), "StopSound");

    f.game.ToggleSoundEffects();
    EXPECT_TRUE(f.view.soundMarked);
    // The win has dealt a new round with a swap due, so a right click is refused and should be
    // heard again.
    f.Click(5, MouseButton::Right);
    EXPECT_EQ(f.view.sounds, std::vector<std::string>{"Fehler"});
}

// Interpreting and applying, without a game or a view.
TEST(ApplyMove, ChangesTheBoardAndCountsOnlyCompletedMoves)
{
    using Kind = chromalia::Move::Kind;
    // A plain state, filled with just what the rules read here. Nothing is evaluated or drawn, so
    // each call's effect can be read from the fields alone.
    chromalia::GameState st;
    st.GameRunning = true;
    st.SwapTurn = true;
    st.SelectedTile = -1;
    st.MovesPerRound = 40;
    st.MovesLeft = 10;
    // Index 0 is a filler. Each cell from 1 to 7 has its own number as colour, which makes the
    // swap of 2 and 7 easy to follow.
    st.FieldColors = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2};

    const chromalia::Move select = chromalia::InterpretMove(st, 2, MouseButton::Left);
    EXPECT_EQ(select, (chromalia::Move{Kind::Select, 2}));
    chromalia::ApplyMove(st, select);
    EXPECT_TRUE(st.TileSelected);
    EXPECT_EQ(st.SelectedTile, 2);
    EXPECT_EQ(st.MovesLeft, 10);

    const chromalia::Move swap = chromalia::InterpretMove(st, 7, MouseButton::Left);
    // The clicked cell comes first and the selected one second.
    EXPECT_EQ(swap, (chromalia::Move{Kind::Swap, 7, 2}));
    chromalia::ApplyMove(st, swap);
    EXPECT_EQ(st.FieldColors[2], 7);
    EXPECT_EQ(st.FieldColors[7], 2);
    EXPECT_FALSE(st.TileSelected);
    EXPECT_EQ(st.SelectedTile, -1);
    EXPECT_FALSE(st.SwapTurn);
    EXPECT_EQ(st.MovesLeft, 9);

    // After the swap a recolour is due, so the left button gives Wrong, with the clicked cell kept
    // in the move.
    EXPECT_EQ(chromalia::InterpretMove(st, 2, MouseButton::Left), (chromalia::Move{Kind::Wrong, 2}));
    const chromalia::Move recolour = chromalia::InterpretMove(st, 2, MouseButton::Right);
    EXPECT_EQ(recolour, (chromalia::Move{Kind::Recolour, 2}));
    chromalia::ApplyMove(st, recolour);
    EXPECT_EQ(st.FieldColors[2], 1); // violet wraps to aqua
    EXPECT_TRUE(st.SwapTurn);
    EXPECT_EQ(st.MovesLeft, 8);

    const auto colours = st.FieldColors;
    // No move, a refused click, a cell above 9 and a partner below 1 must all leave board and
    // counter alone.
    for (const chromalia::Move& nothing : {chromalia::Move{}, chromalia::Move{Kind::Wrong, 3},
                                           chromalia::Move{Kind::Recolour, 10}, chromalia::Move{Kind::Swap, 1, -1}})
        chromalia::ApplyMove(st, nothing);
    EXPECT_EQ(st.FieldColors, colours);
    EXPECT_EQ(st.MovesLeft, 8);

    st.MovesPerRound = chromalia::kPracticeTag;
    st.SwapTurn = false;
    // Practice still carries the recolour out but does not count it: MovesLeft stays at 8,
    // although it is above zero.
    EXPECT_EQ(chromalia::ApplyMove(st, recolour), chromalia::MoveCheck::Allowed);
    EXPECT_EQ(st.MovesLeft, 8);
}

// The move that is due, as a key on the focused tile will ask for it: never
// refused, and the selected tile cancels even in the hidden blink phase.
TEST(Interpret, TheDueButtonIsNeverRefused)
{
    Fixture f;
    for (Phase phase : {Phase::SwapExpected, Phase::Selected3, Phase::RecolourExpected}) {
        // A new game for each phase, since Enter starts from a swap due. With 3 selected, cell 3
        // gives a cancel and the others a swap.
        Fixture g;
        Enter(g, phase);
        for (int cell = 1; cell <= 9; ++cell)
            EXPECT_NE(chromalia::InterpretMove(g.st, cell, chromalia::DueButton(g.st)).kind, chromalia::Move::Kind::Wrong)
                << cell;
    }
    f.Click(3, MouseButton::Left);
    ASSERT_TRUE(f.game.Ui().BlinkHidden);
    // Interpret looks at the blinking and drops the click on a hidden tile. InterpretMove sees
    // only the state, so the move it gives for the same cell still cancels.
    EXPECT_EQ(chromalia::Interpret(f.st, f.game.Ui(), 3, MouseButton::Left).kind, chromalia::Move::Kind::None);
    f.game.Execute(chromalia::InterpretMove(f.st, 3, chromalia::DueButton(f.st)));
    EXPECT_FALSE(f.st.TileSelected);
    EXPECT_EQ(f.view.sounds.back(), "Undo");
}

// A won round's budget and remaining moves, with the points they should bring from a start of
// zero.
struct ScoreCase {
    int budget;
    int movesLeft; // after the solving move
    int expected;
};

class SolvedScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(SolvedScore, BasePlusMovesLeft)
{
    const ScoreCase c = GetParam();
    Fixture f(c.budget);
    Enter(f, Phase::RecolourExpected);
    f.OneRecolourFromSolved(5);
    // One more than the case asks for, because the solving recolour is itself taken off before the
    // score is worked out.
    f.st.MovesLeft = c.movesLeft + 1;
    f.Click(5, MouseButton::Right);
    EXPECT_EQ(f.st.Points, c.expected);
    EXPECT_EQ(f.view.points, c.expected);
    EXPECT_EQ(f.st.Lives, 5);
}

// On budget 40 the two rows fix both parts of the score: 1350 with nothing left, and 28 moves left
// add 28 * 25 = 700, giving 2050.
INSTANTIATE_TEST_SUITE_P(Examples, SolvedScore,
                         ::testing::Values(ScoreCase{40, 28, 2050}, ScoreCase{30, 20, 3150}, ScoreCase{20, 0, 3600},
                                           ScoreCase{40, 0, 1350}));

TEST(Outcome, WinStopsSoundShowsVictoryAdvancesPictureAndDeals)
{
    Fixture f;
    // 30 is the last picture before the count returns to 1.
    f.st.PictureNumber = 30;
    Enter(f, Phase::RecolourExpected);
    f.OneRecolourFromSolved(2);
    f.view.log.clear();
    f.Click(2, MouseButton::Right);
    EXPECT_EQ(f.view.log, (std::vector<std::string>{"StopSound", "Victory", "ShowTitts"}));
    EXPECT_EQ(f.st.PictureNumber, 1);
    EXPECT_EQ(f.view.shownPicture, 1);
    // The points are on the counter before a picture library can fail.
    EXPECT_EQ(f.view.pointsAtTitts, f.st.Points);
    EXPECT_TRUE(f.st.SwapTurn);
    // The winning round's leftover moves are not carried over.
    EXPECT_EQ(f.st.MovesLeft, 40); // the next round's budget
}

TEST(Outcome, PracticeWinKeepsPointsButAdvancesPicture)
{
    Fixture f(chromalia::kPracticeTag);
    f.st.PictureNumber = 44; // from an edited settings file: counts on
    Enter(f, Phase::RecolourExpected);
    f.OneRecolourFromSolved(2);
    f.Click(2, MouseButton::Right);
    EXPECT_EQ(f.view.log.back(), "ShowTitts");
    // The picture still advances in practice, so a win is visible although it scores nothing.
    EXPECT_EQ(f.st.Points, 0);
    EXPECT_EQ(f.st.PictureNumber, 45);
}

// Any number from an edited settings file counts on; past the largest one it
// goes on at the smallest, as 32-bit integers do. Only 31 becomes 1.
TEST(Outcome, PictureNumberCountsOnAndWrapsAtTheLargestNumber)
{
    // The compiler rejects an overflowing step outright.
    static_assert(chromalia::NextPictureNumber(INT_MAX) == INT_MIN);
    // The step after 30 would be 31 and becomes 1, whereas a start at 31 simply goes on to 32.
    // Zero and negative numbers count up like the others.
    const std::pair<int, int> steps[] = {
        {1, 2}, {29, 30}, {30, 1}, {31, 32}, {0, 1}, {-3, -2}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN + 1}};
    for (const auto& [n, next] : steps)
        EXPECT_EQ(chromalia::NextPictureNumber(n), next) << n;

    // The same overflow once more through a won round, to show that the game uses this step and
    // still loads a picture.
    Fixture f;
    f.st.PictureNumber = INT_MAX;
    Enter(f, Phase::RecolourExpected);
    f.OneRecolourFromSolved(2);
    f.Click(2, MouseButton::Right);
    EXPECT_EQ(f.view.log.back(), "ShowTitts");
    EXPECT_EQ(f.st.PictureNumber, INT_MIN);
}

TEST(Outcome, SchwerFailedWithSixMatchingScores1500)
{
    Fixture f(20);
    Enter(f, Phase::RecolourExpected);
    // Cells 1 to 6 match their target of 1 and the rest do not. Set after Enter, whose swap could
    // otherwise disturb the layout.
    for (int cell = 1; cell <= 9; ++cell)
        f.st.FieldColors[cell] = cell <= 6 ? 1 : 3;
    f.st.FieldColors[9] = 2;
    f.st.MovesLeft = 1;
    f.Click(9, MouseButton::Right); // 2 -> 3: still six matching, budget gone
    // Six matching cells at 250 each on budget 20 make 1500.
    EXPECT_EQ(f.st.Points, 1500);
    EXPECT_EQ(f.st.Lives, 4);
    EXPECT_EQ(f.view.sounds.back(), "Vergeigt");
    EXPECT_EQ(f.view.infos, std::vector<std::string>{"Leider haben Sie diese Spielrunde verloren."});
    EXPECT_EQ(f.view.livesAtInfo, std::vector<int>{4}); // the box speaks of the life just lost
    EXPECT_EQ(f.view.points, 1500);
    // A lost round with lives to spare is followed by a new one with the full budget.
    EXPECT_EQ(f.st.MovesLeft, 20);
}

// Five lost rounds with known matching counts; the points reach the highscore
// offer and the game ends only after it.
TEST(Outcome, FiveLostRoundsEndTheGameWithAHighscoreOffer)
{
    Fixture f(40);
    // How many cells match at the end of each round. None is above 7, so cells 8 and 9 are free
    // for the losing swap.
    const int matching[5] = {3, 0, 7, 5, 2};
    for (int round = 0; round < 5; ++round) {
        f.st.MovesLeft = 1;
        // Set anew in each pass, because a lost round deals another board.
        for (int cell = 1; cell <= 9; ++cell) {
            f.st.TargetColors[cell] = 1;
            f.st.FieldColors[cell] = cell <= matching[round] ? 1 : 4;
        }
        // Swapping two mismatched tiles keeps the count of matches.
        f.Click(8, MouseButton::Left);
        // Completes the swap and spends the only move left. Both tiles are colour 4, so the board
        // keeps the planned number of matches.
        f.Click(9, MouseButton::Left);
        EXPECT_EQ(f.st.Lives, 4 - round);
    }
    // 17 matching cells at 100 each on budget 40 make 1700, added up over the five rounds.
    const int expected = (3 + 0 + 7 + 5 + 2) * 100;
    EXPECT_EQ(f.st.Points, expected);
    EXPECT_EQ(f.view.highscoreOffers, 1);
    EXPECT_EQ(f.view.highscorePoints, expected);
    EXPECT_EQ(f.view.infos.back(), "Leider haben Sie all Ihre Leben aufgebraucht und das Spiel somit verloren.");
    EXPECT_FALSE(f.st.GameRunning);
    // The last click must not even sound "Fehler", so the number of sounds is held against this
    // one.
    const auto sounds = f.view.sounds.size();
    f.Click(1, MouseButton::Left);
    EXPECT_EQ(f.view.sounds.size(), sounds); // the field is dead until New
}

TEST(Outcome, FailedHighscoreEntryStillEndsTheGame)
{
    Fixture f(20);
    // With a single life left, one failed round leads straight to the highscore offer, which
    // throws here.
    f.st.Lives = 1;
    f.view.highscoreThrows = true;
    Enter(f, Phase::RecolourExpected);
    f.st.MovesLeft = 1;
    // The error is passed on to whoever handled the click, yet the game must not be left running
    // with no lives.
    EXPECT_THROW(f.Click(4, MouseButton::Right), std::runtime_error);
    EXPECT_FALSE(f.st.GameRunning);
}

TEST(Outcome, UnknownBudgetScoresNothing)
{
    // 25 is none of the budgets on offer, so there is neither a base nor a rate to score with.
    const auto s = chromalia::ScoringFor(25);
    EXPECT_EQ(s.SolvedBase + s.PerMoveLeft + s.PerMatchingCell, 0);
}

// A whole game won with scripted moves on a dealt board: nine tiles in seven
// colours always hold a same-coloured pair, whose swap changes nothing, so
// every recolour brings the field one step closer.
TEST(WholeGame, ScriptedWin)
{
    Fixture f;
    // Deals a proper board in place of the fixture's uniform one, which would make the script
    // trivial.
    f.game.SetPuzzle();
    f.view.log.clear();
    // A tile is at most 6 recolours from its target, so nine tiles need at most 9 * 6 = 54, and 60
    // rounds are enough. The log fills when the round is won.
    for (int round = 0; round < 60 && f.view.log.empty(); ++round) {
        f.st.MovesLeft = 40; // the script is not about the budget
        int a = 0, b = 0;
        // Finds the first pair of equal colours. The break leaves the inner loop, and the test of
        // a then ends the outer one.
        for (int i = 1; i <= 9 && !a; ++i)
            for (int j = i + 1; j <= 9; ++j)
                if (f.st.FieldColors[i] == f.st.FieldColors[j]) {
                    a = i;
                    b = j;
                    break;
                }
        ASSERT_NE(a, 0);
        f.Click(a, MouseButton::Left);
        f.Click(b, MouseButton::Left);
        // Once the round is over a new board has been dealt, and the recolour below would belong
        // to that one.
        if (!f.view.log.empty())
            break;
        // Looks for the first cell that is still wrong. It has no upper bound and relies on the
        // board being unsolved, which the check above ensures.
        int c = 1;
        while (f.st.FieldColors[c] == f.st.TargetColors[c])
            ++c;
        f.Click(c, MouseButton::Right);
    }
    EXPECT_EQ(f.view.log, (std::vector<std::string>{"StopSound", "Victory", "ShowTitts"}));
    // 1350 is the score on budget 40 with no moves left, so it is the least a win can bring.
    EXPECT_GE(f.st.Points, 1350);
    EXPECT_EQ(f.st.PictureNumber, 2);
}

} // namespace

// ---- The rules check every move ---------------------------------------------

namespace checked {

using Check = chromalia::MoveCheck;
using Kind = chromalia::Move::Kind;
using chromalia::Move;

// Turn states a move can meet; the scored ones on "Leicht", cell 3 the
// selected tile.
enum Column { Idle, SwapDue, Selected3, RecolourDue, PracticeAtDeal, PracticeMidway, kColumns };
// Indexed by Column, so the order has to follow the enum.
const char* const kColumnNames[kColumns] = {"Idle", "SwapDue", "Selected3", "RecolourDue", "PracticeAtDeal", "PracticeMidway"};

// Brings a game into the turn state of one column. The members are built in this order because
// game refers to view and random, and st to game.
struct Board {
    FakeView view;
    Random random{1};
    Game game{view, random};
    chromalia::GameState& st = StateOf(game);

    explicit Board(Column column)
    {
        game.StartWith(1);
        // Leaves before Neu, so no game is running and no board has been set.
        if (column == Idle)
            return;
        const bool practice = column == PracticeAtDeal || column == PracticeMidway;
        game.ChooseDifficulty(practice ? chromalia::kPracticeTag : 40);
        game.Neu();
        for (int cell = 1; cell <= 9; ++cell) {
            st.TargetColors[cell] = 1;
            st.FieldColors[cell] = cell == 4 ? 3 : 2; // far from solved, one pair that differs
        }
        // Starts the history at the board set by hand, so that an undo cannot lead back to the
        // colours that were dealt.
        st.History.Start({st.FieldColors, true});
        if (column == Selected3)
            game.MouseUp(3, MouseButton::Left);
        if (column == RecolourDue || column == PracticeMidway) {
            // Cell 4 holds 3 and cell 1 holds 2, so this swap changes the board and leaves a
            // recolour due.
            game.Execute({Kind::Select, 1});
            game.Execute({Kind::Swap, 4, 1});
        }
        if (column == PracticeMidway) { // a recolour due, one move to undo and one to redo
            // The undo takes back only the recolour. The swap is still there to undo, the recolour
            // is there to redo, and a recolour is due again.
            game.Execute({Kind::Recolour, 5});
            game.Undo();
        }
    }
};

// A move and the answer expected for it in each turn state, in the order of Column.
struct Row {
    const char* name;
    Move move;
    Check expected[kColumns];
};

constexpr Check A = Check::Allowed;
constexpr Check NoGame = Check::NoGame;
constexpr Check Out = Check::CellOutOfRange;

// The rows also fix which reason wins when several apply. No game comes first, then the move's own
// cell, then the due recolour, and only then the partner: a swap with cell 0 is RecolourDue when a
// recolour is due, but a swap of cell 10 is out of range even then. SameCell goes before
// NotSelected.
const Row kRows[] = {
    {"Select", {Kind::Select, 5}, {NoGame, A, Check::AlreadySelected, Check::RecolourDue, A, Check::RecolourDue}},
    {"SelectCell0", {Kind::Select, 0}, {NoGame, Out, Out, Out, Out, Out}},
    {"CancelSelected",
     {Kind::Cancel, 3},
     {NoGame, Check::NotSelected, A, Check::RecolourDue, Check::NotSelected, Check::RecolourDue}},
    {"CancelAnother",
     {Kind::Cancel, 5},
     {NoGame, Check::NotSelected, Check::NotSelected, Check::RecolourDue, Check::NotSelected, Check::RecolourDue}},
    {"SwapWithSelected",
     {Kind::Swap, 4, 3},
     {NoGame, Check::NotSelected, A, Check::RecolourDue, Check::NotSelected, Check::RecolourDue}},
    {"SwapWithUnselected",
     {Kind::Swap, 4, 5},
     {NoGame, Check::NotSelected, Check::NotSelected, Check::RecolourDue, Check::NotSelected, Check::RecolourDue}},
    {"SwapWithItself",
     {Kind::Swap, 3, 3},
     {NoGame, Check::SameCell, Check::SameCell, Check::RecolourDue, Check::SameCell, Check::RecolourDue}},
    {"SwapCell10", {Kind::Swap, 10, 3}, {NoGame, Out, Out, Out, Out, Out}},
    {"SwapWithCell0", {Kind::Swap, 4, 0}, {NoGame, Out, Out, Check::RecolourDue, Out, Check::RecolourDue}},
    {"Recolour", {Kind::Recolour, 5}, {NoGame, Check::SwapDue, Check::SwapDue, A, Check::SwapDue, A}},
    {"RecolourCell10", {Kind::Recolour, 10}, {NoGame, Out, Out, Out, Out, Out}},
    {"Undo", {Kind::Undo}, {NoGame, Check::NotPractice, Check::NotPractice, Check::NotPractice, Check::NothingToUndo, A}},
    {"Redo", {Kind::Redo}, {NoGame, Check::NotPractice, Check::NotPractice, Check::NotPractice, Check::NothingToRedo, A}},
    {"Wrong", {Kind::Wrong, 5}, {NoGame, A, A, A, A, A}},
    {"WrongCell10", {Kind::Wrong, 10}, {NoGame, Out, Out, Out, Out, Out}},
    {"None", {}, {A, A, A, A, A, A}},
};

// Found by GoogleTest through the argument's type, so a failing row is reported by name and not as
// raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class CheckedMoves : public ::testing::TestWithParam<Row> {};

// A refused move changes nothing, sounds nothing and draws nothing; an
// allowed one is carried out. The free check and the game agree.
TEST_P(CheckedMoves, EveryMoveKindInEveryTurnState)
{
    const Row& row = GetParam();
    for (int column = 0; column < kColumns; ++column) {
        SCOPED_TRACE(kColumnNames[column]);
        // A new board for each column, since an allowed move changes it.
        Board b(static_cast<Column>(column));
        b.view.sounds.clear();
        const chromalia::GameState before = b.st;
        const int redraws = b.view.redraws;
        const Check expected = row.expected[column];
        EXPECT_EQ(chromalia::CheckMove(b.st, row.move), expected);
        // The free function works on a copy, which can then be compared with the state the game
        // itself arrives at.
        chromalia::GameState applied = before;
        EXPECT_EQ(chromalia::ApplyMove(applied, row.move), expected);
        EXPECT_EQ(b.game.Execute(row.move), expected);
        // None and Wrong are allowed but have nothing to carry out, so the state must stay equal
        // for them too.
        const bool changes = row.move.kind != Kind::None && row.move.kind != Kind::Wrong;
        if (expected != A || !changes) {
            EXPECT_EQ(b.st, before);
            EXPECT_EQ(applied, before);
        } else {
            EXPECT_NE(b.st, before);
            EXPECT_EQ(b.st, applied);
        }
        // Wrong is heard without being drawn, None is neither, and every other allowed move makes
        // exactly one sound and at least one redraw.
        const bool heard = expected == A && row.move.kind != Kind::None;
        EXPECT_EQ(b.view.sounds.size(), heard ? 1u : 0u);
        EXPECT_EQ(b.view.redraws > redraws, heard && row.move.kind != Kind::Wrong);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckedMoves, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A board whose colours the legend does not hold (from a file, or before the
// first deal) takes no move that changes a colour.
TEST(CheckedMoves, ColoursOutOfRangeAreNotMoved)
{
    Board recolour(RecolourDue);
    // 0 and, further down, 8 lie just outside the colours 1 to 7, one on each side.
    recolour.st.FieldColors[5] = 0;
    EXPECT_EQ(recolour.game.Execute({Kind::Recolour, 5}), Check::ColourOutOfRange);
    EXPECT_EQ(recolour.st.FieldColors[5], 0);

    Board swap(Selected3);
    swap.st.FieldColors[6] = 8;
    EXPECT_EQ(swap.game.Execute({Kind::Swap, 6, 3}), Check::ColourOutOfRange);
    EXPECT_EQ(swap.st.FieldColors[6], 8);
    // The refused swap keeps the selection, so the player can still choose another partner.
    EXPECT_EQ(swap.st.SelectedCell(), 3);
}

} // namespace checked
