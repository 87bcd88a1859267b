// Fair play: dealing only rounds that can be won, and undo and redo in
// practice.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "FakeView.h"
#include "app/core/Deal.h"
#include "app/core/Hint.h"
#include "app/core/Solver.h"

using chromalia::CellColours;
using chromalia::Game;
using chromalia::GameState;
using chromalia::MouseButton;
using chromalia::Random;
using chromalia::StepKind;

namespace {

constexpr std::uint64_t kSeed = 2024;

bool CanUndo(const GameState& st) { return chromalia::InterpretUndo(st).kind == chromalia::Move::Kind::Undo; }
bool CanRedo(const GameState& st) { return chromalia::InterpretRedo(st).kind == chromalia::Move::Kind::Redo; }

struct Fixture {
    FakeView view;
    Random random{kSeed};
    Game game{view, random};
    const GameState& st = game.State();

    explicit Fixture(int tag, bool onlySolvable = false)
    {
        game.InitialValues();
        game.SetOnlySolvable(onlySolvable);
        game.ChooseDifficulty(tag);
        game.Neu();
    }
    int Shortest() const { return chromalia::SolutionLength(st.TargetColors, st.FieldColors, StepKind::Swap); }
};

// FNV-1a over every colour of every board, in dealing order.
struct BoardHash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const GameState& st)
    {
        for (int cell = 1; cell <= 9; ++cell)
            for (const int code : {st.TargetColors[cell], st.FieldColors[cell]})
                value = (value ^ static_cast<std::uint64_t>(code)) * 1099511628211ull;
    }
};

// ---- Dealing --------------------------------------------------------------

struct PinnedDeal {
    int index; // 1 = the deal of New
    CellColours target, field;
};
// Taken from the game as it dealt before the option existed.
const std::array<PinnedDeal, 4> kPinned{{
    {1, {0, 1, 1, 6, 3, 4, 6, 7, 6, 1}, {0, 6, 2, 2, 2, 1, 7, 3, 2, 5}},
    {2, {0, 6, 5, 2, 4, 4, 4, 7, 1, 6}, {0, 3, 3, 3, 1, 2, 5, 4, 1, 6}},
    {3, {0, 1, 2, 7, 1, 3, 6, 7, 3, 1}, {0, 6, 7, 5, 2, 3, 3, 3, 4, 6}},
    {1000, {0, 2, 1, 1, 4, 1, 2, 6, 6, 7}, {0, 6, 6, 5, 3, 3, 4, 5, 1, 7}},
}};
constexpr std::uint64_t kPinnedHash = 15809924218867790938ull; // of the first 1000 deals
constexpr std::uint32_t kPinnedNext = 2995588263u;             // the generator's next number after 1001

struct DealCase {
    const char* name;
    int tag;
    bool onlySolvable;
    int rounds;
};

std::string CaseName(const ::testing::TestParamInfo<DealCase>& info) { return info.param.name; }

class DealingAsBefore : public ::testing::TestWithParam<DealCase> {};

// With the option off every difficulty deals the same boards as ever; practice
// takes every deal even with the option on.
TEST_P(DealingAsBefore, SameBoardsAndSameNumbersForAFixedSeed)
{
    const DealCase& c = GetParam();
    Fixture f(c.tag, c.onlySolvable);
    BoardHash hash;
    std::size_t pinned = 0;
    for (int deal = 1; deal <= c.rounds; ++deal) {
        if (pinned < kPinned.size() && kPinned[pinned].index == deal) {
            EXPECT_EQ(f.st.TargetColors, kPinned[pinned].target) << "deal " << deal;
            EXPECT_EQ(f.st.FieldColors, kPinned[pinned].field) << "deal " << deal;
            ++pinned;
        }
        hash.Add(f.st);
        f.game.SetPuzzle();
    }
    EXPECT_EQ(hash.value, kPinnedHash);
    EXPECT_EQ(f.random.Next(), kPinnedNext);
}

INSTANTIATE_TEST_SUITE_P(Cases, DealingAsBefore,
                         ::testing::Values(DealCase{"Leicht", 40, false, 1000}, DealCase{"Schwer", 20, false, 1000},
                                           DealCase{"Uebung", chromalia::kPracticeTag, false, 1000},
                                           DealCase{"UebungWithOption", chromalia::kPracticeTag, true, 1000}),
                         CaseName);

class OnlySolvable : public ::testing::TestWithParam<DealCase> {};

