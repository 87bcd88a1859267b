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
#include "app/core/SavedGame.h"
#include "platform/base/Texts.h"

namespace chromalia {

enum class QuestionKind { Warning, Confirmation };

class GameView {
public:
    virtual ~GameView() = default;
    // The one drawing of the state: both boards (every tile the legend picture
    // of its cell's colour, every field tile shown or hidden by the blinking,
    // the blink timer running while a tile is selected, or in calm mode the
    // selection's steady mark instead), the focus ring and the hint's mark,
    // the three counters, and the menu's marks of the difficulty, of the
    // sound-effects switch and of calm mode.
    virtual void Redraw(const GameState& state, const UiState& ui) = 0;
    // A Yes/No box; only Yes gives true. Texts are shown in the player's
    // language.
    virtual bool Ask(QuestionKind kind, const platform::Text& text) = 0;
    virtual void Inform(const platform::Text& text) = 0;
    virtual void ResetCursor() = 0;

    // Asked for only while sound effects are on.
    virtual void playwave(std::string_view name) = 0;
    virtual void StopSound() = 0;

    virtual void ShowVictoryScreen() = 0;
    // Loads and shows reward picture `pictureNumber`.
    virtual void ShowTitts(int pictureNumber) = 0;
    // Offers a finished game's points to the highscore table.
    virtual void InsertHighscore(int points) = 0;
};

struct Scoring {
    int SolvedBase = 0;
    int PerMoveLeft = 0;
    int PerMatchingCell = 0;
};
// Points by move budget; any unknown budget scores nothing.
Scoring ScoringFor(int movesPerRound);

// QUIRK: only the step to 31 wraps, as the original counted; an edited number never comes back to 1..30.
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

    const GameState& State() const { return state_; }
    const UiState& Ui() const { return ui_; }

    // Start-up: the picture number the settings file keeps, then the initial
    // values.
    void StartWith(int pictureNumber);
    // The initial values alone, for a start-up that failed before it had read
    // a picture number.
    void InitialValues();
    // True at the first activation of the window only.
    bool TakeFirstActivation();

    // A saved game on the board in place of whatever was there, as it was
    // left: the game running, its counters and difficulty, no tile selected,
    // its reward picture loaded when it is another than the one shown. One
    // the rules refuse changes nothing and gives the reason.
    std::optional<platform::Text> Resume(const SavedGame& saved);
    // The running game to keep; nothing while no game runs.
    std::optional<SavedGame> Saved() const { return SavedGameOf(state_); }

    void SetPuzzle();
    int Sortiert() const;

    // Menu commands.
    void Neu();
    void ChooseDifficulty(int tag);
    void ToggleSoundEffects();
    // "Nur lösbare Aufgaben": from the next deal on, a scored round is dealt
    // again until it can be won within its budget; the round on the board
    // stays as it is. Set at start-up from the settings, toggled by the menu.
    void SetOnlySolvable(bool on);
    void ToggleOnlySolvable() { SetOnlySolvable(!state_.OnlySolvable); }
    // "Weniger Bewegung": while on, a selected tile stays shown and the blink
    // timer leaves it so; the window marks it steadily instead.
    void SetReducedMotion(bool on);
    void ToggleReducedMotion() { SetReducedMotion(!ui_.ReducedMotion); }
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
    // Carries out a move the state allows: its sound first, then the board,
    // its picture and the move count, and for a completed swap or recolour
    // Status last. A move the state does not allow changes nothing, sounds
    // nothing and draws nothing; the check says why.
    MoveCheck Execute(const Move& move);
    // The blink timer's tick: the selected tile changes its blink phase.
    void Timer1Timer();

    // Round outcomes, run as the last step of every completed move.
    void Status();
    void Gewonnen();
    void Vergeigt();

private:
    friend struct GameStateAccess; // tests and benchmarks set up boards through it

    void Redraw() { view_.Redraw(state_, ui_); }
    void Sound(std::string_view name);

    GameView& view_;
    Random& random_;
    GameState state_{};
    UiState ui_{};
};

} // namespace chromalia
