#include "app/core/Game.h"

#include "app/core/Deal.h"
#include "app/core/Hint.h"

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

void Game::InitialValues()
{
    state_.Points = 0;
    state_.MovesPerRound = 40;
    state_.SwapTurn = true;
    state_.FirstActivation = true;
    state_.SelectedTile = -1;
    state_.TileSelected = false;
}

void Game::SetPuzzle()
{
    state_.MovesLeft = state_.PracticeMode() ? 0 : state_.MovesPerRound;
    view_.ShowCounter(Counter::Moves, state_.MovesLeft);
    // Practice has no budget to fit, so it takes every deal.
    const Deal deal = DealWithin(random_, state_.OnlySolvable ? state_.MovesPerRound : 0);
    state_.TargetColors = deal.target;
    state_.FieldColors = deal.field;
    state_.SwapTurn = true;
    state_.History.Start({state_.FieldColors, state_.SwapTurn});
    view_.UpdateBoard(state_, ui_);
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
    if (state_.GameRunning && !view_.Ask(QuestionKind::Confirmation, "Möchten Sie das aktuelle Spiel wirklich abbrechen?"))
        return;
    state_.GameRunning = true;
    state_.Lives = 5;
    view_.ShowCounter(Counter::Lives, state_.Lives);
    state_.Points = 0;
    view_.ShowCounter(Counter::Points, state_.Points);
    state_.MovesLeft = state_.MovesPerRound;
    view_.ShowCounter(Counter::Moves, state_.MovesLeft);
    // The selection ends and its tile shows again; SetPuzzle draws the board.
    state_.TileSelected = false;
    state_.SelectedTile = -1;
    ui_.BlinkHidden = false;
    view_.ResetCursor();
    SetPuzzle();
}

void Game::ChooseDifficulty(int tag)
{
    if (state_.GameRunning &&
        !view_.Ask(QuestionKind::Warning, "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel "
                                          "abgebrochen und ein neues begonnen.\n\nFortfahren?"))
        return;
    view_.MarkDifficulty(tag);
    state_.MovesPerRound = tag;
    if (state_.GameRunning) {
        state_.GameRunning = false;
        Neu();
    }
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
        view_.UpdateBoard(state_, ui_);
    }
    Execute(action.move);
}

void Game::ShowHint()
{
    if (!state_.GameRunning || !state_.PracticeMode())
        return;
    const int cell = HintCell(state_);
    if (cell < 1 || cell > kCells)
        return;
    ui_.FocusCell = cell;
    ui_.FocusShown = true;
    ui_.HintCell = cell;
    view_.UpdateBoard(state_, ui_);
}

void Game::ClearHint()
{
    if (ui_.HintCell == 0)
        return;
    ui_.HintCell = 0;
    view_.UpdateBoard(state_, ui_);
}

void Game::Execute(const Move& move)
{
    switch (move.kind) {
    case Move::Kind::None: return;
    case Move::Kind::Wrong: view_.playwave("Fehler"); return;
    case Move::Kind::Select: view_.playwave("Select"); break;
    case Move::Kind::Cancel: view_.playwave("Undo"); break;
    case Move::Kind::Swap: view_.playwave("Change"); break;
    case Move::Kind::Recolour: view_.playwave("Colors"); break;
    case Move::Kind::Undo: view_.playwave("Undo"); break;
    case Move::Kind::Redo: view_.playwave(state_.History.RedoIsSwap() ? "Change" : "Colors"); break;
    }
    ApplyMove(state_, move);
    // A new selection starts in the hidden phase; the blinking ends with it.
    ui_.BlinkHidden = state_.TileSelected;
    view_.UpdateBoard(state_, ui_);
    if (move.kind != Move::Kind::Swap && move.kind != Move::Kind::Recolour)
        return;
    if (!state_.PracticeMode())
        view_.ShowCounter(Counter::Moves, state_.MovesLeft);
    Status();
}

void Game::Timer1Timer()
{
    if (state_.SelectedTile < 1 || state_.SelectedTile > kCells)
        return;
    ui_.BlinkHidden = !ui_.BlinkHidden;
    view_.UpdateBoard(state_, ui_);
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
        view_.ShowCounter(Counter::Points, state_.Points);
    }
    state_.PictureNumber = NextPictureNumber(state_.PictureNumber);
    view_.ShowTitts();
    SetPuzzle();
}

void Game::Vergeigt()
{
    view_.playwave("Vergeigt");
    state_.Points += Sortiert() * ScoringFor(state_.MovesPerRound).PerMatchingCell;
    view_.ShowCounter(Counter::Points, state_.Points);
    --state_.Lives;
    view_.ShowCounter(Counter::Lives, state_.Lives);
    if (state_.Lives != 0) {
        view_.Inform("Leider haben Sie diese Spielrunde verloren.");
        SetPuzzle();
        return;
    }
    view_.Inform("Leider haben Sie all Ihre Leben aufgebraucht und das Spiel somit verloren.");
    try {
        view_.InsertHighscore(state_.Points, state_.HighscorePath);
    } catch (...) {
        // A game without lives must not go on counting moves below zero.
        state_.GameRunning = false;
        throw;
    }
    state_.GameRunning = false;
}

} // namespace chromalia
