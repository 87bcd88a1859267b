#pragma once
// Input becomes a move, and a move changes the board: the two steps are kept
// apart, so any input (a click, a key) takes the same road to the rules and
// applying a move can be tried without a window.
#include "app/core/GameState.h"

namespace chromalia {

enum class MouseButton { Left, Right, Middle };

struct Move {
    enum class Kind {
        None,     // the input means nothing now: no sound, no change
        Select,   // first tile of a swap
        Cancel,   // the selected tile again: the selection ends
        Swap,     // second tile of a swap
        Recolour, // next colour on one tile
        Wrong,    // the other kind of move is due: refused with a sound
        Undo,     // practice: back to the position before the last move
        Redo,     // practice: the move undone last, made again
    };
    Kind kind = Kind::None;
    int cell = 0;  // the tile acted on
    int other = 0; // Swap: the selected tile

    friend bool operator==(const Move&, const Move&) = default;
};

inline int NextColour(int code) { return code == kColours ? 1 : code + 1; }

// The button whose move is due: left while a swap is due (select, swap or
// cancel), right while a recolour is.
MouseButton DueButton(const GameState& state);

// What pressing `button` on field cell `cell` asks for, by the turn and the
// selection alone. Nothing while no game runs, for the middle button, or for
// a cell outside 1..9.
Move InterpretMove(const GameState& state, int cell, MouseButton button);

// A click on a field tile. As InterpretMove, except that the selected tile
// takes no click while the blinking hides it.
Move Interpret(const GameState& state, const UiState& ui, int cell, MouseButton button);

// What the player's undo or redo asks for: the move, or nothing outside a
// running practice game (in a scored round it would give back the budget) or
// when there is nothing to take back or make again.
Move InterpretUndo(const GameState& state);
Move InterpretRedo(const GameState& state);

// Why the rules refuse a move; Allowed for one they carry out. Moves that
// come from Interpret are always allowed; anything else (a move read from a
// file, a front end's own) may not be.
enum class MoveCheck {
    Allowed,
    NoGame,           // no game runs
    CellOutOfRange,   // a cell outside 1..9
    ColourOutOfRange, // the board holds a colour outside 1..7 where the move acts
    SwapDue,          // a recolour while a swap is due
    RecolourDue,      // a select, cancel or swap while a recolour is due
    AlreadySelected,  // a select while a tile is selected
    NotSelected,      // a cancel or swap whose tile is not the selected one
    SameCell,         // a swap of a cell with itself
    NotPractice,      // an undo or redo in a scored round
    NothingToUndo,
    NothingToRedo,
};

// Whether the state allows the move. None is always allowed and Wrong while a
// game runs: neither changes anything.
MoveCheck CheckMove(const GameState& state, const Move& move);

// Applies a move the state allows to the board: colours, turn, selection and
// the move count (not in practice). A completed swap or recolour becomes the
// history's newest position. Undo and Redo cancel a selected tile first, then
// put the position before or after on the board, counting nothing. A move the
// state does not allow changes nothing; the check says why.
MoveCheck ApplyMove(GameState& state, const Move& move);

// Whether field tile `cell` shows now: only the selected tile, in the hidden
// half of its blinking, does not. Target tiles always show.
bool FieldTileShown(const GameState& state, const UiState& ui, int cell);
// The selected cell in calm mode, which a steady mark shows in place of the
// blinking; 0 for none.
int SteadyMarkCell(const GameState& state, const UiState& ui);

} // namespace chromalia