// Every dealt round fits its budget, and it is the next board of the plain
// sequence that does: the option skips boards, it draws no numbers of its own.
TEST_P(OnlySolvable, EveryRoundFitsItsBudgetAndComesFromTheSameSequence)
{
    const DealCase& c = GetParam();
    Fixture f(c.tag, c.onlySolvable);
    Random plain(kSeed);
    int skipped = 0;
    for (int round = 1; round <= c.rounds; ++round) {
        chromalia::Deal next = chromalia::DealBoards(plain);
        while (chromalia::SolutionLength(next.target, next.field, StepKind::Swap) > c.tag) {
            next = chromalia::DealBoards(plain);
            ++skipped;
        }
        ASSERT_LE(f.Shortest(), c.tag) << "round " << round;
        ASSERT_EQ(f.st.TargetColors, next.target) << "round " << round;
        ASSERT_EQ(f.st.FieldColors, next.field) << "round " << round;
        ASSERT_EQ(f.st.MovesLeft, c.tag);
        ASSERT_TRUE(f.st.SwapTurn);
        f.game.SetPuzzle();
    }
    // Far from every deal fits, least of all on "Schwer".
    EXPECT_GT(skipped, c.rounds / 50);
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlySolvable,
                         ::testing::Values(DealCase{"Schwer", 20, true, 10000}, DealCase{"Mittel", 30, true, 2000},
                                           DealCase{"Leicht", 40, true, 2000}),
                         CaseName);

TEST(OnlySolvable, TakesEffectFromTheNextDealOn)
{
    Fixture f(20);
    // The first deal of this seed is beyond "Schwer"'s budget.
    ASSERT_GT(f.Shortest(), 20);
    f.game.SetOnlySolvable(true);
    EXPECT_EQ(f.st.FieldColors, kPinned[0].field); // the round on the board stays
    f.game.SetPuzzle();
    EXPECT_LE(f.Shortest(), 20);
    EXPECT_TRUE(f.st.OnlySolvable);
}

// ---- Undo and redo ----------------------------------------------------------

using Field = CellColours;

struct Practice : Fixture {
    Practice() : Fixture(chromalia::kPracticeTag) { view.sounds.clear(); }
    void Swap(int a, int b)
    {
        game.MouseUp(a, MouseButton::Left);
        game.Timer1Timer(); // shown again, so it takes the second click
        game.MouseUp(b, MouseButton::Left);
    }
    void Recolour(int cell) { game.MouseUp(cell, MouseButton::Right); }
    void ExpectAt(const Field& field, bool swapTurn, bool canUndo, bool canRedo)
    {
        EXPECT_EQ(st.FieldColors, field);
        EXPECT_EQ(st.SwapTurn, swapTurn);
        EXPECT_FALSE(st.TileSelected);
        EXPECT_EQ(st.SelectedTile, -1);
        EXPECT_EQ(CanUndo(st), canUndo);
        EXPECT_EQ(CanRedo(st), canRedo);
        EXPECT_TRUE(view.Shown(1) && view.Shown(2) && view.Shown(4));
        EXPECT_EQ(view.tiles["s1"], field[1]); // drawn, not only changed
    }
};

// The dealt field of kPinned[0] and the positions after a few moves.
const Field kDealt{0, 6, 2, 2, 2, 1, 7, 3, 2, 5};
const Field kSwapped12{0, 2, 6, 2, 2, 1, 7, 3, 2, 5};
const Field kRecoloured1{0, 3, 6, 2, 2, 1, 7, 3, 2, 5};
const Field kSwapped14Recoloured4{0, 2, 2, 2, 7, 1, 7, 3, 2, 5};

TEST(UndoRedo, StepsBackToTheDealAndOnAgainAndANewMoveClearsRedo)
{
    Practice p;
    p.ExpectAt(kDealt, true, false, false);
    p.Swap(1, 2);
    p.Recolour(1);
    p.ExpectAt(kRecoloured1, true, true, false);

    p.view.sounds.clear();
    p.view.trace.clear();
    p.game.Undo();
    p.ExpectAt(kSwapped12, false, true, true); // a recolour is due again
    p.game.Undo();
    p.ExpectAt(kDealt, true, false, true); // back at the deal
    p.game.Redo();
    p.ExpectAt(kSwapped12, false, true, true);
    EXPECT_EQ(p.view.sounds, (std::vector<std::string>{"Undo", "Undo", "Change"}));
    EXPECT_EQ(p.view.moves, 0); // practice counts nothing
    EXPECT_EQ(p.st.MovesLeft, 0);

    p.game.Redo();
    p.ExpectAt(kRecoloured1, true, true, false);
    p.game.Undo();
    p.ExpectAt(kSwapped12, false, true, true);
    p.Recolour(4); // a new move: what could be redone is gone
    p.ExpectAt(Field{0, 2, 6, 2, 3, 1, 7, 3, 2, 5}, true, true, false);
    p.game.Undo();
    p.ExpectAt(kSwapped12, false, true, true);
}

