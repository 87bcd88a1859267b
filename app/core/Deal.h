#pragma once
// Dealing a round's boards from the game's generator.
#include "app/core/Random.h"
#include "app/core/Solver.h"

namespace chromalia {

struct Deal {
    CellColours target{};
    CellColours field{};
};

// One deal: per cell the target's colour, then the field's, each uniform over
// the seven codes.
Deal DealBoards(Random& random);

// Deals from the same generator until the round's shortest solution takes at
// most `budget` moves; `tries` counts the deals. A budget below 1 (practice)
// takes the first deal, which is then exactly what DealBoards gives.
Deal DealWithin(Random& random, int budget, int* tries = nullptr);

} // namespace chromalia
