#include "app/core/Deal.h"

#include "app/core/GameState.h"

namespace chromalia {

Deal DealBoards(Random& random)
{
    Deal deal;
    for (int cell = 1; cell <= kCells; ++cell) {
        deal.target[cell] = random.Uniform(1, kColours);
        deal.field[cell] = random.Uniform(1, kColours);
    }
    return deal;
}

Deal DealWithin(Random& random, int budget, int* tries)
{
    // Every board is solvable in at most 108 moves, and even on the smallest
    // budget of 20 nearly every other deal fits, so this ends after a few
    // tries.
    int count = 0;
    Deal deal;
    do {
        deal = DealBoards(random);
        ++count;
    } while (budget >= 1 && SolutionLength(deal.target, deal.field, StepKind::Swap) > budget);
    if (tries)
        *tries = count;
    return deal;
}

} // namespace chromalia
