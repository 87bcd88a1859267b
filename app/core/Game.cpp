#include "app/core/Game.h"

namespace chromalia {

std::string TileName(TileKind kind, int cell)
{
    return (kind == TileKind::Target ? "v" : "s") + std::to_string(cell);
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

void Game::ShowColour(TileKind kind, int cell, int code)
{
    if (code < 1 || code > kColours)
        return;
    view_.ShowColour(kind, cell, code);
}

void Game::SetPuzzle()
{
    state_.MovesLeft = view_.PracticeMode() ? 0 : state_.MovesPerRound;
    view_.ShowCounter(Counter::Moves, state_.MovesLeft);
    for (int cell = 1; cell <= kCells; ++cell) {
        state_.TargetColors[cell] = random_.Uniform(1, kColours);
        state_.FieldColors[cell] = random_.Uniform(1, kColours);
    }
    for (int cell = 1; cell <= kCells; ++cell)
        ShowColour(TileKind::Target, cell, state_.TargetColors[cell]);
    for (int cell = 1; cell <= kCells; ++cell)
        ShowColour(TileKind::Field, cell, state_.FieldColors[cell]);
    state_.SwapTurn = true;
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
    view_.SetBlinkTimer(false);
    if (state_.TileSelected && state_.SelectedTile >= 1 && state_.SelectedTile <= kCells)
        view_.SetTileVisible(state_.SelectedTile, true);
    state_.TileSelected = false;
    state_.SelectedTile = -1;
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

void Game::CountMove()
{
    if (view_.PracticeMode())
        return;
    --state_.MovesLeft;
    view_.ShowCounter(Counter::Moves, state_.MovesLeft);
}

void Game::MouseUp(int cell, MouseButton button)
{
    if (!state_.GameRunning || button == MouseButton::Middle || cell < 1 || cell > kCells)
        return;
    const bool left = button == MouseButton::Left;

    if (state_.SwapTurn && !state_.TileSelected) {
        if (!left) {
            view_.playwave("Fehler");
            return;
        }
        view_.playwave("Select");
        state_.SelectedTile = cell;
        state_.TileSelected = true;
        view_.SetBlinkTimer(true);
        view_.SetTileVisible(cell, false);
        return;
    }

    if (state_.SwapTurn && state_.TileSelected) {
        const int selected = state_.SelectedTile;
        if (!left) {
            view_.playwave("Fehler");
            return;
        }
        if (cell == selected) {
            view_.playwave("Undo");
            state_.SelectedTile = -1;
            state_.TileSelected = false;
            view_.SetBlinkTimer(false);
            view_.SetTileVisible(cell, true);
            return;
        }
        view_.playwave("Change");
        std::swap(state_.FieldColors[cell], state_.FieldColors[selected]);
        view_.ExchangePictures(cell, selected);
        view_.SetBlinkTimer(false);
        view_.SetTileVisible(selected, true);
        CountMove();
        state_.TileSelected = false;
        state_.SwapTurn = false;
        state_.SelectedTile = -1;
        Status();
        return;
    }

    // A recolour is due.
    if (left) {
        view_.playwave("Fehler");
        return;
    }
    view_.playwave("Colors");
    state_.FieldColors[cell] = NextColour(state_.FieldColors[cell]);
    ShowColour(TileKind::Field, cell, state_.FieldColors[cell]);
    state_.SwapTurn = true;
    CountMove();
    Status();
}

void Game::Timer1Timer()
{
    const int cell = state_.SelectedTile;
    if (cell >= 1 && cell <= kCells)
        view_.SetTileVisible(cell, !view_.TileVisible(cell));
}

void Game::Status()
{
    if (Sortiert() == kCells)
        Gewonnen();
    else if (state_.MovesLeft == 0 && !view_.PracticeMode())
        Vergeigt();
}

void Game::Gewonnen()
{
    view_.StopSound();
    view_.ShowVictoryScreen();
    if (!view_.PracticeMode()) {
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
