#include "app/core/History.h"

namespace chromalia {

void History::Start(const GameState& state)
{
    positions_.clear();
    current_ = 0;
    positions_.push_back({state.FieldColors, state.SwapTurn});
}

void History::Record(const GameState& state)
{
    if (positions_.empty()) {
        Start(state);
        return;
    }
    positions_.resize(current_ + 1);
    positions_.push_back({state.FieldColors, state.SwapTurn});
    ++current_;
}

bool History::Step(int by, GameState& state)
{
    if (by < 0 ? !CanUndo() : !CanRedo())
        return false;
    current_ = by < 0 ? current_ - 1 : current_ + 1;
    const Position& p = positions_[current_];
    state.FieldColors = p.field;
    state.SwapTurn = p.swapTurn;
    state.TileSelected = false;
    state.SelectedTile = -1;
    return true;
}

namespace {

bool HistoryAllowed(const GameState& state) { return state.GameRunning && state.PracticeMode(); }

} // namespace

Move InterpretUndo(const GameState& state, const History& history)
{
    return HistoryAllowed(state) && history.CanUndo() ? Move{Move::Kind::Undo} : Move{};
}

Move InterpretRedo(const GameState& state, const History& history)
{
    return HistoryAllowed(state) && history.CanRedo() ? Move{Move::Kind::Redo} : Move{};
}

void ApplyHistoryMove(GameState& state, History& history, const Move& move)
{
    if (move.kind == Move::Kind::Undo)
        history.Undo(state);
    else if (move.kind == Move::Kind::Redo)
        history.Redo(state);
}

} // namespace chromalia
