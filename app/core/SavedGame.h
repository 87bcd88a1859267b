#pragma once
// A game in progress as a small text, so that it outlives the program: the
// rules write it and read it back, and reading puts every value through the
// rules' own checks, the undo list move by move. Plain C++, so that every
// front end keeps its game in the same format.
//
// The text is a first line naming the format and its version, then one
// key=value line a field, keyed by GameState's names:
//
//   Chromalia-Spielstand 1
//   TargetColors=123456712      the nine cells' colour codes, cell 1 first
//   FieldColors=216354712
//   PictureNumber=7
//   Points=2050
//   Lives=4
//   MovesLeft=37
//   MovesPerRound=40            the difficulty: 40, 30, 20, or -1 for practice
//   SwapTurn=0                  1 while a swap is due, 0 while a recolour is
//
// and in practice, when there is anything to undo or redo:
//
//   HistoryStart=216354712      the oldest position the undo list keeps
//   HistoryMoves=1-2 5 3-9      the moves from there: a swap of 1 with 2 (1
//                               picked first), a recolour of 5, ...
//   HistoryMark=2               how many of them are on the board
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/GameState.h"
#include "app/core/Moves.h"
#include "platform/base/Texts.h"

namespace chromalia {

inline constexpr char kSavedGameFormat[] = "Chromalia-Spielstand";
inline constexpr int kSavedGameVersion = 1;
// Nothing longer is read. The longest undo list kept takes a third of it.
inline constexpr std::size_t kMaxSavedGameBytes = 64 * 1024;
inline constexpr std::size_t kMaxHistoryMoves = 4096;

// What the rules need to go on with a game. The selected tile and its blink
// are no part of a game, the sound switch and "Nur lösbare Aufgaben" are the
// player's settings: none of them is saved.
struct SavedGame : GameRecord {
    // A new game's values, so that a test spells out only what differs.
    SavedGame()
    {
        PictureNumber = 1;
        Lives = 5;
        MovesPerRound = 40;
        SwapTurn = true;
    }

    // Practice only, and empty when there is nothing to undo or redo: the
    // oldest position the undo list keeps (a swap is due there), the swaps
    // (cell, other = the tile picked first) and recolours made from it, and
    // how many of them are on the board; the rest can be redone.
    CellColours HistoryStart{};
    std::vector<Move> HistoryMoves;
    std::size_t HistoryMark = 0;

    friend bool operator==(const SavedGame&, const SavedGame&) = default;
};

// The running game; nothing while no game runs, so a game that has ended
// leaves nothing to resume. An undo list longer than kMaxHistoryMoves keeps
// its newest moves around the position on the board.
std::optional<SavedGame> SavedGameOf(const GameState& state);

// Puts a saved game into `state` after checking all of it: the board, the
// counters and the difficulty, the turn, the picture number and in practice
// the undo list, the game running and no tile selected; the player's
// settings in `state` stay. A game the rules could not have reached changes
// nothing and gives the reason.
std::optional<platform::Text> RestoreGame(const SavedGame& game, GameState& state);

std::string WriteSavedGame(const SavedGame& game);

struct SavedGameRead {
    std::optional<SavedGame> game;
    platform::Text error; // why the text was refused, when there is no game
};
// Reads a saved game's text. Anything wrong refuses the whole text: a
// foreign or newer format, a text above kMaxSavedGameBytes, a line that is no
// known key=value or a key twice, a missing key, a value out of range, and
// whatever RestoreGame refuses.
SavedGameRead ReadSavedGame(std::string_view text);

} // namespace chromalia
