/*
 * Pins down the highscore file byte by byte: its default contents, the layout of a record, the
 * round trip through writing and reading, and the behaviour on short, long and missing files.
 * Expected bytes come from the hand-built records of the test helpers, and file errors are
 * compared by their message text. Tests that read usually start from a table with known names, so
 * that places the read did not touch can be told from those it filled.
 */
#include <gtest/gtest.h>

#include "highscore/core/HighscoreFile.h"
#include "platform/base/Errors.h"
#include "tests/highscore/TestFiles.h"

using namespace highscore;
using namespace hstest;

namespace {

// Names A to E with scores 90 down to 86, so each place is recognisable afterwards.
HighscoreTable Filled()
{
    HighscoreTable t{};
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i].Name.Assign(names[i]);
        t[i].Score = static_cast<std::int32_t>(90 - i);
    }
    return t;
}

// Returns the message of a file error, or a fixed text when the action succeeds. Exceptions of
// other types pass through and fail the test.
std::string ErrorText(auto&& action)
{
    try {
        action();
    } catch (const platform::EInOutError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(HighscoreFile, DefaultFileIsFiveTimesLeerWithZero)
{
    TempDir dir;
    HighscoreTable table{};
    CreateDefaultHighscoreFile(dir / "Highscore.cmz", table);
    const std::string bytes = ReadBytes(dir / "Highscore.cmz");
    // Checked against a stored file and against hand-built records, so neither expectation can
    // drift alone.
    EXPECT_EQ(bytes, ReadBytes(SourceData("default.cmz")));
    EXPECT_EQ(bytes, Leer() + Leer() + Leer() + Leer() + Leer());
    for (const auto& e : table) {
        EXPECT_EQ(e.Name.Text(), "leer");
        EXPECT_EQ(e.Score, 0);
    }
}

TEST(HighscoreFile, DefaultFileLeavesWhateverExistsAlone)
{
    TempDir dir;
    // Even an empty file counts as existing, and so does a folder of that name: neither call may
    // throw, write or touch the table.
    WriteBytes(dir / "Highscore.cmz", "");
    std::filesystem::create_directory(dir / "folder");
    HighscoreTable table = Filled();
    CreateDefaultHighscoreFile(dir / "Highscore.cmz", table);
    CreateDefaultHighscoreFile(dir / "folder", table);
    EXPECT_EQ(ReadBytes(dir / "Highscore.cmz"), "");
    EXPECT_EQ(table[0].Name.Text(), "A");
}

TEST(HighscoreFile, DefaultFileInAMissingFolderFails)
{
    TempDir dir;
    HighscoreTable table{};
    // The parent folder is not created on the way; the call reports the name as invalid.
    EXPECT_EQ(ErrorText([&] { CreateDefaultHighscoreFile(dir / "gone" / "Highscore.cmz", table); }), "Ungültiger Dateiname");
}

TEST(HighscoreFile, RecordLayoutIsLengthNameFieldAndLittleEndianScore)
{
    HighscoreEntry e;
    // Bytes starts with the length byte, so index 9 is also offset 9 in the record. The six
    // characters of the name take offsets 1 to 6, which leaves two zeros at 7 and 8 before the z.
    e.Name.Bytes[9] = 'z'; // a leftover behind the name is written as it stands
    e.Name.Assign("J\xFCrgen");
    e.Score = -2;
    const Record r = EncodeRecord(e);
    const std::string expected = Rec("J\xFCrgen", -2, std::string(2, '\0') + "z");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data()), r.size()), expected);

    const HighscoreEntry back = DecodeRecord(r);
    EXPECT_EQ(back.Name.Bytes, e.Name.Bytes);
    EXPECT_EQ(back.Score, -2);

    HighscoreEntry big;
    big.Score = 0x12345678;
    const Record rb = EncodeRecord(big);
    // The score takes offsets 256 to 259, lowest byte first: 0x12345678 is stored as 78 56 34 12.
    EXPECT_EQ(static_cast<int>(rb[256]), 0x78);
    EXPECT_EQ(static_cast<int>(rb[259]), 0x12);
}

