#pragma once
// Entering a finished game's points into the table under a name the player
// types and confirms.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "highscore/core/HighscoreFile.h"
#include "platform/base/Texts.h"

namespace highscore {

// The two modal questions of the entry; texts are UTF-8.
class HighscoreDialogs {
public:
    virtual ~HighscoreDialogs() = default;
    // The input box "Highscoreeintrag": the typed text, or nothing when it was
    // cancelled or closed.
    virtual std::optional<std::string> AskName() = 0;
    // The confirmation box with the question in the player's language, of
    // which it shows the first kQuestionCapacity characters; true only for
    // "&Ja".
    virtual bool Confirm(const platform::Text& question) = 0;
};

// Index 0..4 of the first place whose score the points reach (ties go above
// the older entry), or nothing.
std::optional<std::size_t> FindPlace(const HighscoreTable& table, std::int32_t points);

// '"' name '" übernehmen?' for a name in Windows-1252, cut to what a record
// holds.
platform::Text ConfirmationQuestion(std::string_view nameCp1252);

// The question box holds this many characters of its question, in every
// language: with a name of more than 241 characters the end of the German
// question is missing, as it always was.
inline constexpr std::size_t kQuestionCapacity = 255;

// Moves the places from `place` down by one (place 5 falls out) and puts the
// new entry there. Only length and name bytes move; the field behind a name
// keeps what the place held.
void PlaceEntry(HighscoreTable& table, std::size_t place, std::string_view nameCp1252, std::int32_t points);

// Points above 0 that reach a place: reads the file, asks for a name until it
// is confirmed, places it and rewrites the file. File errors are raised as
// platform::EInOutError and end the entry where they happen.
void InsertHighscore(std::int32_t points, const std::filesystem::path& path, HighscoreTable& table, HighscoreDialogs& dialogs,
                     const platform::ReplaceOps& ops = platform::SystemReplaceOps());

} // namespace highscore
