#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/core/Random.h"
#include "app/core/Solver.h"

using chromalia::CellColours;
using chromalia::SolutionStep;
using chromalia::StepKind;

namespace {

// Sanitizers and unoptimised builds run the searches many times slower, so
// they check fewer boards and search less deep; the optimised build checks all.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr int kBoards = 40;
constexpr int kPlainDepth = 8;
constexpr int kBoundedDepth = 16;
#else
constexpr int kBoards = 200;
constexpr int kPlainDepth = 10;
constexpr int kBoundedDepth = 200;
#endif

constexpr int kStates = 40353607; // 7^9 fields

// Swaps keep the colours' counts, and a recolour moves one gem one colour on
// round the circle aqua .. violet, aqua. So the way from counts `from` to
// counts `to` takes at least as many recolours as the cheapest flow round that
// circle, and a recolour comes after a swap unless it is due first.
int MovesAtLeast(const int (&from)[7], const int (&to)[7], bool swapDue)
{
    int recolours = 1000;
    for (int around = 0; around <= 9; ++around) { // gems carried from violet on to aqua
        int carried = around;
        int total = around;
        bool feasible = true;
        for (int c = 0; c < 6; ++c) {
            carried += from[c] - to[c];
            feasible = feasible && carried >= 0;
            total += carried;
        }
        if (feasible)
            recolours = std::min(recolours, total);
    }
    return recolours == 0 ? 0 : 2 * recolours - (swapDue ? 0 : 1);
}

void Count(const int (&digits)[9], int (&counts)[7])
{
    std::fill(counts, counts + 7, 0);
    for (const int d : digits)
        ++counts[d];
}

// A breadth-first search over (field, move due), written apart from the
// solver's reasoning. It answers whether some sequence of 1..limit moves ends
// on the target. Plain, it searches forward from the start and backward from
// the target, each to half the limit, and looks for a state both reach.
// Bounded, it searches forward only and skips states whose recolours alone
// need more moves than the limit leaves, which lets it reach the depths of
// dealt boards.
enum class Search { Plain, Bounded };

class Bfs {
public:
    Bfs() : forward_(2 * kStates), backward_(2 * kStates) {}

    bool SolvableWithin(const CellColours& target, const CellColours& field, StepKind due, int limit, Search how)
    {
        const bool bounded = how == Search::Bounded;
        const bool startSwapDue = due == StepKind::Swap;
        const int ahead = bounded ? limit : (limit + 1) / 2;
        const int behind = limit - ahead;
        backward_.Clear();
        forward_.Clear();
        int targetCounts[7] = {};
        for (int cell = 1; cell <= 9; ++cell)
            ++targetCounts[target[cell] - 1];
        int counts[7];

        // Backward: the target with either move due, reached by the last move.
        std::vector<std::uint32_t> level{State(Index(target), true), State(Index(target), false)};
        for (const auto s : level)
            backward_.Set(s);
        for (int depth = 0; depth < behind; ++depth) {
            std::vector<std::uint32_t> next;
            for (const auto s : level)
                Predecessors(s, [&](std::uint32_t p) {
                    if (!backward_.Test(p)) {
                        backward_.Set(p);
                        next.push_back(p);
                    }
                });
            level = std::move(next);
        }

        // Forward: at least one move, so the start counts only when reached again.
        level = {State(Index(field), startSwapDue)};
        for (int depth = 1; depth <= ahead; ++depth) {
            std::vector<std::uint32_t> next;
            bool met = false;
            for (const auto s : level)
                Successors(s, [&](std::uint32_t n, const int(&d)[9]) {
                    if (forward_.Test(n))
                        return;
                    Count(d, counts);
                    if (bounded && depth + MovesAtLeast(counts, targetCounts, n % 2 == 1) > limit)
                        return;
                    forward_.Set(n);
                    next.push_back(n);
                    met = met || backward_.Test(n);
                });
            if (met)
                return true;
            level = std::move(next);
        }
        return false;
    }

private:
    struct Bits {
        explicit Bits(std::size_t n) : words((n + 63) / 64) {}
        std::vector<std::uint64_t> words;
        std::vector<std::uint32_t> set;
        bool Test(std::uint32_t i) const { return (words[i / 64] >> (i % 64)) & 1u; }
        void Set(std::uint32_t i)
        {
            words[i / 64] |= std::uint64_t{1} << (i % 64);
            set.push_back(i);
        }
        void Clear()
        {
            for (const auto i : set)
                words[i / 64] = 0;
            set.clear();
        }
    };

