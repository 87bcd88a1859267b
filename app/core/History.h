#pragma once
// Undo and redo: the round's positions after each completed move, with the
// one on the board marked, as Simon Tatham's mid-end keeps its states. Undo
// and redo step along the list and a new move cuts off what lay ahead. A step
// copies a whole position back, so it can never drift from the board the
// player saw, as replaying inverse moves could.
#include <cstddef>
#include <vector>

#include "app/core/GameState.h"
#include "app/core/Moves.h"

namespace chromalia {

class History {
public:
    // The deal: the round's first position and the only one.
    void Start(const GameState& state);
    // After a completed swap or recolour: the new position follows the one on
    // the board, and what could have been redone is gone.
    void Record(const GameState& state);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < positions_.size(); }
    // Whether redoing makes a swap again (else a recolour).
    bool RedoIsSwap() const { return CanRedo() && !positions_[current_ + 1].swapTurn; }

    // Moves the mark one position back or on and puts that position on the
    // board: field, turn, and no selection. False when there is none.
    bool Undo(GameState& state) { return Step(-1, state); }
    bool Redo(GameState& state) { return Step(+1, state); }

private:
    struct Position {
        std::array<std::int32_t, kCells + 1> field{};
        bool swapTurn = true;
    };
    bool Step(int by, GameState& state);

    std::vector<Position> positions_;
    std::size_t current_ = 0;
};

// What the player's undo or redo asks for: the move, or nothing outside a
// running practice game (in a scored round it would give back the budget) or
// when there is nothing to take back or make again.
Move InterpretUndo(const GameState& state, const History& history);
Move InterpretRedo(const GameState& state, const History& history);

// Carries out an Undo or Redo move: a selected tile is cancelled first, then
// the board and the turn become those of the position before or after. No
// move is counted; any other move changes nothing here.
void ApplyHistoryMove(GameState& state, History& history, const Move& move);

} // namespace chromalia
