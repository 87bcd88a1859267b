// A game kept as text: what the writer writes reads back as the same game,
// and a damaged text is refused whole with its reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeView.h"
#include "app/core/SavedGame.h"

using chromalia::Game;
using chromalia::GameState;
using chromalia::MouseButton;
using chromalia::Move;
using chromalia::SavedGame;

namespace {

using Kind = Move::Kind;

// ---- Round trips ---------------------------------------------------------------

struct Played {
    // The view and the random source stand before game because members are built in this order and
    // game's constructor takes both. The fixed seed makes each run deal the same boards.
    FakeView view;
    chromalia::Random random{7};
    Game game{view, random};
    // Refers to the game's live state, so the helpers below can set up a board directly instead of
    // playing towards it.
    GameState& st = StateOf(game);

    // The budget doubles as the difficulty's tag: 40, 30 or 20 moves a round, or kPracticeTag for
    // practice. The difficulty has to be chosen before Neu deals.
    explicit Played(int budget)
    {
        game.StartWith(1);
        game.ChooseDifficulty(budget);
        game.Neu();
    }
    // A failed ASSERT leaves only this function. The test is marked as failed, but the calling
    // script plays on.
    void Play(const Move& move) { ASSERT_EQ(game.Execute(move), chromalia::MoveCheck::Allowed); }
    // A swap takes two moves: the first cell is selected, then the swap names the second cell,
    // with the selected one as its partner.
    void Swap(int first, int second)
    {
        Play({Kind::Select, first});
        Play({Kind::Swap, second, first});
    }
    // A recolour that does not solve the round.
    void Recolour()
    {
        // Takes the first cell whose next colour does not complete the target. At most one cell
        // can complete it, so if cell 1 would, cell 2 is played and the loop always finds a move.
        for (int cell = 1; cell <= 9; ++cell) {
            auto after = st.FieldColors;
            after[cell] = chromalia::NextColour(after[cell]);
            if (after != st.TargetColors)
                return Play({Kind::Recolour, cell});
        }
    }
    // The last move of the round's budget, with `matching` cells right.
    void LoseRound(int matching)
    {
        // The target becomes all 1 and the wrong cells 4. For up to 7 matching cells, 8 and 9 are
        // both 4, so the closing swap uses up the last move without changing how many cells are
        // right.
        for (int cell = 1; cell <= 9; ++cell) {
            st.TargetColors[cell] = 1;
            st.FieldColors[cell] = cell <= matching ? 1 : 4;
        }
        st.MovesLeft = 1;
        Swap(8, 9);
    }
    void WinRound()
    {
        // A recolour is only due after a swap, so an ordinary swap comes first. The board is
        // overwritten afterwards, so what it moved does not matter.
        Swap(1, 2);
        st.FieldColors = st.TargetColors;
        // Sets cell 5 one step behind its target, so the recolour solves the round. A target of 3
        // gets 2, and a target of 1 gets 7, because the colours run round from 7 to 1.
        st.FieldColors[5] = st.TargetColors[5] == 1 ? 7 : st.TargetColors[5] - 1;
        Play({Kind::Recolour, 5});
    }
};

// What a resumed game must hold as the saved one did: not the selection, and
// in a scored round not the undo list, which is no use there.
GameState Comparable(GameState st)
{
    // The state is passed by value, so clearing parts of it here leaves the compared games
    // untouched.
    st.EndSelection();
    if (!st.PracticeMode())
        st.History = {};
    return st;
}

struct TripCase {
    const char* name;
    int budget;
    // Plays on from a freshly dealt game and must leave it running, since only a running game can
    // be saved.
    std::function<void(Played&)> play;
    bool history; // the text carries an undo list
};

void PrintTo(const TripCase& c, std::ostream* out) { *out << c.name; }

// Between them the cases stop with a swap due and with a recolour due, after won and lost rounds,
// and with the undo mark at the start, in the middle and at the end of the list.
const TripCase kTrips[] = {
    {"LeichtAtTheDeal", 40, [](Played&) {}, false},
    {"MittelRecolourDue", 30, [](Played& p) { p.Swap(2, 7); }, false},
    {"SchwerAfterALostRound", 20,
     [](Played& p) {
         p.LoseRound(6);
         p.Swap(1, 3);
         p.Recolour();
         p.Play({Kind::Select, 4}); // a selection is no part of the game
     },
     false},
    {"LeichtAfterAWinAndALoss", 40,
     [](Played& p) {
         p.WinRound();
         p.LoseRound(3);
         p.Swap(4, 5);
     },
     false},
    {"PracticeAtTheDeal", chromalia::kPracticeTag, [](Played&) {}, false},
    {"PracticeWithUndoAndRedo", chromalia::kPracticeTag,
     [](Played& p) {
         // Four moves with two undone leave the mark at 2 of 4, so the text has to carry moves to
         // redo as well as moves to undo.
         p.Swap(1, 2);
         p.Recolour();
         p.Swap(3, 9);
         p.Recolour();
         p.game.Undo();
         p.game.Undo();
         p.Play({Kind::Select, 6});
     },
     true},
    {"PracticeUndoneToTheDeal", chromalia::kPracticeTag,
     [](Played& p) {
         // With its only move undone the mark is 0, yet the list is still written because the move
         // can be redone.
         p.Swap(5, 6);
         p.game.Undo();
     },
     true},
    {"PracticeAfterAWin", chromalia::kPracticeTag,
     [](Played& p) {
         // WinRound sets the board directly, so replaying the won round's moves would not reach
         // it. The saved game reads back only if the new round starts a list of its own.
         p.WinRound();
         p.Swap(2, 3);
     },
     true},
};

class RoundTrip : public ::testing::TestWithParam<TripCase> {};

// Checks the trip in two stages: the text must read back as an equal SavedGame, and a second Game
// resuming it must hold the same state and show the same things in its view.
TEST_P(RoundTrip, WrittenGameReadsBackAndResumesAsItWas)
{
    const TripCase& c = GetParam();
    Played p(c.budget);
    c.play(p);
    ASSERT_TRUE(p.st.GameRunning);

    const auto saved = p.game.Saved();
    ASSERT_TRUE(saved);
    const std::string text = chromalia::WriteSavedGame(*saved);
    EXPECT_EQ(text.find("HistoryMoves=") != std::string::npos, c.history) << text;
    const auto read = chromalia::ReadSavedGame(text);
    ASSERT_TRUE(read.game) << platform::German(read.error) << "\n" << text;
    EXPECT_EQ(*read.game, *saved);

    FakeView view;
    // A different seed from the one in Played, so the boards cannot agree just because both games
    // dealt alike.
    chromalia::Random random{99};
    Game resumed(view, random);
    resumed.StartWith(1);
    // Resume returns a reason when it refuses, so an empty result means the game was taken over.
    ASSERT_FALSE(resumed.Resume(*read.game));
    EXPECT_EQ(Comparable(resumed.State()), Comparable(p.st));
    // Drawn as it stands, the difficulty's mark included.
    EXPECT_EQ(view.markedTag, c.budget);
    EXPECT_EQ(view.points, p.st.Points);
    EXPECT_EQ(view.lives, p.st.Lives);
    EXPECT_EQ(view.moves, p.st.MovesLeft);
    EXPECT_EQ(view.tiles, p.view.tiles);
    EXPECT_EQ(view.shownPicture, p.st.PictureNumber == 1 ? 0 : p.st.PictureNumber);

    // And play goes on: the move that is due, on a cell that does not solve.
    const Move next = chromalia::InterpretMove(resumed.State(), 1, chromalia::DueButton(resumed.State()));
    EXPECT_EQ(resumed.Execute(next), chromalia::MoveCheck::Allowed);
}

INSTANTIATE_TEST_SUITE_P(Games, RoundTrip, ::testing::ValuesIn(kTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// A scored game and a practice game with an undo list, as the writer writes
// them: the format other front ends read.
const std::string kScored = "Chromalia-Spielstand 1\n"
                            "TargetColors=123456712\n"
                            "FieldColors=216354712\n"
                            "PictureNumber=7\n"
                            "Points=2050\n" // one round won with 28 moves left, one lost
                            "Lives=4\n"
                            "MovesLeft=37\n"
                            "MovesPerRound=40\n"
                            "SwapTurn=0\n";
// The moves lead from HistoryStart to FieldColors. From 216354712, swapping 1 and 2 gives
// 126354712, and recolouring cell 5 from 5 to 6 gives 126364712. HistoryMark=2 stops there,
// leaving 3-9 to be redone, and after a swap and a recolour the next swap is due, hence
// SwapTurn=1.
const std::string kPractice = "Chromalia-Spielstand 1\n"
                              "TargetColors=123456712\n"
                              "FieldColors=126364712\n"
                              "PictureNumber=7\n"
                              "Points=0\n"
                              "Lives=5\n"
                              "MovesLeft=0\n"
                              "MovesPerRound=-1\n"
                              "SwapTurn=1\n"
                              "HistoryStart=216354712\n"
                              "HistoryMoves=1-2 5 3-9\n"
                              "HistoryMark=2\n";

// The format other front ends read, pinned.
TEST(SavedGameText, OneKeyALineAfterTheFormatLine)
{
    SavedGame g;
    // Cells count from 1, so index 0 is a filler that the writer leaves out. Points, MovesLeft and
    // SwapTurn keep their defaults, which must come out as 0, 0 and 1.
    g.TargetColors = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2};
    g.FieldColors = {0, 1, 2, 6, 3, 6, 4, 7, 1, 2};
    g.PictureNumber = 7;
    g.MovesPerRound = chromalia::kPracticeTag;
    g.Lives = 5;
    g.HistoryStart = {0, 2, 1, 6, 3, 5, 4, 7, 1, 2};
    // The cell selected first is the last field of a swap but is written first, so {Swap, 2, 1}
    // becomes "1-2".
    g.HistoryMoves = {{Kind::Swap, 2, 1}, {Kind::Recolour, 5}, {Kind::Swap, 9, 3}};
    g.HistoryMark = 2;
    EXPECT_EQ(chromalia::WriteSavedGame(g), kPractice);
}

TEST(SavedGameText, NothingToKeepWithoutARunningGame)
{
    Played lost(40);
    // Each lost round costs a life, and the fifth ends the game. The idle game below has had no
    // deal at all; neither may yield anything to save.
    for (int round = 0; round < 5; ++round)
        lost.LoseRound(0);
    ASSERT_FALSE(lost.st.GameRunning);
    EXPECT_FALSE(lost.game.Saved());

    FakeView view;
    chromalia::Random random{1};
    Game idle(view, random);
    idle.StartWith(1);
    EXPECT_FALSE(idle.Saved());
}

// ---- Damaged texts ------------------------------------------------------------

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    // A damage whose search text is no longer in the base fails here, instead of passing on an
    // undamaged text. Only the first occurrence is replaced.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Damage {
    const char* name;
    // Builds the text when the test runs rather than when the table is set up, so a failed search
    // in Replace is reported within the test it belongs to.
    std::function<std::string()> text;
    // "Wert von" marks a value that is bad in itself, "passt" one that contradicts the rest of the
    // game: Lives=4 is fine in a scored round but not in practice, where no life is lost.
    const char* reason; // a piece of the German reason
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

std::function<std::string()> In(const std::string& base, const std::string& from, const std::string& to)
{
    // Captures copies of the strings, because the arguments for from and to are temporaries that
    // are gone by the time the function is called.
    return [=] { return Replace(base, from, to); };
}
std::function<std::string()> Whole(const std::string& text)
{
    return [=] { return text; };
}

// kPractice with `count` moves made from its start: swaps of 1 and 2 and
// recolours of 3 by turns, which never meet the target's cells 4..6.
std::string RepeatedMoves(std::size_t count)
{
    // The same board as HistoryStart in kPractice, which stays in the text. The moves are played
    // along on it because the reader checks FieldColors against the replayed list.
    chromalia::CellColours field{0, 2, 1, 6, 3, 5, 4, 7, 1, 2};
    std::string moves;
    for (std::size_t i = 0; i < count; ++i) {
        moves += i == 0 ? "" : " ";
        // Even steps swap and odd steps recolour, as the rules demand. Two moves give "1-2 3" and
        // turn 216354712 into 127354712.
        if (i % 2 == 0) {
            moves += "1-2";
            std::swap(field[1], field[2]);
        } else {
            moves += "3";
            field[3] = chromalia::NextColour(field[3]);
        }
    }
    std::string colours;
    for (int cell = 1; cell <= 9; ++cell)
        colours += static_cast<char>('0' + field[cell]);
    std::string text = Replace(kPractice, "FieldColors=126364712", "FieldColors=" + colours);
    // After an even number of moves a swap is due again, after an odd number a recolour.
    text = Replace(text, "SwapTurn=1", count % 2 == 0 ? "SwapTurn=1" : "SwapTurn=0");
    text = Replace(text, "HistoryMoves=1-2 5 3-9", "HistoryMoves=" + moves);
    // The mark stands at the end of the list, so all moves count as made and the board must be the
    // one after the last.
    return Replace(text, "HistoryMark=2", "HistoryMark=" + std::to_string(count));
}

const Damage kDamages[] = {
    {"Empty", Whole(""), "kein Chromalia-Spielstand"},
    {"EmptyLines", Whole("\n\n\n"), "kein Chromalia-Spielstand"},
    {"NoFormatLine", In(kScored, "Chromalia-Spielstand 1\n", ""), "kein Chromalia-Spielstand"},
    {"OtherFormat", In(kScored, "Chromalia-Spielstand", "Chromalia-Highscore"), "kein Chromalia-Spielstand"},
    {"VersionZero", In(kScored, "Spielstand 1", "Spielstand 0"), "kein Chromalia-Spielstand"},
    {"NewerVersion", In(kScored, "Spielstand 1", "Spielstand 2"), "neueren Version von Chromalia (Format 2)"},
    {"FarNewerVersion", In(kScored, "Spielstand 1", "Spielstand 99999999999"), "neueren Version"},
    {"OneMegabyteLine", Whole("Chromalia-Spielstand 1\nTargetColors=" + std::string(1 << 20, '1') + "\n"),
     "größer als 65536 Bytes"},
    {"OneMegabyteWithoutNewline", Whole(std::string(1 << 20, 'C')), "größer als"},
    {"Truncated", Whole(kScored.substr(0, kScored.find("MovesLeft=37") + 11)), "fehlt „MovesPerRound“"},
    {"CutMidLine", Whole(kScored.substr(0, kScored.find("Colors=216"))), "Zeile 3 des Spielstands"},
    {"UnknownKey", Whole(kScored + "Colour=1\n"), "Zeile 10 des Spielstands ist unleserlich"},
    {"KeyTwice", Whole(kScored + "Lives=4\n"), "Zeile 10"},
    {"LineWithoutValue", Whole(kScored + "Lives\n"), "Zeile 10"},
    {"EightTargetCells", In(kScored, "TargetColors=123456712", "TargetColors=12345671"), "Wert von „TargetColors“"},
    {"ColourZero", In(kScored, "FieldColors=216354712", "FieldColors=216354710"), "Wert von „FieldColors“"},
    {"ColourEight", In(kScored, "FieldColors=216354712", "FieldColors=816354712"), "Wert von „FieldColors“"},
    {"PictureNotANumber", In(kScored, "PictureNumber=7", "PictureNumber=7a"), "Wert von „PictureNumber“"},
    {"PictureOverflows", In(kScored, "PictureNumber=7", "PictureNumber=2147483648"), "Wert von „PictureNumber“"},
    {"PointsNegative", In(kScored, "Points=2050", "Points=-25"), "Wert von „Points“"},
    {"PointsWithPlus", In(kScored, "Points=2050", "Points=+2050"), "Wert von „Points“"},
    {"PointsUnreachable", In(kScored, "Points=2050", "Points=150"), "passt „Points“"},
    {"NoLives", In(kScored, "Lives=4", "Lives=0"), "Wert von „Lives“"},
    {"SixLives", In(kScored, "Lives=4", "Lives=6"), "Wert von „Lives“"},
    {"MovesLeftAboveBudget", In(kScored, "MovesLeft=37", "MovesLeft=41"), "passt „MovesLeft“"},
    {"NoMovesLeft", In(kScored, "MovesLeft=37", "MovesLeft=0"), "passt „MovesLeft“"},
    {"UnknownBudget", In(kScored, "MovesPerRound=40", "MovesPerRound=25"), "Wert von „MovesPerRound“"},
    {"SwapTurnTwo", In(kScored, "SwapTurn=0", "SwapTurn=2"), "Wert von „SwapTurn“"},
    {"SwapTurnOffTheCount", In(kScored, "SwapTurn=0", "SwapTurn=1"), "passt „SwapTurn“"},
    {"SolvedMidRound", In(kScored, "FieldColors=216354712", "FieldColors=123456712"), "passt „FieldColors“"},
    {"HistoryInAScoredRound", Whole(kScored + "HistoryStart=216354712\nHistoryMoves=1-2\nHistoryMark=1\n"),
     "passt „HistoryMoves“"},
    {"PracticeWithPoints", In(kPractice, "Points=0", "Points=100"), "passt „Points“"},
    {"PracticeLostALife", In(kPractice, "Lives=5", "Lives=4"), "passt „Lives“"},
    {"PracticeCountsMoves", In(kPractice, "MovesLeft=0", "MovesLeft=3"), "passt „MovesLeft“"},
    {"HistoryRecolourFirst", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves=5 1-2 3-9"), "Zug 1 des Verlaufs"},
    {"HistoryTwoSwaps", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves=1-2 3-9 5"), "Zug 2 des Verlaufs"},
    {"HistorySwapWithItself", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves=1-1 5 3-9"), "Zug 1 des Verlaufs"},
    {"HistorySolvesTheRound", In(kPractice, "HistoryStart=216354712", "HistoryStart=213456712"), "Zug 1 des Verlaufs"},
    {"HistoryCellZero", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves=1-2 0 3-9"), "Wert von „HistoryMoves“"},
    {"HistoryDoubleSpace", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves=1-2  5 3-9"), "Wert von „HistoryMoves“"},
    {"HistoryEmpty", In(kPractice, "HistoryMoves=1-2 5 3-9", "HistoryMoves="), "Wert von „HistoryMoves“"},
    {"HistoryMarkBeyond", In(kPractice, "HistoryMark=2", "HistoryMark=4"), "Wert von „HistoryMark“"},
    {"HistoryMarkNegative", In(kPractice, "HistoryMark=2", "HistoryMark=-1"), "Wert von „HistoryMark“"},
    {"HistoryMarkMissing", In(kPractice, "HistoryMark=2\n", ""), "fehlt „HistoryMark“"},
    {"HistoryStartBad", In(kPractice, "HistoryStart=216354712", "HistoryStart=216354719"), "Wert von „HistoryStart“"},
    {"BoardNotInTheHistory", In(kPractice, "FieldColors=126364712", "FieldColors=126364713"), "passt „FieldColors“"},
    {"TurnNotTheHistorys", In(kPractice, "SwapTurn=1", "SwapTurn=0"), "passt „SwapTurn“"},
    {"HistoryTooLong", [] { return RepeatedMoves(chromalia::kMaxHistoryMoves + 1); }, "Wert von „HistoryMoves“"},
};

class DamagedText : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedText, IsRefusedWholeWithItsReason)
{
    // Both base texts must read cleanly first, otherwise a refusal below would say nothing about
    // the damage.
    ASSERT_TRUE(chromalia::ReadSavedGame(kScored).game) << platform::German(chromalia::ReadSavedGame(kScored).error);
    ASSERT_TRUE(chromalia::ReadSavedGame(kPractice).game) << platform::German(chromalia::ReadSavedGame(kPractice).error);
    // A list of exactly the longest permitted length is accepted, so HistoryTooLong is refused for
    // its one extra move.
    ASSERT_TRUE(chromalia::ReadSavedGame(RepeatedMoves(chromalia::kMaxHistoryMoves)).game);

    const auto read = chromalia::ReadSavedGame(GetParam().text());
    EXPECT_FALSE(read.game);
    EXPECT_EQ(read.error.context, "Texts");
    EXPECT_NE(platform::German(read.error).find(GetParam().reason), std::string::npos) << platform::German(read.error);
}

INSTANTIATE_TEST_SUITE_P(Texts, DamagedText, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A game the rules refuse leaves the one on the board as it was, drawn as it was.
TEST(Resume, ARefusedGameChangesNothing)
{
    Played p(30);
    p.Swap(1, 2);
    p.Recolour();
    // Leaves a cell selected, so the comparison below also notices a refused Resume that drops the
    // selection.
    p.Play({Kind::Select, 4});
    SavedGame bad = *chromalia::ReadSavedGame(kPractice).game;
    // Cell 10 is off the board, and it is set in the struct because the text reader would already
    // refuse it. The first move is still valid, so Resume fails partway through the list and must
    // not have touched the board by then.
    bad.HistoryMoves[1] = {Kind::Recolour, 10};
    const GameState before = p.st;
    const int redraws = p.view.redraws;
    const auto why = p.game.Resume(bad);
    ASSERT_TRUE(why);
    EXPECT_NE(platform::German(*why).find("Zug 2"), std::string::npos);
    EXPECT_EQ(p.st, before);
    // An unchanged count shows that the refusal did not trigger a redraw either.
    EXPECT_EQ(p.view.redraws, redraws);
}

} // namespace
