#pragma once
// The rules of Chromalia: dealing, moves, round outcomes and scoring. The
// window implements GameView; everything it shows or asks goes through it, so
// a whole game can be played without a window.
#include <string>
#include <string_view>

#include "app/core/GameState.h"
#include "app/core/Random.h"

namespace chromalia {

enum class Counter { Points, Lives, Moves };
enum class MouseButton { Left, Right, Middle };
enum class QuestionKind { Warning, Confirmation };

class GameView {
public:
    virtual ~GameView() = default;
    // Practice is the mark on the practice item of the difficulty menu.
    virtual bool PracticeMode() const = 0;
    virtual void MarkDifficulty(int tag) = 0;
    // Copies the legend picture of a valid code onto the tile.
    virtual void ShowColour(TileKind kind, int cell, int code) = 0;
    virtual void ShowCounter(Counter counter, int value) = 0;
    // A Yes/No box; only Yes gives true.
    virtual bool Ask(QuestionKind kind, const std::string& text) = 0;
    virtual void Inform(const std::string& text) = 0;
    virtual void ResetCursor() = 0;

    virtual void playwave(std::string_view name) = 0;
    virtual void StopSound() = 0;
    virtual void SetBlinkTimer(bool running) = 0;
    virtual bool TileVisible(int cell) const = 0;
    virtual void SetTileVisible(int cell, bool visible) = 0;
    // Swaps the pictures of field tiles a and b through the hidden buffer.
    virtual void ExchangePictures(int a, int b) = 0;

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

inline int NextColour(int code) { return code + 1 == 8 ? 1 : code + 1; }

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

    // Initial values of the start-up sequence (after the picture number is read).
    void InitialValues();

    void SetPuzzle();
    int Sortiert() const;
    void ShowColour(TileKind kind, int cell, int code);

    // Menu commands.
    void Neu();
    void ChooseDifficulty(int tag);

    // Input.
    void MouseUp(int cell, MouseButton button);
    void Timer1Timer();

    // Round outcomes, run as the last step of every completed move.
    void Status();
    void Gewonnen();
    void Vergeigt();

private:
    void CountMove();

    GameView& view_;
    Random& random_;
    GameState state_{};
};

} // namespace chromalia
