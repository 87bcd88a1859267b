#pragma once
// Undo and redo: the round's positions after each completed move, with the
// one on the board marked, as Simon Tatham's mid-end keeps its states. Undo
// and redo step along the list and a new move cuts off what lay ahead. A step
// copies a whole position back, so it can never drift from the board the
// player saw, as replaying inverse moves could.
#include <cstddef>
#include <vector>

#include "app/core/Board.h"

namespace chromalia {

class MoveHistory {
public:
    struct Position {
        CellColours field{};
        bool swapTurn = true;
        friend bool operator==(const Position&, const Position&) = default;
    };

    // The deal: the round's first position and the only one.
    void Start(const Position& dealt);
    // After a completed swap or recolour: the new position follows the one on
    // the board, and what could have been redone is gone.
    void Record(const Position& position);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < positions_.size(); }
    // Whether redoing makes a swap again (else a recolour).
    bool RedoIsSwap() const { return CanRedo() && !positions_[current_ + 1].swapTurn; }

    // Moves the mark one position back or on and gives that position; nothing
    // when there is none.
    const Position* Undo();
    const Position* Redo();

    // The positions from the oldest on, and the index of the one on the board.
    const std::vector<Position>& Positions() const { return positions_; }
    std::size_t Current() const { return current_; }

    friend bool operator==(const MoveHistory&, const MoveHistory&) = default;

private:
    std::vector<Position> positions_;
    std::size_t current_ = 0;
};

} // namespace chromalia
