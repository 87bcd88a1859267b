#include "app/core/Solver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "app/core/GameState.h"

// Follow the nine gems instead of the cells. A swap exchanges two gems, a
// recolour advances the gem it hits, and neither cares what happened before,
// so a sequence of s swaps and r recolours reaches the target exactly when
//   - its swaps compose to a permutation p that carries every gem to a cell
//     whose target colour the gem reaches by recolouring; any p that takes
//     k = 9 - cycles(p) transpositions can be written as s of them whenever
//     s >= k and s - k is even (pad with a swap and its undoing), and
//   - its recolours give gem i some n_i = (target[p(i)] - colour_i) mod 7 plus
//     multiples of 7: any split of r with r >= D(p) = the sum of those steps
//     and r = D(p) (mod 7).
// The order of the moves is free apart from the alternation, which ties s to r:
// s is r or r + 1 when a swap is due, r - 1 or r when a recolour is. The
// shortest solution is therefore the best (k, D) over all 9! permutations,
// found by a depth-first search that gives each gem its cell in turn. It
// prunes with lower bounds on both: the gems still to place need at least the
// cheapest way to turn their colours into those of the free cells (exact, and
// cheap on seven colours), and each open path of the partial permutation can
// close into at most one more cycle.
//
// Nine cells and seven colours always hold two equal colours, so a padding
// swap can be a swap of equal colours, which leaves the field as it is.

namespace chromalia {
namespace {

constexpr int kN = kCells;
constexpr int kC = kColours;
// Recolour steps a permutation can need.
constexpr int kMaxSteps = kN * (kC - 1);

// Fewest moves for a permutation of `swaps` transpositions whose gems need
// `steps` recolours, starting with the move that is due.
constexpr int PlanLength(bool swapDue, int swaps, int steps)
{
    for (int r = steps;; r += kC) {
        const int low = swapDue ? r : r - 1;
        for (int s = std::max(low, 0); s <= low + 1; ++s)
            if (s >= swaps && (s - swaps) % 2 == 0 && s + r >= 1)
                return s + r;
    }
}

struct LengthTable {
    // [swap due][swaps 0..10][steps]
    int length[2][kN + 2][kMaxSteps + 1]{};
    constexpr LengthTable()
    {
        for (int due = 0; due < 2; ++due)
            for (int k = 0; k <= kN + 1; ++k)
                for (int d = 0; d <= kMaxSteps; ++d)
                    length[due][k][d] = PlanLength(due == 1, k, d);
    }
};
constexpr LengthTable kLengths;

bool ValidColours(const CellColours& colours)
{
    return std::all_of(colours.begin() + 1, colours.end(), [](std::int32_t c) { return IsColour(c); });
}

// Gem i starts in cell i (0-based here); dest[i] is the cell it ends in.
class Search {
public:
    Search(const CellColours& target, const CellColours& field, bool swapDue) : lengths_(kLengths.length[swapDue ? 1 : 0])
    {
        for (int i = 0; i < kN; ++i) {
            for (int p = 0; p < kN; ++p)
                cost_[i][p] = ((target[p + 1] - field[i + 1]) % kC + kC) % kC;
            // Cheap destinations first, so a good bound comes early.
            for (int p = 0; p < kN; ++p)
                order_[i][p] = p;
            std::stable_sort(order_[i], order_[i] + kN, [&](int a, int b) { return cost_[i][a] < cost_[i][b]; });
        }
        for (int i = 0; i < kN; ++i) {
            colour_[i] = field[i + 1] - 1;
            ++left_[colour_[i]];
            targetColour_[i] = target[i + 1] - 1;
            ++open_[targetColour_[i]];
        }
        for (int e = 0; e < kN; ++e)
            head_[e] = tail_[e] = e;
        Place(0, 0, 0);
    }

    int Length() const { return best_; }
    int Steps() const { return bestSteps_; }
    const int* Dest() const { return bestDest_; }
    int Cost(int gem, int cell) const { return cost_[gem][cell]; }

private:
    // The partial assignment is a set of closed cycles and open paths; each
    // unplaced gem ends one path, head_ gives that path's first cell and tail_
    // the other way round.
    void Place(int gem, int steps, int closed)
    {
        if (gem == kN) {
            const int length = lengths_[kN - closed][steps];
            if (length < best_) {
                best_ = length;
                bestSteps_ = steps;
                std::copy(dest_, dest_ + kN, bestDest_);
            }
            return;
        }
        const int h = head_[gem];
        --left_[colour_[gem]];
        for (int k = 0; k < kN; ++k) {
            const int p = order_[gem][k];
            if (used_[p])
                continue;
            const int s = steps + cost_[gem][p];
            const bool closes = h == p;
            const int c = closed + (closes ? 1 : 0);
            // Each open path closes into at most one more cycle.
            const int swapsAtLeast = gem + 1 - c;
            --open_[targetColour_[p]];
            const int stepsAtLeast = s + Transport();
            if (std::min(lengths_[swapsAtLeast][stepsAtLeast], lengths_[swapsAtLeast + 1][stepsAtLeast]) >= best_) {
                ++open_[targetColour_[p]];
                continue;
            }
            used_[p] = true;
            dest_[gem] = p;
            if (closes) {
                Place(gem + 1, s, c);
            } else {
                const int e = tail_[p];
                const int oldHead = head_[e];
                const int oldTail = tail_[h];
                head_[e] = h;
                tail_[h] = e;
                Place(gem + 1, s, c);
                head_[e] = oldHead;
                tail_[h] = oldTail;
            }
            used_[p] = false;
            ++open_[targetColour_[p]];
        }
        ++left_[colour_[gem]];
    }

