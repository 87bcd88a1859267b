#pragma once
// A window stand-in that records what the rules asked of it and what it was
// told to draw.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Game.h"

struct FakeView : chromalia::GameView {
    int markedTag = 40;
    std::map<std::string, int> tiles; // tile name -> colour code drawn
    std::map<int, bool> visible;      // field cell -> shown, as last drawn
    bool timerRunning = false;
    int redraws = 0;
    int points = 0, lives = 0, moves = 0;
    std::vector<std::string> questions;
    std::vector<std::string> infos;
    bool answerYes = true;
    std::vector<std::string> sounds;
    std::vector<std::string> log;   // outcome calls in order
    std::vector<std::string> trace; // sounds, redraws, counters and outcomes in order
    int highscoreOffers = 0;
    int highscorePoints = -1;
    bool highscoreThrows = false;

    void MarkDifficulty(int tag) override { markedTag = tag; }
    // Draws as the window does: a code outside the legend leaves a tile as it was.
    void UpdateBoard(const chromalia::GameState& st, const chromalia::UiState& ui) override
    {
        ++redraws;
        trace.push_back("UpdateBoard");
        for (int cell = 1; cell <= chromalia::kCells; ++cell) {
            for (const auto kind : {chromalia::TileKind::Target, chromalia::TileKind::Field}) {
                const int code = kind == chromalia::TileKind::Target ? st.TargetColors[cell] : st.FieldColors[cell];
                if (code >= 1 && code <= chromalia::kColours)
                    tiles[chromalia::TileName(kind, cell)] = code;
            }
            visible[cell] = chromalia::FieldTileShown(st, ui, cell);
        }
        timerRunning = st.TileSelected;
    }
    void ShowCounter(chromalia::Counter c, int value) override
    {
        (c == chromalia::Counter::Points ? points : c == chromalia::Counter::Lives ? lives : moves) = value;
        trace.push_back("ShowCounter");
    }
    bool Ask(chromalia::QuestionKind, const std::string& text) override
    {
        questions.push_back(text);
        return answerYes;
    }
    void Inform(const std::string& text) override { infos.push_back(text); }
    void ResetCursor() override {}
    void playwave(std::string_view name) override
    {
        sounds.emplace_back(name);
        trace.push_back("playwave " + std::string(name));
    }
    void StopSound() override { Outcome("StopSound"); }
    void ShowVictoryScreen() override { Outcome("Victory"); }
    void ShowTitts() override { Outcome("ShowTitts"); }
    void InsertHighscore(int pts, const std::string&) override
    {
        ++highscoreOffers;
        highscorePoints = pts;
        if (highscoreThrows)
            throw std::runtime_error("E/A-Fehler");
    }

    void Outcome(const std::string& what)
    {
        log.push_back(what);
        trace.push_back(what);
    }
    bool Shown(int cell) const
    {
        const auto it = visible.find(cell);
        return it == visible.end() || it->second;
    }
};

// A game in progress on a board far from solved: every field cell differs
// from its target.
struct RunningGame {
    FakeView view;
    chromalia::Random random{1};
    chromalia::Game game{view, random};
    chromalia::GameState& st = game.State();

    explicit RunningGame(int budget = 40)
    {
        game.InitialValues();
        st.PictureNumber = 1;
        game.ChooseDifficulty(budget);
        game.Neu();
        for (int cell = 1; cell <= 9; ++cell) {
            st.TargetColors[cell] = 1;
            st.FieldColors[cell] = 2;
        }
        view.sounds.clear();
    }
};
