/*
 * Start, or Record on an empty list, seeds one position; from then on current_ stays a valid
 * index, which Undo and Redo shift without changing the list.
 */
#include "app/core/History.h"

namespace chromalia {

void MoveHistory::Start(const Position& dealt)
{
    positions_.assign(1, dealt);
    current_ = 0;
}

void MoveHistory::Record(const Position& position)
{
    if (positions_.empty()) {
        Start(position);
        return;
    }
    // With four positions and current_ at 1, indexes 2 and 3 go and the new one becomes 2.
    positions_.resize(current_ + 1);
    positions_.push_back(position);
    ++current_;
}

const MoveHistory::Position* MoveHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &positions_[--current_];
}

const MoveHistory::Position* MoveHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &positions_[++current_];
}

} // namespace chromalia