    // The fewest recolour steps that turn the colours of the gems still to
    // place into those of the cells still free: a flow round the colour circle,
    // where a recolour carries one gem one colour on.
    int Transport() const
    {
        int flow = 0;
        int total = 0;
        int lowest = 0;
        for (int c = 0; c < kC - 1; ++c) {
            flow += left_[c] - open_[c];
            total += flow;
            lowest = std::min(lowest, flow);
        }
        return total - kC * lowest;
    }

    const int (*lengths_)[kMaxSteps + 1];
    int cost_[kN][kN]{};
    int order_[kN][kN]{};
    int colour_[kN]{};
    int targetColour_[kN]{};
    // Colour counts of the gems still to place and of the cells still free.
    int left_[kC]{};
    int open_[kC]{};
    int head_[kN]{};
    int tail_[kN]{};
    int dest_[kN]{};
    bool used_[kN]{};
    int best_ = std::numeric_limits<int>::max();
    int bestSteps_ = 0;
    int bestDest_[kN]{};
};

int Matching(const CellColours& target, const CellColours& field)
{
    int n = 0;
    for (int cell = 1; cell <= kN; ++cell)
        n += target[cell] == field[cell] ? 1 : 0;
    return n;
}

} // namespace

int SolutionLength(const CellColours& target, const CellColours& field, StepKind due)
{
    if (!ValidColours(target) || !ValidColours(field))
        return 0;
    return Search(target, field, due == StepKind::Swap).Length();
}

std::vector<SolutionStep> Solve(const CellColours& target, const CellColours& field, StepKind due)
{
    if (!ValidColours(target) || !ValidColours(field))
        return {};
    const bool swapDue = due == StepKind::Swap;
    const Search search(target, field, swapDue);
    const int length = search.Length();
    const int* dest = search.Dest();

    // Each cycle turns round its lowest cell: that cell's gem goes home, and
    // the gem it receives is the next to go.
    std::vector<std::pair<int, int>> swaps;
    bool seen[kN]{};
    for (int a = 0; a < kN; ++a) {
        seen[a] = true;
        for (int x = dest[a]; !seen[x]; x = dest[x]) {
            seen[x] = true;
            swaps.emplace_back(a, x);
        }
    }
    int need[kN];
    for (int i = 0; i < kN; ++i)
        need[i] = search.Cost(i, dest[i]);
    // Steps beyond the permutation's own come in whole rounds of seven, which
    // the alternation forces on a short permutation; one gem goes round.
    need[0] += swapDue ? length / 2 - search.Steps() : (length + 1) / 2 - search.Steps();

    CellColours now = field;
    int gemAt[kN];
    for (int i = 0; i < kN; ++i)
        gemAt[i] = i;
    std::vector<SolutionStep> moves;
    moves.reserve(static_cast<std::size_t>(length));
    std::size_t nextSwap = 0;
    for (int m = 0; m < length; ++m) {
        const bool swapMove = (m % 2 == 0) == swapDue;
        if (swapMove && nextSwap < swaps.size()) {
            const auto [a, b] = swaps[nextSwap++];
            std::swap(now[a + 1], now[b + 1]);
            std::swap(gemAt[a], gemAt[b]);
            // Point first at a gem that shows its target colour after the
            // swap, else at the one that goes home.
            const bool bFits = now[a + 1] == target[a + 1];
            const bool aFits = now[b + 1] == target[b + 1];
            moves.push_back(bFits && !aFits ? SolutionStep{StepKind::Swap, b + 1, a + 1}
                                            : SolutionStep{StepKind::Swap, a + 1, b + 1});
        } else if (swapMove) {
            // Padding: two equal colours, which changes nothing.
            SolutionStep pad{};
            for (int a = 1; a <= kN && pad.first == 0; ++a)
                for (int b = a + 1; b <= kN && pad.first == 0; ++b)
                    if (now[a] == now[b])
                        pad = {StepKind::Swap, a, b};
            moves.push_back(pad);
        } else {
            // Recolour a gem that is already home if there is one, so the
            // player sees a cell come right.
            int pick = -1;
            for (int cell = 0; cell < kN && pick < 0; ++cell)
                if (need[gemAt[cell]] > 0 && dest[gemAt[cell]] == cell)
                    pick = cell;
            for (int cell = 0; cell < kN && pick < 0; ++cell)
                if (need[gemAt[cell]] > 0)
                    pick = cell;
            --need[gemAt[pick]];
            now[pick + 1] = now[pick + 1] % kC + 1;
            moves.push_back({StepKind::Recolour, pick + 1, 0});
        }
    }
    return moves;
}

int Hint(const CellColours& target, const CellColours& field, StepKind due, int selected)
{
    const std::vector<SolutionStep> moves = Solve(target, field, due);
    if (moves.empty())
        return -1;
    const SolutionStep& next = moves.front();
    if (next.kind == StepKind::Recolour || !IsCell(selected))
        return next.first;
    if (next.first == selected)
        return next.second;
    if (next.second == selected)
        return next.first;
    // Another shortest solution may still start with this tile: try every
    // partner, and prefer the one that leaves the most cells right.
    const int length = static_cast<int>(moves.size());
    int best = selected;
    int bestMatching = -1;
    for (int partner = 1; partner <= kN; ++partner) {
        if (partner == selected)
            continue;
        CellColours after = field;
        std::swap(after[selected], after[partner]);
        const int matching = Matching(target, after);
        if (matching <= bestMatching)
            continue;
        if ((matching == kN ? 1 : 1 + SolutionLength(target, after, StepKind::Recolour)) == length) {
            best = partner;
            bestMatching = matching;
        }
    }
    return best;
}

} // namespace chromalia
