#pragma once
// A window stand-in that records what the rules asked of it and what it was
// told to draw.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameStateAccess.h"
#include "app/core/Game.h"

struct FakeView : chromalia::GameView {
    int markedTag = 40; // the menu starts with "Leicht"
    bool soundMarked = true;
    std::map<std::string, int> tiles; // tile name -> colour code drawn
    std::map<int, bool> visible;      // field cell -> shown, as last drawn
    bool timerRunning = false;
    int redraws = 0;
    int points = 0, lives = 0, moves = 0;
    int shownPicture = 0;
    int pointsAtTitts = -1; // the points counter as the new picture was loaded
    std::vector<std::string> questions;
    std::vector<std::string> infos;
    bool answerYes = true;
    std::vector<std::string> sounds;
    std::vector<std::string> log;   // outcome calls in order
    std::vector<std::string> trace; // sounds, redraws and outcomes in order
    std::vector<int> livesAtInfo;   // the lives counter as each box was shown
    int highscoreOffers = 0;
    int highscorePoints = -1;
    bool highscoreThrows = false;

    // Draws as the window does: a code outside the legend leaves a tile as it
    // was, a budget no menu item carries leaves the mark as it was.
    void Redraw(const chromalia::GameState& st, const chromalia::UiState& ui) override
    {
        ++redraws;
        trace.push_back("Redraw");
        for (int cell = 1; cell <= chromalia::kCells; ++cell) {
            for (const auto kind : {chromalia::TileKind::Target, chromalia::TileKind::Field}) {
                const int code = kind == chromalia::TileKind::Target ? st.TargetColors[cell] : st.FieldColors[cell];
                if (chromalia::IsColour(code))
                    tiles[chromalia::TileName(kind, cell)] = code;
            }
            visible[cell] = chromalia::FieldTileShown(st, ui, cell);
        }
        timerRunning = st.TileSelected;
        points = st.Points;
        lives = st.Lives;
        moves = st.MovesLeft;
        for (const int tag : {40, 30, 20, chromalia::kPracticeTag})
            if (st.MovesPerRound == tag)
                markedTag = tag;
        soundMarked = st.SoundEffects;
    }
    bool Ask(chromalia::QuestionKind, const platform::Text& text) override
    {
        questions.push_back(platform::German(text));
        return answerYes;
    }
    void Inform(const platform::Text& text) override
    {
        infos.push_back(platform::German(text));
        livesAtInfo.push_back(lives);
    }
    void ResetCursor() override {}
    void playwave(std::string_view name) override
    {
        sounds.emplace_back(name);
        trace.push_back("playwave " + std::string(name));
    }
    void StopSound() override { Outcome("StopSound"); }
    void ShowVictoryScreen() override { Outcome("Victory"); }
    void ShowTitts(int pictureNumber) override
    {
        shownPicture = pictureNumber;
        pointsAtTitts = points;
        Outcome("ShowTitts");
    }
    void InsertHighscore(int pts) override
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
    chromalia::GameState& st = StateOf(game);

    explicit RunningGame(int budget = 40)
    {
        game.StartWith(1);
        game.ChooseDifficulty(budget);
        game.Neu();
        for (int cell = 1; cell <= 9; ++cell) {
            st.TargetColors[cell] = 1;
            st.FieldColors[cell] = 2;
        }
        view.sounds.clear();
    }
};
