#pragma once
// The rules of Chromalia: dealing, moves, round outcomes and scoring. The
// window implements GameView; everything it shows or asks goes through it, so
// a whole game can be played without a window. The rules never ask the window
// what it shows: the state is theirs, the window draws it.
#include <string>
#include <string_view>

#include "app/core/GameState.h"
#include "app/core/Keys.h"
#include "app/core/Moves.h"
#include "app/core/Random.h"

namespace chromalia {

enum class Counter { Points, Lives, Moves };
enum class QuestionKind { Warning, Confirmation };

class GameView {
public:
    virtual ~GameView() = default;
    // Shows the difficulty of this tag as the marked menu item.
    virtual void MarkDifficulty(int tag) = 0;
    // Draws both boards from the state: every tile the legend picture of its
    // cell's colour, every field tile shown or hidden by the blinking, the
    // blink timer running while a tile is selected.
    virtual void UpdateBoard(const GameState& state, const UiState& ui) = 0;
    virtual void ShowCounter(Counter counter, int value) = 0;
    // A Yes/No box; only Yes gives true.
    virtual bool Ask(QuestionKind kind, const std::string& text) = 0;
    virtual void Inform(const std::string& text) = 0;
    virtual void ResetCursor() = 0;

    virtual void playwave(std::string_view name) = 0;
    virtual void StopSound() = 0;

    virtual void ShowVictoryScreen() = 0;
    virtual void ShowTitts() = 0;
    virtual void InsertHighscore(int points, const std::string& highscorePath) = 0;
};

struct Scoring {
    int SolvedBase = 0;
    int PerMoveLeft = 0;
    int PerMatchingCell = 0;
};
// Points by move budget; any unknown budget scores nothing.
Scoring ScoringFor(int movesPerRound);

// Picture number after a solved round: only 31 wraps, so a number from an
// edited settings file counts on like any other, past the largest one as a
// 32-bit integer does (to the smallest).
constexpr int NextPictureNumber(int n)
{
    const int next = static_cast<int>(static_cast<unsigned>(n) + 1u);
    return next == 31 ? 1 : next;
}

class Game {
public:
    Game(GameView& view, Random& random) : view_(view), random_(random) {}

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }
    const UiState& Ui() const { return ui_; }

    // Initial values of the start-up sequence (after the picture number is read).
    void InitialValues();

    void SetPuzzle();
    int Sortiert() const;

    // Menu commands.
    void Neu();
    void ChooseDifficulty(int tag);
    // From the next deal on, a scored round is dealt again until it can be
    // won within its budget; the round on the board stays as it is.
    void SetOnlySolvable(bool on) { state_.OnlySolvable = on; }
    // Practice only: the last completed move taken back, back to the deal,
    // and made again; a selected tile is cancelled first. Nothing in a scored
    // round or when there is nothing to take back or make again.
    void Undo() { Execute(InterpretUndo(state_)); }
    void Redo() { Execute(InterpretRedo(state_)); }

    // Input: a mouse-button release on field cell `cell`, interpreted and
    // carried out.
    void MouseUp(int cell, MouseButton button);
    // Input: a key for the field. It moves the focus, shows it, and may ask
    // for a move, carried out as a click's.
    void KeyPress(const KeyInput& key);
    // Practice only: the focus goes to the tile the next move of a shortest
    // solution acts on, and the tile is marked until ClearHint.
    void ShowHint();
    void ClearHint();
    // Carries out a move: its sound first, then the board, its picture and
    // the move count, and for a completed swap or recolour Status last.
    void Execute(const Move& move);
    // The blink timer's tick: the selected tile changes its blink phase.
    void Timer1Timer();

    // Round outcomes, run as the last step of every completed move.
    void Status();
    void Gewonnen();
    void Vergeigt();

private:
    GameView& view_;
    Random& random_;
    GameState state_{};
    UiState ui_{};
};

} // namespace chromalia
