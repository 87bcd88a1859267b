/*
 * Checks how a score gets into the highscore file by comparing the file's bytes before and after
 * InsertHighscore. The tests write a prepared file into a temporary directory, let scripted
 * dialogs answer for the player and then read the file back. With points to enter, the file is
 * read first, then the name box and the question take turns until a yes, and only then is the file
 * replaced. The in-memory table lies between reading and writing, so whatever it held before can
 * show up in the bytes written.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <stdexcept>

#include "highscore/core/Insertion.h"
#include "platform/base/Errors.h"
#include "platform/base/FileReplace.h"
#include "tests/highscore/TestFiles.h"

using namespace highscore;
using namespace hstest;

namespace {

// Answers the two boxes from a script and remembers the questions.
class ScriptedDialogs : public HighscoreDialogs {
public:
    std::deque<std::optional<std::string>> Names;
    std::deque<bool> Answers;
    std::vector<std::string> Questions;
    int NameBoxes = 0;

    std::optional<std::string> AskName() override
    {
        // Counted before the script is looked at, so a box that finds no scripted name is counted
        // too.
        ++NameBoxes;
        // InsertHighscore asks again after a no, so a default answer here could keep it going
        // round without end. Throwing ends the test at the first question too many.
        if (Names.empty())
            throw std::logic_error("name box shown once too often");
        auto n = Names.front();
        Names.pop_front();
        return n;
    }
    bool Confirm(const platform::Text& question) override
    {
        // Kept in German, so the tests can compare with the literal wording.
        Questions.push_back(platform::German(question));
        if (Answers.empty())
            throw std::logic_error("question shown once too often");
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

// Scripts exactly one round: one name, one yes. A second name box would throw.
ScriptedDialogs Typing(std::string name)
{
    ScriptedDialogs d;
    d.Names = {std::move(name)};
    d.Answers = {true};
    return d;
}

// Scores fall in steps of 100, and the names differ in length, so a short name moved onto a longer
// one leaves a visible tail.
const std::string kFive = Rec("Alexander", 500) + Rec("Bea", 400) + Rec("Carl", 300) + Rec("Dora", 200) + Rec("Ede", 100);

} // namespace

// Byte images of the file after one confirmed entry.
TEST(InsertHighscore, PlacesTheEntryAndWritesAllFiveRecords)
{
    struct Case {
        const char* what;
        std::string before;
        std::int32_t points;
        std::string name;
        std::string after;
    };
    // In the case with three records, 25 lies between 30 and 20 and takes place 2. The old y and z
    // move down one, and the empty fourth place of the zeroed table moves to place 5, which gives
    // the final Rec("", 0).
    const Case cases[] = {
        {"first game after the default file", Leer() + Leer() + Leer() + Leer() + Leer(), 10, "Anna",
         Rec("Anna", 10) + Leer() + Leer() + Leer() + Leer()},
        // Moving copies only length and name: each place keeps the tail of
        // the longer name it held.
        {"place 1", kFive, 900, "Bo",
         Rec("Bo", 900, "exander") + Rec("Alexander", 500) + Rec("Bea", 400, "l") + Rec("Carl", 300) + Rec("Dora", 200)},
        {"place 3, equal score goes above", kFive, 300, "Zoe",
         Rec("Alexander", 500) + Rec("Bea", 400) + Rec("Zoe", 300, "l") + Rec("Carl", 300) + Rec("Dora", 200)},
        {"place 5, nothing moves", kFive, 150, "Fritz",
         Rec("Alexander", 500) + Rec("Bea", 400) + Rec("Carl", 300) + Rec("Dora", 200) + Rec("Fritz", 150)},
        {"umlauts are stored in Windows-1252", kFive, 100, "Jürgen",
         Rec("Alexander", 500) + Rec("Bea", 400) + Rec("Carl", 300) + Rec("Dora", 200) + Rec("J\xFCrgen", 100)},
        {"three records supply three places", Rec("x", 30) + Rec("y", 20) + Rec("z", 10), 25, "N",
         Rec("x", 30) + Rec("N", 25) + Rec("y", 20) + Rec("z", 10) + Rec("", 0)},
        {"seven records are rewritten as five", kFive + Rec("f", 50) + Rec("g", 40), 600, "N",
         Rec("N", 600, "lexander") + Rec("Alexander", 500) + Rec("Bea", 400, "l") + Rec("Carl", 300) + Rec("Dora", 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "Highscore.cmz", c.before);
        // Zeroed for each case: places the file doesn't supply come from this table, so entries
        // from an earlier case would change the bytes.
        HighscoreTable table{};
        ScriptedDialogs d = Typing(c.name);
        InsertHighscore(c.points, dir / "Highscore.cmz", table, d);
        EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), c.after);
        EXPECT_EQ(d.NameBoxes, 1);
    }
}

TEST(InsertHighscore, AsksNothingAndWritesNothingBelowAllFiveOrWithoutPoints)
{
    TempDir dir;
    WriteBytes(dir / "Highscore.cmz", kFive);
    // 99 is one short of the fifth score. A score of 100 would tie with it and get in, as the
    // umlaut case above shows.
    for (std::int32_t points : {99, 0, -20}) {
        HighscoreTable table{};
        ScriptedDialogs d;
        InsertHighscore(points, dir / "Highscore.cmz", table, d);
        EXPECT_EQ(d.NameBoxes, 0);
        EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), kFive);
    }
    // Without points the file isn't even read: a missing one raises nothing.
    HighscoreTable table{};
    ScriptedDialogs d;
    EXPECT_NO_THROW(InsertHighscore(0, dir / "missing.cmz", table, d));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.cmz"));
}

TEST(InsertHighscore, AsksAgainUntilYesAndTakesACancelledBoxAsAnEmptyName)
{
    TempDir dir;
    WriteBytes(dir / "Highscore.cmz", kFive);
    ScriptedDialogs d;
    // The first round is refused and the second is cancelled. The cancelled box still leads to a
    // question, now with nothing between the quotes.
    d.Names = {"Anna", std::nullopt};
    d.Answers = {false, true};
    HighscoreTable table{};
    InsertHighscore(1000, dir / "Highscore.cmz", table, d);
    EXPECT_EQ(d.Questions, (std::vector<std::string>{"\"Anna\" übernehmen?", "\"\" übernehmen?"}));
    // A record takes 260 bytes, so this compares place 1 alone. An empty name copies no
    // characters, which leaves the whole of "Alexander" behind the zero length.
    EXPECT_EQ(ReadBytes(dir / "Highscore.cmz").substr(0, 260), Rec("", 1000, "Alexander"));
}

// The box cuts the question (see the dialogs' tests); the question itself
// names the whole name as it will be stored.
TEST(InsertHighscore, LongNamesAreStoredUpTo255AndAskedAboutWhole)
{
    // The limit counts Windows-1252 characters, not UTF-8 bytes: 250 letters and five accented
    // ones make 255 characters but 260 bytes here.
    const std::string name255 = std::string(250, 'a') + "äöüßé"; // 255 Windows-1252 characters
    const std::string cp255 = std::string(250, 'a') + "\xE4\xF6\xFC\xDF\xE9";
    struct Case {
        std::string typed, stored, question;
    };
    // The second case types 259 characters. The last four are gone from the question as well as
    // from the file, so the player confirms what will be stored.
    const Case cases[] = {
        {name255, cp255, "\"" + name255 + "\" übernehmen?"},
        {name255 + "zzzz", cp255, "\"" + name255 + "\" übernehmen?"},
        {std::string(241, 'b'), std::string(241, 'b'), "\"" + std::string(241, 'b') + "\" übernehmen?"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / "Highscore.cmz", kFive);
        HighscoreTable table{};
        ScriptedDialogs d = Typing(c.typed);
        InsertHighscore(7000, dir / "Highscore.cmz", table, d);
        ASSERT_EQ(d.Questions.size(), 1u);
        EXPECT_EQ(d.Questions[0], c.question);
        EXPECT_EQ(ReadBytes(dir / "Highscore.cmz").substr(0, 260), Rec(c.stored, 7000));
    }
}

TEST(InsertHighscore, AnEmptyFileFailsBeforeAnythingIsAsked)
{
    TempDir dir;
    WriteBytes(dir / "Highscore.cmz", "");
    HighscoreTable table{};
    // Has no scripted name: a box shown before the read fails would throw a logic_error, which the
    // handler below doesn't catch.
    ScriptedDialogs d;
    try {
        InsertHighscore(50, dir / "Highscore.cmz", table, d);
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, 100);
        EXPECT_STREQ(e.what(), "Versuch hinter dem Dateiende zu lesen");
    }
    EXPECT_EQ(d.NameBoxes, 0);
    EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), "");
}

TEST(InsertHighscore, AFailedWriteKeepsTheOldFileReadable)
{
    TempDir dir;
    WriteBytes(dir / "Highscore.cmz", kFive);
    platform::ReplaceOps full = platform::SystemReplaceOps();
    // Fails the way the system call does, with -1 and the reason in errno. The other operations
    // stay the real ones, so only the writing of the new contents goes wrong.
    full.Write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    HighscoreTable table{};
    ScriptedDialogs d = Typing("Anna");
    try {
        InsertHighscore(1000, dir / "Highscore.cmz", table, d, full);
        ADD_FAILURE() << "no error";
    } catch (const platform::EInOutError& e) {
        EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
    }
    EXPECT_EQ(table[0].Name.Text(), "Anna"); // the table already holds the entry
    EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), kFive);
}

TEST(InsertHighscore, ThreeRecordsKeepWhatTheTableHeldBeyondThem)
{
    TempDir dir;
    HighscoreTable table{};
    CreateDefaultHighscoreFile(dir / "Highscore.cmz", table); // the table now holds "leer" everywhere
    // Replaces the default file but not the table, which still holds five "leer" entries from the
    // call above.
    WriteBytes(dir / "Highscore.cmz", Rec("x", 30) + Rec("y", 20) + Rec("z", 10));
    ScriptedDialogs d = Typing("N");
    InsertHighscore(5, dir / "Highscore.cmz", table, d);
    // 5 points rank below z with 10 but above the table's "leer" with 0, so N takes place 4. It
    // overwrites only the first letter of "leer" and leaves "eer" as the tail, while the old
    // fourth entry moves to place 5.
    EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), Rec("x", 30) + Rec("y", 20) + Rec("z", 10) + Rec("N", 5, "eer") + Leer());
}