    // A state is the field as a number in base 7 (cell 1 the lowest digit,
    // colour - 1), doubled, plus 1 while a swap is due.
    static std::uint32_t Index(const CellColours& colours)
    {
        std::uint32_t index = 0;
        for (int cell = 9; cell >= 1; --cell)
            index = index * 7 + static_cast<std::uint32_t>(colours[cell] - 1);
        return index;
    }
    static std::uint32_t State(std::uint32_t index, bool swapDue) { return index * 2 + (swapDue ? 1 : 0); }
    static void Digits(std::uint32_t index, int (&d)[9])
    {
        for (int& digit : d) {
            digit = static_cast<int>(index % 7);
            index /= 7;
        }
    }
    static std::uint32_t Pack(const int (&d)[9])
    {
        std::uint32_t index = 0;
        for (int i = 8; i >= 0; --i)
            index = index * 7 + static_cast<std::uint32_t>(d[i]);
        return index;
    }

    template <class F> static void Successors(std::uint32_t state, F&& visit)
    {
        int d[9];
        Digits(state / 2, d);
        if (state % 2 == 1) {
            for (int i = 0; i < 9; ++i)
                for (int j = i + 1; j < 9; ++j) {
                    std::swap(d[i], d[j]);
                    visit(State(Pack(d), false), d);
                    std::swap(d[i], d[j]);
                }
        } else {
            for (int i = 0; i < 9; ++i) {
                const int old = d[i];
                d[i] = (old + 1) % 7;
                visit(State(Pack(d), true), d);
                d[i] = old;
            }
        }
    }

    template <class F> static void Predecessors(std::uint32_t state, F&& visit)
    {
        int d[9];
        Digits(state / 2, d);
        if (state % 2 == 1) {
            // A swap is due, so a recolour came last.
            for (int i = 0; i < 9; ++i) {
                const int old = d[i];
                d[i] = (old + 6) % 7;
                visit(State(Pack(d), false));
                d[i] = old;
            }
        } else {
            for (int i = 0; i < 9; ++i)
                for (int j = i + 1; j < 9; ++j) {
                    std::swap(d[i], d[j]);
                    visit(State(Pack(d), true));
                    std::swap(d[i], d[j]);
                }
        }
    }

    Bits forward_;
    Bits backward_;
};

Bfs& SharedBfs()
{
    static Bfs bfs;
    return bfs;
}

struct Board {
    CellColours target{};
    CellColours field{};
};

// As the game deals: per cell the target's colour, then the field's.
Board Deal(std::uint64_t seed)
{
    chromalia::Random random(seed);
    Board b;
    for (int cell = 1; cell <= 9; ++cell) {
        b.target[cell] = random.Uniform(1, 7);
        b.field[cell] = random.Uniform(1, 7);
    }
    return b;
}

CellColours Colours(std::initializer_list<int> nine)
{
    CellColours c{};
    int cell = 1;
    for (const int v : nine)
        c[cell++] = v;
    return c;
}

int Next(int colour) { return colour % 7 + 1; }

// Plays the moves by the rules: they alternate from the due one, name valid
// cells, and the field first equals the target after the last of them.
::testing::AssertionResult PlaysToTarget(const Board& b, StepKind due, const std::vector<SolutionStep>& moves)
{
    CellColours field = b.field;
    StepKind kind = due;
    for (std::size_t m = 0; m < moves.size(); ++m) {
        const SolutionStep& move = moves[m];
        if (move.kind != kind)
            return ::testing::AssertionFailure() << "move " << m << " is not the one due";
        if (move.first < 1 || move.first > 9)
            return ::testing::AssertionFailure() << "move " << m << " names cell " << move.first;
        if (kind == StepKind::Swap) {
            if (move.second < 1 || move.second > 9 || move.second == move.first)
                return ::testing::AssertionFailure() << "swap " << m << " has partner " << move.second;
            std::swap(field[move.first], field[move.second]);
            kind = StepKind::Recolour;
        } else {
            field[move.first] = Next(field[move.first]);
            kind = StepKind::Swap;
        }
        if ((field == b.target) != (m + 1 == moves.size()))
            return ::testing::AssertionFailure() << "after move " << m << " solved is " << (field == b.target);
    }
    if (moves.empty())
        return ::testing::AssertionFailure() << "no moves";
    return ::testing::AssertionSuccess();
}

// The solver's sequence is legal and reaches the target, and the bounded
// search finds nothing shorter. Where the plain search reaches, it must agree,
// which also keeps the bound honest.
void ExpectShortest(const Board& b, StepKind due)
{
    const std::vector<SolutionStep> moves = chromalia::Solve(b.target, b.field, due);
    ASSERT_TRUE(PlaysToTarget(b, due, moves));
    const int length = static_cast<int>(moves.size());
    EXPECT_EQ(chromalia::SolutionLength(b.target, b.field, due), length);
    Bfs& bfs = SharedBfs();
    if (length > 1 && length - 1 <= kBoundedDepth) {
        EXPECT_FALSE(bfs.SolvableWithin(b.target, b.field, due, length - 1, Search::Bounded)) << "shorter than " << length;
    }
    if (length <= 6) {
        EXPECT_TRUE(bfs.SolvableWithin(b.target, b.field, due, length, Search::Bounded)) << "bounded search misses it";
    }
    if (length <= kPlainDepth) {
        EXPECT_TRUE(bfs.SolvableWithin(b.target, b.field, due, length, Search::Plain)) << "plain search misses it";
        if (length > 1) {
            EXPECT_FALSE(bfs.SolvableWithin(b.target, b.field, due, length - 1, Search::Plain)) << "plain: shorter";
        }
    }
}

} // namespace

