#include "app/core/Hint.h"

// Until the solver joins this branch the hint finds nothing.
#if __has_include("app/core/Solver.h")
#include "app/core/Solver.h"
#define CHROMALIA_HAS_SOLVER 1
#endif

namespace chromalia {

int HintCell([[maybe_unused]] const GameState& state)
{
#ifdef CHROMALIA_HAS_SOLVER
    const int cell = Hint(state.TargetColors, state.FieldColors, state.SwapTurn ? MoveKind::Swap : MoveKind::Recolour,
                          state.TileSelected ? state.SelectedTile : -1);
    return cell >= 1 && cell <= kCells ? cell : 0;
#else
    return 0;
#endif
}

} // namespace chromalia
