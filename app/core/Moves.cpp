/*
 * Turns a click or an undo or redo request into a Move and carries it out on the GameState. The
 * interpreting functions read the state without changing it, CheckMove decides whether the rules
 * admit a move, and ApplyMove runs that check itself before it touches the board. SwapTurn steers
 * both: a swap of two tiles clears it, a recolour of one tile sets it, and either one then records
 * the new position, which undo and redo put back through StepHistory. Cells count from 1, so 0 can
 * mean no selection.
 */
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
    state.EndSelection();
}

// Shared by Select, Cancel and Swap. The tests run from the cheapest to the board itself, and both
// cells pass IsCell before they index FieldColors.
MoveCheck CheckSwapTurn(const GameState& state, const Move& move)
{
    if (!IsCell(move.cell))
        return MoveCheck::CellOutOfRange;
    if (!state.SwapTurn)
        return MoveCheck::RecolourDue;
    const int selected = state.SelectedCell();
    switch (move.kind) {
    case Move::Kind::Select: return selected ? MoveCheck::AlreadySelected : MoveCheck::Allowed;
    case Move::Kind::Cancel: return move.cell == selected ? MoveCheck::Allowed : MoveCheck::NotSelected;
    default: break;
    }
    if (!IsCell(move.other))
        return MoveCheck::CellOutOfRange;
    if (move.cell == move.other)
        return MoveCheck::SameCell;
    // Also refuses a swap while nothing is selected: selected is then 0, and other has already
    // passed as a real cell.
    if (move.other != selected)
        return MoveCheck::NotSelected;
    if (!IsColour(state.FieldColors[move.cell]) || !IsColour(state.FieldColors[move.other]))
        return MoveCheck::ColourOutOfRange;
    return MoveCheck::Allowed;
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
    const int selected = state.SelectedCell();
    if (!selected)
        return {Move::Kind::Select, cell};
    if (cell == selected)
        return {Move::Kind::Cancel, cell};
    // The tile clicked second goes into cell and the one picked first into other: with 4 selected,
    // a click on 7 gives {Swap, 7, 4}.
    return {Move::Kind::Swap, cell, selected};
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

MoveCheck CheckMove(const GameState& state, const Move& move)
{
    // Comes before the test for a running game, so input that means nothing is not reported as
    // NoGame.
    if (move.kind == Move::Kind::None)
        return MoveCheck::Allowed;
    if (!state.GameRunning)
        return MoveCheck::NoGame;
    switch (move.kind) {
    case Move::Kind::None: return MoveCheck::Allowed;
    case Move::Kind::Wrong: return IsCell(move.cell) ? MoveCheck::Allowed : MoveCheck::CellOutOfRange;
    case Move::Kind::Select:
    case Move::Kind::Cancel:
    case Move::Kind::Swap: return CheckSwapTurn(state, move);
    case Move::Kind::Recolour:
        if (!IsCell(move.cell))
            return MoveCheck::CellOutOfRange;
        if (state.SwapTurn)
            return MoveCheck::SwapDue;
        // NextColour wraps only at exactly kColours; a larger code would just keep counting up, so
        // it is refused here.
        return IsColour(state.FieldColors[move.cell]) ? MoveCheck::Allowed : MoveCheck::ColourOutOfRange;
    case Move::Kind::Undo:
        if (!state.PracticeMode())
            return MoveCheck::NotPractice;
        return state.History.CanUndo() ? MoveCheck::Allowed : MoveCheck::NothingToUndo;
    case Move::Kind::Redo:
        if (!state.PracticeMode())
            return MoveCheck::NotPractice;
        return state.History.CanRedo() ? MoveCheck::Allowed : MoveCheck::NothingToRedo;
    }
    return MoveCheck::Allowed;
}

MoveCheck ApplyMove(GameState& state, const Move& move)
{
    const MoveCheck check = CheckMove(state, move);
    if (check != MoveCheck::Allowed)
        return check;
    switch (move.kind) {
    case Move::Kind::None:
    case Move::Kind::Wrong: return check;
    // CheckMove has already confirmed that there is a position to go back to. Returning here keeps
    // the step from being recorded as a new position or charged to the budget.
    case Move::Kind::Undo: StepHistory(state, state.History.Undo()); return check;
    case Move::Kind::Redo: StepHistory(state, state.History.Redo()); return check;
    case Move::Kind::Select: state.Select(move.cell); return check;
    case Move::Kind::Cancel: state.EndSelection(); return check;
    case Move::Kind::Swap:
        std::swap(state.FieldColors[move.cell], state.FieldColors[move.other]);
        state.EndSelection();
        state.SwapTurn = false;
        break;
    case Move::Kind::Recolour:
        state.FieldColors[move.cell] = NextColour(state.FieldColors[move.cell]);
        state.SwapTurn = true;
        break;
    }
    // Reached by Swap and Recolour alone, since the other kinds return inside the switch. The turn
    // is flipped before this, so the stored position says which move is due next.
    state.History.Record({state.FieldColors, state.SwapTurn});
    if (!state.PracticeMode())
        --state.MovesLeft;
    return check;
}

bool FieldTileShown(const GameState& state, const UiState& ui, int cell)
{
    const int selected = state.SelectedCell();
    // The test of selected keeps cell 0 from counting as hidden when nothing is selected.
    return !(ui.BlinkHidden && selected && cell == selected);
}

int SteadyMarkCell(const GameState& state, const UiState& ui) { return ui.ReducedMotion ? state.SelectedCell() : 0; }

} // namespace chromalia