TEST(Solver, DealtBoardsAreSolvedInTheFewestMoves)
{
    for (int seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        const StepKind due = seed % 4 == 0 ? StepKind::Recolour : StepKind::Swap;
        ExpectShortest(Deal(static_cast<std::uint64_t>(seed)), due);
    }
}

TEST(Solver, ConstructedBoardsAreSolvedInTheFewestMoves)
{
    const CellColours mixed = Colours({1, 2, 3, 4, 5, 6, 7, 1, 2});
    auto shifted = [](const CellColours& c, int steps) {
        CellColours out{};
        for (int cell = 1; cell <= 9; ++cell) {
            out[cell] = c[cell];
            for (int s = 0; s < steps; ++s)
                out[cell] = Next(out[cell]);
        }
        return out;
    };
    auto rotated = [](const CellColours& c, int by) {
        CellColours out{};
        for (int cell = 1; cell <= 9; ++cell)
            out[cell] = c[(cell - 1 + by) % 9 + 1];
        return out;
    };
    const std::vector<Board> boards = {
        {mixed, shifted(mixed, 6)}, // every cell one step short
        {mixed, shifted(mixed, 1)}, // every cell six steps short
        {mixed, rotated(mixed, 1)}, // one nine-cycle
        {mixed, rotated(mixed, 4)},
        {mixed, mixed},                                // already solved
        {Colours({3, 3, 3, 3, 3, 3, 3, 3, 3}), mixed}, // one colour from many
        {mixed, Colours({5, 5, 5, 5, 5, 5, 5, 5, 5})}, // many from one
        {Colours({1, 1, 1, 1, 1, 1, 1, 1, 1}), Colours({2, 2, 2, 2, 2, 2, 2, 2, 2})},
        {Colours({1, 2, 3, 4, 5, 6, 7, 7, 7}), Colours({7, 7, 7, 1, 2, 3, 4, 5, 6})},
        {Colours({1, 2, 1, 2, 1, 2, 1, 2, 1}), Colours({2, 1, 2, 1, 2, 1, 2, 1, 2})}, // swaps alone do not fit
    };
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectShortest(boards[i], StepKind::Swap);
        ExpectShortest(boards[i], StepKind::Recolour);
    }
}

TEST(Solver, OneMoveFromSolved)
{
    const CellColours target = Colours({1, 2, 3, 4, 5, 6, 7, 1, 2});
    struct Row {
        const char* name;
        CellColours field;
        StepKind due;
        SolutionStep move;
    };
    const Row rows[] = {
        {"already solved: a swap of equal colours", target, StepKind::Swap, {StepKind::Swap, 2, 9}},
        {"one swap", Colours({1, 2, 3, 4, 7, 6, 5, 1, 2}), StepKind::Swap, {StepKind::Swap, 5, 7}},
        {"one recolour, violet to aqua", Colours({1, 2, 3, 4, 5, 6, 7, 7, 2}), StepKind::Recolour, {StepKind::Recolour, 8, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<SolutionStep> moves = chromalia::Solve(target, row.field, row.due);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0], row.move);
    }
}

TEST(Solver, ColoursOutsideTheRangeGiveNoSolution)
{
    const CellColours good = Colours({1, 2, 3, 4, 5, 6, 7, 1, 2});
    for (const int bad : {0, 8, -1}) {
        CellColours field = good;
        field[5] = bad;
        EXPECT_TRUE(chromalia::Solve(good, field, StepKind::Swap).empty());
        EXPECT_TRUE(chromalia::Solve(field, good, StepKind::Swap).empty());
        EXPECT_EQ(chromalia::SolutionLength(good, field, StepKind::Recolour), 0);
        EXPECT_EQ(chromalia::Hint(good, field, StepKind::Swap, -1), -1);
    }
}

