#include "app/core/Game.h"

#include <utility>

#include "app/core/Deal.h"
#include "app/core/Hint.h"
#include "platform/base/Texts.h"

namespace chromalia {

std::string TileName(TileKind kind, int cell)
{
    std::string name(kind == TileKind::Target ? "v" : "s");
    name += std::to_string(cell);
    return name;
}

Scoring ScoringFor(int movesPerRound)
{
    switch (movesPerRound) {
    case 40: return {1350, 25, 100};
    case 30: return {1950, 60, 150};
    case 20: return {3600, 125, 250};
    default: return {};
    }
}

void Game::StartWith(int pictureNumber)
{
    state_.PictureNumber = pictureNumber;
    InitialValues();
}

void Game::InitialValues()
{
    state_.Points = 0;
    state_.MovesPerRound = 40;
    state_.SwapTurn = true;
    state_.FirstActivation = true;
    state_.EndSelection();
}

bool Game::TakeFirstActivation() { return std::exchange(state_.FirstActivation, false); }

std::optional<platform::Text> Game::Resume(const SavedGame& saved)
{
    const int shownPicture = state_.PictureNumber;
    if (auto why = RestoreGame(saved, state_))
        return why;
    ui_.BlinkHidden = false;
    ui_.HintCell = 0;
    view_.ResetCursor();
    Redraw();
    // After the board, so that a library's error box comes up over the game.
    if (state_.PictureNumber != shownPicture)
        view_.ShowTitts(state_.PictureNumber);
    return std::nullopt;
}

void Game::SetPuzzle()
{
    state_.MovesLeft = state_.PracticeMode() ? 0 : state_.MovesPerRound;
    // Practice has no budget to fit, so it takes every deal.
    const Deal deal = DealWithin(random_, state_.OnlySolvable ? state_.MovesPerRound : 0);
    state_.TargetColors = deal.target;
    state_.FieldColors = deal.field;
    // QUIRK: a deal that already equals the target is not noticed; the next move is judged as any other.
    state_.SwapTurn = true;
    state_.History.Start({state_.FieldColors, state_.SwapTurn});
    Redraw();
}

int Game::Sortiert() const
{
    int matching = 0;
    for (int cell = 1; cell <= kCells; ++cell)
        matching += state_.FieldColors[cell] == state_.TargetColors[cell] ? 1 : 0;
    return matching;
}

void Game::Neu()
{
    if (state_.GameRunning &&
        !view_.Ask(QuestionKind::Confirmation, CHROMALIA_TR_NOOP("Texts", "Möchten Sie das aktuelle Spiel wirklich abbrechen?")))
        return;
    state_.GameRunning = true;
    state_.Lives = 5;
    state_.Points = 0;
    state_.MovesLeft = state_.MovesPerRound;
    // The selection ends and its tile shows again; SetPuzzle draws it all.
    state_.EndSelection();
    ui_.BlinkHidden = false;
    view_.ResetCursor();
    SetPuzzle();
}

void Game::ChooseDifficulty(int tag)
{
    if (state_.GameRunning) {
        // Whatever the menu shows by now, the difficulty in force stays marked
        // until the player has agreed.
        Redraw();
        if (!view_.Ask(QuestionKind::Warning,
                       CHROMALIA_TR_NOOP("Texts", "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel "
                                                  "abgebrochen und ein neues begonnen.\n\nFortfahren?")))
            return;
    }
    state_.MovesPerRound = tag;
    Redraw();
    if (state_.GameRunning) {
        state_.GameRunning = false;
        Neu();
    }
}

void Game::ToggleSoundEffects()
{
    state_.SoundEffects = !state_.SoundEffects;
    Redraw();
}

void Game::SetOnlySolvable(bool on)
{
    state_.OnlySolvable = on;
    Redraw();
}

void Game::SetReducedMotion(bool on)
{
    ui_.ReducedMotion = on;
    // Switched on in the hidden phase, the tile comes back at once; switched
    // off, the blinking goes on from the shown phase.
    ui_.BlinkHidden = false;
    Redraw();
}

void Game::Sound(std::string_view name)
{
    if (state_.SoundEffects)
        view_.playwave(name);
}

void Game::MouseUp(int cell, MouseButton button) { Execute(Interpret(state_, ui_, cell, button)); }

void Game::KeyPress(const KeyInput& key)
{
    const KeyAction action = InterpretKey(state_, ui_.FocusCell, key);
    if (!action.used)
        return;
    const bool moved = !ui_.FocusShown || action.focus != ui_.FocusCell;
    ui_.FocusShown = true;
    ui_.FocusCell = action.focus;
    if (moved || ui_.HintCell != 0) {
        ui_.HintCell = 0;
        Redraw();
    }
    Execute(action.move);
}

void Game::ShowHint()
{
    if (!state_.GameRunning || !state_.PracticeMode())
        return;
    const int cell = HintCell(state_);
    if (!IsCell(cell))
        return;
    ui_.FocusCell = cell;
    ui_.FocusShown = true;
    ui_.HintCell = cell;
    Redraw();
}

void Game::ClearHint()
{
    if (ui_.HintCell == 0)
        return;
    ui_.HintCell = 0;
    Redraw();
}

MoveCheck Game::Execute(const Move& move)
{
    // A refused move is no move: no sound, no drawing.
    const MoveCheck check = CheckMove(state_, move);
    if (check != MoveCheck::Allowed)
        return check;
    switch (move.kind) {
    case Move::Kind::None: return check;
    case Move::Kind::Wrong: Sound("Fehler"); return check;
    case Move::Kind::Select: Sound("Select"); break;
    case Move::Kind::Cancel: Sound("Undo"); break;
    case Move::Kind::Swap: Sound("Change"); break;
    case Move::Kind::Recolour: Sound("Colors"); break;
    case Move::Kind::Undo: Sound("Undo"); break;
    case Move::Kind::Redo: Sound(state_.History.RedoIsSwap() ? "Change" : "Colors"); break;
    }
    ApplyMove(state_, move);
    // A new selection starts in the hidden phase; the blinking ends with it.
    ui_.BlinkHidden = state_.SelectedCell() != 0 && !ui_.ReducedMotion;
    Redraw();
    if (move.kind == Move::Kind::Swap || move.kind == Move::Kind::Recolour)
        Status();
    return check;
}

void Game::Timer1Timer()
{
    if (!state_.SelectedCell() || ui_.ReducedMotion)
        return;
    ui_.BlinkHidden = !ui_.BlinkHidden;
    Redraw();
}

void Game::Status()
{
    if (Sortiert() == kCells)
        Gewonnen();
    else if (state_.MovesLeft == 0 && !state_.PracticeMode())
        Vergeigt();
}

void Game::Gewonnen()
{
    view_.StopSound();
    view_.ShowVictoryScreen();
    if (!state_.PracticeMode()) {
        const Scoring s = ScoringFor(state_.MovesPerRound);
        state_.Points += s.SolvedBase;
        state_.Points += state_.MovesLeft * s.PerMoveLeft;
        // Shown before a library error box can come up.
        Redraw();
    }
    state_.PictureNumber = NextPictureNumber(state_.PictureNumber);
    view_.ShowTitts(state_.PictureNumber);
    SetPuzzle();
}

void Game::Vergeigt()
{
    Sound("Vergeigt");
    state_.Points += Sortiert() * ScoringFor(state_.MovesPerRound).PerMatchingCell;
    --state_.Lives;
    // The box below is read with the counters it speaks of.
    Redraw();
    if (state_.Lives != 0) {
        view_.Inform(CHROMALIA_TR_NOOP("Texts", "Leider haben Sie diese Spielrunde verloren."));
        SetPuzzle();
        return;
    }
    view_.Inform(CHROMALIA_TR_NOOP("Texts", "Leider haben Sie all Ihre Leben aufgebraucht und das Spiel somit verloren."));
    try {
        view_.InsertHighscore(state_.Points);
    } catch (...) {
        // A game without lives must not go on counting moves below zero.
        state_.GameRunning = false;
        throw;
    }
    state_.GameRunning = false;
}

} // namespace chromalia
