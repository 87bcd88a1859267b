/*
 * Asks the solver for the step kind now due, passing any selection, and turns non-cell answers
 * into 0.
 */
#include "app/core/Hint.h"

#include "app/core/Solver.h"

namespace chromalia {

int HintCell(const GameState& state)
{
    const int cell =
        Hint(state.TargetColors, state.FieldColors, state.SwapTurn ? StepKind::Swap : StepKind::Recolour, state.SelectedCell());
    return IsCell(cell) ? cell : 0;
}

} // namespace chromalia
