#pragma once
// Undo and redo: the round's positions after each completed move, with the
// one on the board marked, as Simon Tatham's mid-end keeps its states. Undo
// and redo step along the list and a new move cuts off what lay ahead. A step
// copies a whole position back, so it can never drift from the board the
// player saw, as replaying inverse moves could.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace chromalia {

class MoveHistory {
public:
    // Index = cell 1..9, as GameState's colours.
    using Field = std::array<std::int32_t, 10>;
    struct Position {
        Field field{};
        bool swapTurn = true;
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

private:
    std::vector<Position> positions_;
    std::size_t current_ = 0;
};

} // namespace chromalia
