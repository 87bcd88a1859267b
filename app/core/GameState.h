#pragma once
// The game's variables and the board, without any window system.
#include <array>
#include <cstdint>
#include <string>

#include "app/core/History.h"

namespace chromalia {

inline constexpr int kCells = 9;
inline constexpr int kColours = 7;
// The middle of the diamond: where the keyboard focus starts.
inline constexpr int kCentreCell = 5;

constexpr bool IsCell(int cell) { return cell >= 1 && cell <= kCells; }
constexpr bool IsColour(int code) { return code >= 1 && code <= kColours; }

// Colour codes follow the alphabetical order of the German colour names, which
// is also the legend order and the recolour cycle.
enum ColourCode : int { Aqua = 1, Blau, Gelb, Grau, Gruen, Rot, Violett };

// Move budgets; the tag of the practice item has no budget.
inline constexpr int kPracticeTag = -1;

// The rules' data. The selection of a swap is part of it: the next move
// depends on it.

struct GameState {
    // Index = cell 1..9; element 0 unused.
    std::array<std::int32_t, kCells + 1> TargetColors{};
    std::array<std::int32_t, kCells + 1> FieldColors{};
    std::int32_t PictureNumber = 0;
    std::int32_t Points = 0;
    std::int32_t Lives = 0;
    std::int32_t MovesLeft = 0;
    std::int32_t MovesPerRound = 0;
    bool GameRunning = false;
    bool FirstActivation = false;
    bool SwapTurn = false;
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
