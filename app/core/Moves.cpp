#include "app/core/Moves.h"

#include <utility>

namespace chromalia {
namespace {

bool HistoryAllowed(const GameState& state) { return state.GameRunning && state.PracticeMode(); }

// Puts a position of the history on the board; a selection ends with it.
void StepHistory(GameState& state, const MoveHistory::Position* position)
{
    if (!position)
        return;
    state.FieldColors = position->field;
    state.SwapTurn = position->swapTurn;
    state.TileSelected = false;
    state.SelectedTile = -1;
}

} // namespace

MouseButton DueButton(const GameState& state) { return state.SwapTurn ? MouseButton::Left : MouseButton::Right; }

Move InterpretMove(const GameState& state, int cell, MouseButton button)
{
    if (!state.GameRunning || button == MouseButton::Middle || !IsCell(cell))
        return {};
    const bool left = button == MouseButton::Left;
    if (!state.SwapTurn)
        return left ? Move{Move::Kind::Wrong, cell} : Move{Move::Kind::Recolour, cell};
    if (!left)
        return {Move::Kind::Wrong, cell};
    if (!state.TileSelected)
        return {Move::Kind::Select, cell};
    if (cell == state.SelectedTile)
        return {Move::Kind::Cancel, cell};
    return {Move::Kind::Swap, cell, state.SelectedTile};
}

Move Interpret(const GameState& state, const UiState& ui, int cell, MouseButton button)
{
    // A hidden tile is not there to be clicked: the click reaches the
    // background and does nothing.
    if (!FieldTileShown(state, ui, cell))
        return {};
    return InterpretMove(state, cell, button);
}

Move InterpretUndo(const GameState& state)
{
    return HistoryAllowed(state) && state.History.CanUndo() ? Move{Move::Kind::Undo} : Move{};
}

Move InterpretRedo(const GameState& state)
{
    return HistoryAllowed(state) && state.History.CanRedo() ? Move{Move::Kind::Redo} : Move{};
}

void ApplyMove(GameState& state, const Move& move)
{
    if (move.kind == Move::Kind::Undo || move.kind == Move::Kind::Redo) {
        StepHistory(state, move.kind == Move::Kind::Undo ? state.History.Undo() : state.History.Redo());
        return;
    }
    if (!IsCell(move.cell) || (move.kind == Move::Kind::Swap && !IsCell(move.other)))
        return;
    switch (move.kind) {
    case Move::Kind::None:
    case Move::Kind::Wrong:
    case Move::Kind::Undo:
    case Move::Kind::Redo: return;
    case Move::Kind::Select:
        state.SelectedTile = move.cell;
        state.TileSelected = true;
        return;
    case Move::Kind::Cancel:
        state.SelectedTile = -1;
        state.TileSelected = false;
        return;
    case Move::Kind::Swap:
        std::swap(state.FieldColors[move.cell], state.FieldColors[move.other]);
        state.TileSelected = false;
        state.SwapTurn = false;
        state.SelectedTile = -1;
        break;
    case Move::Kind::Recolour:
        state.FieldColors[move.cell] = NextColour(state.FieldColors[move.cell]);
        state.SwapTurn = true;
        break;
    }
    state.History.Record({state.FieldColors, state.SwapTurn});
    if (!state.PracticeMode())
        --state.MovesLeft;
}

bool FieldTileShown(const GameState& state, const UiState& ui, int cell)
{
    return !(ui.BlinkHidden && state.TileSelected && cell == state.SelectedTile);
}

int SteadyMarkCell(const GameState& state, const UiState& ui)
{
    return ui.ReducedMotion && state.TileSelected && IsCell(state.SelectedTile) ? state.SelectedTile : 0;
}

} // namespace chromalia
