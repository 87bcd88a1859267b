/*
 * Takes the window's place for the game rules and needs no GUI. Calls that show something store
 * their latest value or append to a list, which a test reads afterwards; questions are answered
 * from a preset flag. Two calls feed back into later ones: marking a difficulty decides the
 * practice mode, and setting a tile's visibility decides what is reported for it.
 */
#pragma once
// A window stand-in that records what the rules asked of it.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/Game.h"

struct FakeView : chromalia::GameView {
    bool practice = false;
    // Starts at the mark of the 40-move game.
    int markedTag = 40;
    std::map<std::string, int> tiles;  // tile name -> colour code shown
    int points = 0, lives = 0, moves = 0;
    std::vector<std::string> questions;
    std::vector<std::string> infos;
    bool answerYes = true;
    std::vector<std::string> sounds;
    bool timerRunning = false;
    std::map<int, bool> visible;
    std::vector<std::string> log;  // outcome calls in order
    int highscoreOffers = 0;
    int highscorePoints = -1;
    bool highscoreThrows = false;

    bool PracticeMode() const override { return practice; }
    // Practice follows from the tag alone, so the two cannot disagree after a call.
    void MarkDifficulty(int tag) override
    {
        markedTag = tag;
        practice = tag == chromalia::kPracticeTag;
    }
    void ShowColour(chromalia::TileKind kind, int cell, int code) override
    {
        tiles[chromalia::TileName(kind, cell)] = code;
    }
    void ShowCounter(chromalia::Counter c, int value) override
    {
        (c == chromalia::Counter::Points ? points : c == chromalia::Counter::Lives ? lives : moves) = value;
    }
    // The kind of question is ignored: one flag answers them all, and the text is kept.
    bool Ask(chromalia::QuestionKind, const std::string& text) override
    {
        questions.push_back(text);
        return answerYes;
    }
    void Inform(const std::string& text) override { infos.push_back(text); }
    void ResetCursor() override {}
    void playwave(std::string_view name) override { sounds.emplace_back(name); }
    void StopSound() override { log.push_back("StopSound"); }
    void SetBlinkTimer(bool running) override { timerRunning = running; }
    // A tile nobody has hidden or shown yet counts as visible.
    bool TileVisible(int cell) const override
    {
        const auto it = visible.find(cell);
        return it == visible.end() || it->second;
    }
    void SetTileVisible(int cell, bool v) override { visible[cell] = v; }
    // Swaps the recorded codes; a tile without a record gets 0 through operator[].
    void ExchangePictures(int a, int b) override
    {
        std::swap(tiles[chromalia::TileName(chromalia::TileKind::Field, a)],
                  tiles[chromalia::TileName(chromalia::TileKind::Field, b)]);
    }
    void ShowVictoryScreen() override { log.push_back("Victory"); }
    void ShowTitts() override { log.push_back("ShowTitts"); }
    // The offer is recorded before the throw, so a test of a failing write can still see it.
    void InsertHighscore(int pts, const std::string&) override
    {
        ++highscoreOffers;
        highscorePoints = pts;
        if (highscoreThrows)
            throw std::runtime_error("E/A-Fehler");
    }
};
