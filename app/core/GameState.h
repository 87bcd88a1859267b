#pragma once
// The game's variables and the board, without any window system.
#include <cstdint>
#include <string>

#include "app/core/Board.h"
#include "app/core/History.h"

namespace chromalia {

// The middle of the diamond: where the keyboard focus starts.
inline constexpr int kCentreCell = 5;

// Move budgets; the tag of the practice item has no budget.
inline constexpr int kPracticeTag = -1;

// What a game is made of, as far as it outlives the program: the board, the
// counters, the difficulty and whose turn it is.
struct GameRecord {
    CellColours TargetColors{};
    CellColours FieldColors{};
    std::int32_t PictureNumber = 0;
    std::int32_t Points = 0;
    std::int32_t Lives = 0;
    std::int32_t MovesLeft = 0;
    std::int32_t MovesPerRound = 0;
    bool SwapTurn = false;

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// The rules' data. The selection of a swap is part of it: the next move
// depends on it.
struct GameState : GameRecord {
    bool GameRunning = false;
    bool FirstActivation = false;
    bool TileSelected = false;
    std::int32_t SelectedTile = 0;
    // On in every run and never stored.
    bool SoundEffects = true;
    // Scored rounds are dealt only when they can be won within the budget.
    bool OnlySolvable = false;
    // The round's positions so far, for undo and redo in practice.
    MoveHistory History;

    // Practice is the difficulty without a budget: no counting, no points,
    // no failed rounds. The menu mark only shows it.
    bool PracticeMode() const { return MovesPerRound == kPracticeTag; }

    // The selected field cell, 0 for none: the one way the selection is read,
    // whichever of its two fields a stray write left behind.
    int SelectedCell() const { return TileSelected && IsCell(SelectedTile) ? SelectedTile : 0; }
    void Select(int cell)
    {
        TileSelected = true;
        SelectedTile = cell;
    }
    void EndSelection()
    {
        TileSelected = false;
        SelectedTile = -1;
    }

    friend bool operator==(const GameState&, const GameState&) = default;
};

// Interaction state that is no rule: which phase of its blinking the selected
// tile is in, where the keyboard focus is and which tile a hint points at.
// The window draws from it and never stores it with a game.
struct UiState {
    // Calm mode: a selection is marked steadily instead of blinking. The
    // player's choice, kept as an option, or the desktop's wish.
    bool ReducedMotion = false;
    // The selected field tile is in the hidden half of its blinking.
    bool BlinkHidden = false;
    // The field cell keys act on. Its ring shows from the first key on, so a
    // mouse player never sees it.
    int FocusCell = kCentreCell;
    bool FocusShown = false;
    // The cell a hint marks for a moment; 0 for none.
    int HintCell = 0;

    // The cell whose focus ring shows; 0 for none.
    int RingCell() const { return FocusShown && IsCell(FocusCell) ? FocusCell : 0; }
};

// Field tiles are "s1".."s9", target tiles "v1".."v9".
enum class TileKind { Target, Field };
std::string TileName(TileKind kind, int cell);

} // namespace chromalia
