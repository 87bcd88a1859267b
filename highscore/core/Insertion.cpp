/*
 * Turns a finished score into a table entry. The file is read first and a place sought, so a score
 * that reaches none ends without a question. The new entry goes into the table only once its name
 * is confirmed, and the file is rewritten last.
 */
#include "highscore/core/Insertion.h"

#include "platform/base/Cp1252.h"

namespace highscore {

std::optional<std::size_t> FindPlace(const HighscoreTable& table, std::int32_t points)
{
    // Relies on the table being sorted best first: with 50, 40, 30, 20, 10 and 30 points the
    // result is index 2.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Score <= points)
            return i;
    return std::nullopt;
}

platform::Text ConfirmationQuestion(std::string_view nameCp1252)
{
    return CHROMALIA_TR_NOOP("Texts", "\"%1\" übernehmen?").With(platform::Cp1252ToUtf8(nameCp1252.substr(0, kNameCapacity)));
}

void PlaceEntry(HighscoreTable& table, std::size_t place, std::string_view nameCp1252, std::int32_t points)
{
    // Runs from the bottom up so that a row is copied before it is overwritten: for place 2, row 3
    // goes to 4, then 2 to 3. For place 4 nothing moves.
    for (std::size_t k = table.size() - 1; k > place; --k) {
        table[k].Name.Assign(table[k - 1].Name.Text());
        table[k].Score = table[k - 1].Score;
    }
    table[place].Name.Assign(nameCp1252);
    table[place].Score = points;
}

void InsertHighscore(std::int32_t points, const std::filesystem::path& path, HighscoreTable& table, HighscoreDialogs& dialogs,
                     const platform::ReplaceOps& ops)
{
    if (points <= 0)
        return;
    ReadHighscoreFile(path, table);
    const auto place = FindPlace(table, points);
    if (!place)
        return;

    std::string name;
    // A cancelled input box counts as an empty name, and a refused confirmation asks again, so
    // only a confirmation or an exception leaves the loop.
    for (;;) {
        // The input box only takes what Windows-1252 can hold; anything else
        // a dialog hands back becomes '?' rather than being dropped.
        name = platform::Utf8ToCp1252(dialogs.AskName().value_or(std::string()));
        if (name.size() > kNameCapacity)
            name.resize(kNameCapacity);
        if (dialogs.Confirm(ConfirmationQuestion(name)))
            break;
    }
    PlaceEntry(table, *place, name, points);
    WriteHighscoreFile(path, table, ops);
}

} // namespace highscore