namespace {

// Plays a round by the hint alone, as the hint key and Space would: pick, pick
// the partner (or cancel), recolour. Returns the moves made, or -1 when the
// hint goes round in circles.
int PlayByHint(const Board& b, int* cancels)
{
    CellColours field = b.field;
    StepKind due = StepKind::Swap;
    int selected = -1;
    int moves = 0;
    for (int presses = 0; presses < 400; ++presses) {
        const int cell = chromalia::Hint(b.target, field, due, selected);
        if (cell < 1 || cell > 9)
            return -1;
        if (due == StepKind::Recolour) {
            field[cell] = Next(field[cell]);
            due = StepKind::Swap;
        } else if (selected < 0) {
            selected = cell;
            continue;
        } else if (cell == selected) {
            selected = -1;
            ++*cancels;
            continue;
        } else {
            std::swap(field[selected], field[cell]);
            selected = -1;
            due = StepKind::Recolour;
        }
        ++moves;
        if (field == b.target)
            return moves;
    }
    return -1;
}

} // namespace

TEST(Hint, PressingItOverAndOverSolvesInTheFewestMoves)
{
    for (int seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        const Board b = Deal(static_cast<std::uint64_t>(seed) + 1000);
        int cancels = 0;
        EXPECT_EQ(PlayByHint(b, &cancels), chromalia::SolutionLength(b.target, b.field, StepKind::Swap));
        EXPECT_EQ(cancels, 0);
    }
}

TEST(Hint, PointsAtTheTileOfTheNextMove)
{
    const CellColours target = Colours({1, 2, 3, 4, 5, 6, 7, 1, 2});
    const CellColours oneSwap = Colours({1, 2, 3, 4, 7, 6, 5, 1, 2});
    const CellColours oneRecolour = Colours({1, 2, 3, 4, 5, 6, 7, 7, 2});
    struct Row {
        const char* name;
        CellColours field;
        StepKind due;
        int selected;
        int hint;
    };
    const Row rows[] = {
        {"one swap: first tile", oneSwap, StepKind::Swap, -1, 5},
        {"one swap: partner", oneSwap, StepKind::Swap, 5, 7},
        {"one swap: partner of the second", oneSwap, StepKind::Swap, 7, 5},
        {"one swap: cancel another tile", oneSwap, StepKind::Swap, 1, 1},
        {"solved: a tile with an equal colour", target, StepKind::Swap, -1, 2},
        {"solved: its equal partner", target, StepKind::Swap, 9, 2},
        {"solved: another equal pair", target, StepKind::Swap, 1, 8},
        {"solved: cancel a tile of unique colour", target, StepKind::Swap, 4, 4},
        {"recolour", oneRecolour, StepKind::Recolour, -1, 8},
        {"recolour: a selection does not matter", oneRecolour, StepKind::Recolour, 3, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chromalia::Hint(target, row.field, row.due, row.selected), row.hint);
    }
}

// With a tile selected, the hint names a partner exactly when a shortest
// solution starts by swapping the tile; otherwise it asks to cancel.
TEST(Hint, CancelsOnlyWhenNoShortestSolutionSwapsTheSelectedTile)
{
    // Cancelling is rare: where solutions are long, padding swaps let nearly
    // any tile start one.
    int cancels = 0;
    for (int seed = 1; seed <= kBoards; ++seed) {
        SCOPED_TRACE(seed);
        const Board b = Deal(static_cast<std::uint64_t>(seed) + 2000);
        const int length = chromalia::SolutionLength(b.target, b.field, StepKind::Swap);
        for (int selected = 1; selected <= 9; ++selected) {
            SCOPED_TRACE(selected);
            const int hint = chromalia::Hint(b.target, b.field, StepKind::Swap, selected);
            if (hint != selected) {
                Board after = b;
                std::swap(after.field[selected], after.field[hint]);
                if (after.field != b.target) {
                    const auto rest = chromalia::Solve(after.target, after.field, StepKind::Recolour);
                    EXPECT_TRUE(PlaysToTarget(after, StepKind::Recolour, rest));
                    EXPECT_EQ(1 + static_cast<int>(rest.size()), length);
                } else {
                    EXPECT_EQ(length, 1);
                }
                continue;
            }
            ++cancels;
            for (int partner = 1; partner <= 9; ++partner) {
                if (partner == selected)
                    continue;
                Board after = b;
                std::swap(after.field[selected], after.field[partner]);
                EXPECT_NE(after.field, b.target);
                if (length > 2 && length - 2 <= kBoundedDepth) {
                    EXPECT_FALSE(
                        SharedBfs().SolvableWithin(after.target, after.field, StepKind::Recolour, length - 2, Search::Bounded))
                        << "partner " << partner;
                }
            }
        }
    }
    EXPECT_GT(cancels, 0);
}