TEST(HighscoreFile, WriteThenReadGivesTheSameTable)
{
    TempDir dir;
    const HighscoreTable t = Filled();
    WriteHighscoreFile(dir / "h", t);
    EXPECT_EQ(ReadBytes(dir / "h").size(), kFileSize);
    HighscoreTable back{};
    ReadHighscoreFile(dir / "h", back);
    // Comparing the whole name field also covers the length byte and the bytes behind the name.
    for (std::size_t i = 0; i < kPlaces; ++i) {
        EXPECT_EQ(back[i].Name.Bytes, t[i].Name.Bytes);
        EXPECT_EQ(back[i].Score, t[i].Score);
    }
}

// Files of other lengths: fewer records supply only their places, more are
// ignored beyond the fifth, an incomplete record fails.
TEST(HighscoreFile, ReadingFilesOfOtherLengths)
{
    struct Case {
        const char* what;
        std::string file;
        std::string error;      // empty: reads fine
        std::string firstNames; // names of the five places afterwards
    };
    const std::string three = Rec("x", 3) + Rec("y", 2) + Rec("z", 1);
    // The file may end after a whole record, but the first record must be there, so an empty file
    // fails while three records read fine. Records are taken over one by one: with 260 + 100 bytes
    // the first place already holds x when the second fails, giving xBCDE. Reading stops after the
    // fifth record, so the junk behind it is never noticed.
    const Case cases[] = {
        {"three records", three, "", "xyzDE"},
        {"seven records", three + Rec("u", 0) + Rec("v", -1) + Rec("w", 9) + Rec("q", 9), "", "xyzuv"},
        {"five and a stub", three + Rec("u", 0) + Rec("v", -1) + "junk", "", "xyzuv"},
        {"empty", "", "Versuch hinter dem Dateiende zu lesen", "ABCDE"},
        {"ends inside record 2", Rec("x", 3) + std::string(100, 'y'), "Versuch hinter dem Dateiende zu lesen", "xBCDE"},
        {"one byte", "\x01", "Versuch hinter dem Dateiende zu lesen", "ABCDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir / "h", c.file);
        // Filled afresh for each case, so the letters left over in the names show which places the
        // read skipped.
        HighscoreTable table = Filled();
        const std::string err = ErrorText([&] { ReadHighscoreFile(dir / "h", table); });
        EXPECT_EQ(err, c.error.empty() ? "(no error)" : c.error);
        std::string names;
        for (const auto& e : table)
            names += e.Name.Text();
        EXPECT_EQ(names, c.firstNames);
        EXPECT_EQ(ReadBytes(dir / "h"), c.file); // reading never changes the file
    }
}

TEST(HighscoreFile, ReadingKeepsTheBytesBehindTheNameAndTakesAnyLength)
{
    TempDir dir;
    std::string rec = Rec("Bo", 7, "exander");
    std::string bad = Rec("", -5, std::string(255, '\xFF'));
    // Length 255 uses the whole name field, and the score behind it must still come out as -5.
    bad[0] = '\xFF'; // 255 characters, all 0xFF
    WriteBytes(dir / "h", rec + bad);
    HighscoreTable table{};
    ReadHighscoreFile(dir / "h", table);
    EXPECT_EQ(table[0].Name.Text(), "Bo");
    // Offset 0 holds the length 2 and offsets 1 and 2 hold Bo, so offset 3 is the first byte
    // behind the name.
    EXPECT_EQ(EncodeRecord(table[0])[3], std::byte{'e'});
    EXPECT_EQ(table[1].Name.Text(), std::string(255, '\xFF'));
    EXPECT_EQ(table[1].Score, -5);
}

TEST(HighscoreFile, AMissingFileIsNotFound)
{
    TempDir dir;
    HighscoreTable table{};
    // Reading does not create the default file; absence has a message of its own.
    EXPECT_EQ(ErrorText([&] { ReadHighscoreFile(dir / "Highscore.cmz", table); }), "Datei nicht gefunden");
}
