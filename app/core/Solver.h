#pragma once
// Shortest solutions of a board and the hint that follows one, without any
// window system. Cells are numbered 1..9 and colours 1..7 as in GameState.
#include <vector>

#include "app/core/GameState.h"

namespace chromalia {

enum class StepKind { Swap, Recolour };

struct SolutionStep {
    StepKind kind = StepKind::Swap;
    // The tile to pick first (a swap) or to recolour.
    int first = 0;
    // The swap's partner; 0 for a recolour.
    int second = 0;
    friend bool operator==(const SolutionStep&, const SolutionStep&) = default;
};

// A shortest move sequence from the move that is due to a field equal to the
// target; swaps and recolours alternate. A field that already equals the target
// still takes one move, since a round is judged only after a move. Empty when a
// colour of cells 1..9 lies outside 1..7.
std::vector<SolutionStep> Solve(const CellColours& target, const CellColours& field, StepKind due);

// The length of Solve's sequence, found without building it; 0 for bad colours.
int SolutionLength(const CellColours& target, const CellColours& field, StepKind due);

// The field cell that the next move of a shortest solution acts on. While a
// swap is due: with no tile selected (selected outside 1..9, e.g. -1) the tile
// to pick first; with tile S selected its best partner, or S itself when no
// shortest solution starts with a swap of S (cancelling is better). While a
// recolour is due: the tile to recolour. -1 for bad colours.
int Hint(const CellColours& target, const CellColours& field, StepKind due, int selected);

} // namespace chromalia
