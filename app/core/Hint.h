#pragma once
// The hint: where the next move of a shortest solution acts.
#include "app/core/GameState.h"

namespace chromalia {

// The field cell of the next move of a shortest solution from this state:
// the tile to select, the selected tile's partner (or the selected tile
// itself when cancelling is better) or the tile to recolour. 0 when there is
// none.
int HintCell(const GameState& state);

} // namespace chromalia