TEST(UndoRedo, AtTheDealOrTheEndNothingHappens)
{
    Practice p;
    const int redraws = p.view.redraws;
    p.game.Undo();
    p.game.Redo();
    p.ExpectAt(kDealt, true, false, false);
    EXPECT_TRUE(p.view.sounds.empty());
    EXPECT_EQ(p.view.redraws, redraws);

    p.Swap(1, 2);
    p.game.Redo();
    p.ExpectAt(kSwapped12, false, true, false);
}

TEST(UndoRedo, ASelectedTileIsCancelledFirst)
{
    Practice p;
    p.Swap(1, 2);
    p.Recolour(1);
    p.game.MouseUp(5, MouseButton::Left);
    ASSERT_TRUE(p.st.TileSelected);
    p.game.Undo();
    p.ExpectAt(kSwapped12, false, true, true);

    // At the deal, with a swap to redo: the selection ends and the swap is made again.
    p.game.Undo();
    p.game.MouseUp(5, MouseButton::Left);
    ASSERT_TRUE(p.st.TileSelected);
    p.game.Redo();
    p.ExpectAt(kSwapped12, false, true, true);
    EXPECT_FALSE(p.view.timerRunning);

    // A selection alone is no move: at the deal there is still nothing to undo.
    p.game.Undo();
    p.game.MouseUp(5, MouseButton::Left);
    p.game.Undo();
    EXPECT_TRUE(p.st.TileSelected);
    EXPECT_EQ(p.st.FieldColors, kDealt);
}

TEST(UndoRedo, ScoredRoundsAndIdleGamesKeepTheirMoves)
{
    for (const int tag : {40, 30, 20}) {
        SCOPED_TRACE(tag);
        Fixture f(tag);
        f.game.MouseUp(1, MouseButton::Left);
        f.game.Timer1Timer();
        f.game.MouseUp(4, MouseButton::Left);
        f.game.MouseUp(4, MouseButton::Right);
        const GameState before = f.st;
        const std::size_t sounds = f.view.sounds.size();
        EXPECT_FALSE(CanUndo(f.st));
        f.game.Undo();
        f.game.Redo();
        EXPECT_EQ(f.st.FieldColors, kSwapped14Recoloured4);
        EXPECT_EQ(f.st.MovesLeft, before.MovesLeft);
        EXPECT_EQ(f.st.MovesLeft, tag - 2);
        EXPECT_EQ(f.view.moves, tag - 2);
        EXPECT_EQ(f.view.sounds.size(), sounds);
    }
    // No game yet: the practice mark alone allows nothing.
    FakeView view;
    Random random{kSeed};
    Game idle{view, random};
    idle.InitialValues();
    idle.ChooseDifficulty(chromalia::kPracticeTag);
    EXPECT_FALSE(CanUndo(idle.State()));
    EXPECT_FALSE(CanRedo(idle.State()));
}

// After undoing, the hint leads from the position on the board: following it
// wins in the fewest moves from there, and the next deal starts a fresh history.
TEST(UndoRedo, TheHintFollowsAnUndoneBoard)
{
    Practice p;
    p.Swap(1, 2);
    p.Recolour(3);
    p.Swap(5, 9);
    p.game.Undo();
    p.game.Undo();
    const int shortest = chromalia::SolutionLength(p.st.TargetColors, p.st.FieldColors, StepKind::Recolour);
    p.view.sounds.clear();
    for (int i = 0; i < 400 && p.view.log.empty(); ++i) {
        p.game.ShowHint();
        const int cell = p.game.Ui().HintCell;
        ASSERT_EQ(cell, chromalia::HintCell(p.st));
        p.game.MouseUp(cell, chromalia::DueButton(p.st));
        p.game.Timer1Timer(); // a selected tile shows again for its partner
    }
    int moves = 0;
    for (const std::string& s : p.view.sounds)
        moves += s == "Change" || s == "Colors";
    EXPECT_EQ(p.view.log.front(), "StopSound"); // won
    EXPECT_EQ(moves, shortest);
    EXPECT_FALSE(CanUndo(p.st));
    EXPECT_FALSE(CanRedo(p.st));
}

} // namespace
