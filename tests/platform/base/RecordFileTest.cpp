/*
 * Checks the reading of fixed-size records, the replacing of a whole file, and the numbered I/O
 * errors both of them throw. Most failures go through CodeOf, which turns the exception into its
 * number and checks its texts on the way. The files, folders, links and the FIFO are real ones in
 * a TempDir, since the codes depend on what the system answers for each kind.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Errors.h"
#include "platform/base/RecordFile.h"
#include "tests/highscore/TestFiles.h"

using platform::EInOutError;
using platform::RecordFile;
using namespace hstest;

namespace {

// Gives 0 if nothing was thrown, so a missing error shows up as a wrong code. Other exception
// types pass through and fail the test.
int CodeOf(auto&& action)
{
    try {
        action();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), platform::InOutErrorText(e.ErrorCode));
        EXPECT_EQ(e.what(), platform::German(e.Message()));
        return e.ErrorCode;
    }
    return 0;
}

// Only a view: with AsBytes("new") the temporary string lives to the end of the full expression,
// long enough for the call it is passed to but not for storing the span.
std::span<const std::byte> AsBytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

int FileCount(const std::filesystem::path& dir)
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

} // namespace

TEST(InOutErrorText, GivesTheGermanTextOfEachCode)
{
    EXPECT_EQ(platform::German(platform::InOutErrorText(2)), "Datei nicht gefunden");
    EXPECT_EQ(platform::German(platform::InOutErrorText(3)), "Ungültiger Dateiname");
    EXPECT_EQ(platform::German(platform::InOutErrorText(4)), "Zu viele geöffnete Dateien");
    EXPECT_EQ(platform::German(platform::InOutErrorText(5)), "Dateizugriff verweigert");
    EXPECT_EQ(platform::German(platform::InOutErrorText(100)), "Versuch hinter dem Dateiende zu lesen");
    EXPECT_EQ(platform::German(platform::InOutErrorText(101)), "Zu wenig Speicherplatz");
    EXPECT_EQ(platform::German(platform::InOutErrorText(106)), "Ungültige numerische Eingabe");
    // A code without a text of its own is shown as its number, negative ones included.
    EXPECT_EQ(platform::German(platform::InOutErrorText(1117)), "E/A-Fehler 1117");
    EXPECT_EQ(platform::German(platform::InOutErrorText(-7)), "E/A-Fehler -7");
}

TEST(RecordFile, OpeningFailsWithTheClassicCodes)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    // A missing file is 2, a missing folder on the way to it is 3, and a path that exists but is
    // no regular file is 5.
    EXPECT_EQ(CodeOf([&] { RecordFile f(dir / "missing.cmz", 4); }), 2);
    EXPECT_EQ(CodeOf([&] { RecordFile f(dir / "nofolder" / "x.cmz", 4); }), 3);
    EXPECT_EQ(CodeOf([&] { RecordFile f(dir / "folder", 4); }), 5);
    // A FIFO would block a plain reader forever.
    EXPECT_EQ(CodeOf([&] { RecordFile f(dir / "fifo", 4); }), 5);
}

TEST(RecordFile, ReadsWholeRecordsAndFailsOnAShortOneWithoutTouchingTheBuffer)
{
    TempDir dir;
    WriteBytes(dir / "f", "abcdefghij"); // two records of 4 and a stub of 2
    RecordFile f(dir / "f", 4);
    std::array<std::byte, 4> r{};
    f.Read(r);
    EXPECT_EQ(static_cast<char>(r[0]), 'a');
    EXPECT_FALSE(f.Eof());
    f.Read(r);
    EXPECT_EQ(static_cast<char>(r[3]), 'h');
    // Eof asks for bytes, not for whole records: "ij" is still there, so it is false although the
    // next Read must fail.
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(CodeOf([&] { f.Read(r); }), 100);
    // Still the 'e' of the second record "efgh"; a partial read would have put the 'i' here. The
    // failed Read nevertheless uses up the stub, so Eof is true afterwards.
    EXPECT_EQ(static_cast<char>(r[0]), 'e');
    EXPECT_TRUE(f.Eof());
    f.Close();
}

TEST(ReplaceFile, WritesTheContentAndKeepsThePermissions)
{
    TempDir dir;
    WriteBytes(dir / "f", "old content, longer than the new");
    ::chmod((dir / "f").c_str(), 0640);
    // The new content is shorter than the old, so a file overwritten in place without being cut
    // would show the old tail.
    platform::ReplaceFile(dir / "f", AsBytes("new"));
    EXPECT_EQ(ReadBytes(dir / "f"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "f").c_str(), &st), 0);
    // The mask takes off the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FileCount(dir.Path()), 1);
}

TEST(ReplaceFile, WritesThroughALinkAndKeepsTheLink)
{
    TempDir dir;
    WriteBytes(dir / "real", "old");
    std::filesystem::create_symlink(dir / "real", dir / "link");
    platform::ReplaceFile(dir / "link", AsBytes("new"));
    // Renaming a copy onto the link's own path would put a plain file in its place and leave
    // "real" with the old content.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(ReadBytes(dir / "real"), "new");
}

TEST(ReplaceFile, RefusesAFolderAndAMissingFolder)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "Highscore.cmz");
    EXPECT_EQ(CodeOf([&] { platform::ReplaceFile(dir / "Highscore.cmz", AsBytes("x")); }), 5);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Highscore.cmz"));
    EXPECT_EQ(CodeOf([&] { platform::ReplaceFile(dir / "nofolder" / "Highscore.cmz", AsBytes("x")); }), 3);
    // The folder is the only entry: neither refusal left a copy behind.
    EXPECT_EQ(FileCount(dir.Path()), 1);
}

TEST(ReplaceFile, RefusesAWriteProtectedFileAndAReadOnlyFolder)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions don't apply to root";
    TempDir dir;
    WriteBytes(dir / "f", "old");
    ::chmod((dir / "f").c_str(), 0444);
    // The folder is writable here, so a rename would succeed; the refusal has to come from the
    // file's own mode.
    EXPECT_EQ(CodeOf([&] { platform::ReplaceFile(dir / "f", AsBytes("new")); }), 5);
    EXPECT_EQ(ReadBytes(dir / "f"), "old");

    ::chmod((dir / "f").c_str(), 0644);
    ::chmod(dir.Path().c_str(), 0555);
    // Now the file is writable but its folder is not, and a copy can't be created beside it. The
    // mode is set back afterwards so the folder can be emptied again.
    EXPECT_EQ(CodeOf([&] { platform::ReplaceFile(dir / "f", AsBytes("new")); }), 5);
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(ReadBytes(dir / "f"), "old");
}
