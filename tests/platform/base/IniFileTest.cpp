/*
 * Checks reading and writing one integer in an INI file, byte for byte on the writing side. Table
 * cases put a text on disk, run a short-lived IniFile on it and compare the whole file or the
 * value read. The reading tests pass 1 as the default, so an expected 1 means the text was not
 * accepted. The remaining tests cover files that can't be used: missing, a directory, too large,
 * in a missing folder or marked read-only, where reading falls back quietly but writing has to
 * throw and leave the file alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "platform/base/Errors.h"
#include "platform/base/IniFile.h"
#include "tests/support/IniFileFixture.h"

namespace fs = std::filesystem;
using platform::IniFile;

namespace {

class IniTest : public IniFileFixture {};

struct WriteCase {
    const char* name;
    // A null pointer and an empty text are different cases: the first leaves the file uncreated.
    const char* before; // nullptr: no file
    const char* after;
};

// TEST_P needs the parameter interface, and the INI fixture brings file, Put and Get.
class IniWrite : public IniTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(IniWrite, OnlyTheKeyLineChanges)
{
    const WriteCase& c = GetParam();
    if (c.before)
        Put(c.before);
    IniFile(file).WriteInteger("PICS", "LastPicture", 7);
    EXPECT_EQ(Get(), c.after);
}

// Names match without regard to case, but the key's line is written anew in the caller's spelling:
// "lastpicture = 12" becomes "LastPicture=7" while "[pics]" stays. A new key goes before the blank
// line that ends its section. A last line without a line end gets one before a section is added.
// With two [PICS] sections the first takes the key, even if the second already has it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWrite,
    ::testing::Values(WriteCase{"NoFile", nullptr, "[PICS]\nLastPicture=7\n"},
                      WriteCase{"EmptyFile", "", "[PICS]\nLastPicture=7\n"},
                      WriteCase{"ReplaceValue", "[PICS]\nLastPicture=3\n", "[PICS]\nLastPicture=7\n"},
                      WriteCase{"KeepsOthersAndComments", "; mine\n[Other]\nA=1\n\n[pics]\nX=2\nlastpicture = 12\nY=3\n",
                                "; mine\n[Other]\nA=1\n\n[pics]\nX=2\nLastPicture=7\nY=3\n"},
                      WriteCase{"AddsKeyAtEndOfSection", "[PICS]\nX=2\n\n[Next]\nB=1\n",
                                "[PICS]\nX=2\nLastPicture=7\n\n[Next]\nB=1\n"},
                      WriteCase{"AddsSectionAtEnd", "[Other]\nA=1", "[Other]\nA=1\n[PICS]\nLastPicture=7\n"},
                      WriteCase{"KeepsCrLf", "[PICS]\r\nLastPicture=1\r\nZ=9\r\n", "[PICS]\r\nLastPicture=7\r\nZ=9\r\n"},
                      WriteCase{"FirstSectionOnly", "[PICS]\nA=1\n[PICS]\nLastPicture=5\n",
                                "[PICS]\nA=1\nLastPicture=7\n[PICS]\nLastPicture=5\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* name;
    // A std::string and not a char pointer, because the Garbage case contains a zero byte.
    std::string text;
    int expected;
};

class IniRead : public IniTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, LastPicture)
{
    Put(GetParam().text);
    EXPECT_EQ(IniFile(file).ReadInteger("PICS", "LastPicture", 1), GetParam().expected);
}

// "$1F" is hexadecimal: 1 * 16 + 15 = 31. Numbers with text after them or too large for an int
// count as no number at all, so "7a" gives 1 and not 7. Garbage states its length because the text
// goes on after the zero byte; 16 bytes end it after "[[[", without a line end.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead,
                         ::testing::Values(ReadCase{"Plain", "[PICS]\nLastPicture=7\n", 7},
                                           ReadCase{"CaseAndSpaces", "  [ pics ]  \r\n  LASTPICTURE =  12 \r\n", 12},
                                           ReadCase{"Negative", "[PICS]\nLastPicture=-3\n", -3},
                                           ReadCase{"Hex", "[PICS]\nLastPicture=$1F\n", 31},
                                           ReadCase{"NotANumber", "[PICS]\nLastPicture=sieben\n", 1},
                                           ReadCase{"TrailingText", "[PICS]\nLastPicture=7a\n", 1},
                                           ReadCase{"Empty", "[PICS]\nLastPicture=\n", 1},
                                           ReadCase{"Overflow", "[PICS]\nLastPicture=99999999999\n", 1},
                                           ReadCase{"OtherSection", "[X]\nLastPicture=4\n", 1},
                                           ReadCase{"Garbage", std::string("\x01\xff\xfe[PI\0CS]\n=\n[[[\n", 16), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniTest, MissingOrUnreadableFilesGiveTheDefault)
{
    EXPECT_EQ(IniFile(file).ReadInteger("PICS", "LastPicture", 1), 1);
    fs::create_directory(file); // a directory where the file should be
    EXPECT_EQ(IniFile(file).ReadInteger("PICS", "LastPicture", 1), 1);
}

TEST_F(IniTest, HugeFileReadsAsDefaultAndIsNeverRewritten)
{
    {
        std::ofstream out(file, std::ios::binary);
        out << "[PICS]\nLastPicture=9\n";
        // The two lines before it take 21 bytes, so the file is 21 over the limit. The valid 9 at
        // its start must not be read either.
        out << std::string(IniFile::kMaxFileSize, 'x');
    }
    const auto size = fs::file_size(file);
    EXPECT_EQ(IniFile(file).ReadInteger("PICS", "LastPicture", 1), 1);
    // A rewrite that lacks the unread part would lose it, so writing refuses where reading gives
    // the default.
    EXPECT_THROW(IniFile(file).WriteInteger("PICS", "LastPicture", 2), platform::EIniFileException);
    EXPECT_EQ(fs::file_size(file), size);
}

TEST_F(IniTest, FailedWriteNamesTheFile)
{
    const fs::path missing = dir / "no" / "such" / "Chromalia.ini";
    try {
        IniFile(missing).WriteInteger("PICS", "LastPicture", 2);
        FAIL() << "no error";
    } catch (const platform::EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "nach " + missing.string() + " kann nicht geschrieben werden");
    }
}

// The rename that replaces the file would get past a read-only mark, for
// root even past the permissions: a marked file is refused and kept.
TEST_F(IniTest, ReadOnlyFileIsRefusedAndKept)
{
    // None of these modes has a write bit for anyone; 0555 shows that execute bits make no
    // difference.
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0400), fs::perms(0555)}) {
        Put("[PICS]\nLastPicture=3\n");
        fs::permissions(file, mode);
        try {
            IniFile(file).WriteInteger("PICS", "LastPicture", 7);
            ADD_FAILURE() << "no error for mode " << std::oct << static_cast<int>(mode);
        } catch (const platform::EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "nach " + file.string() + " kann nicht geschrieben werden");
        }
        EXPECT_EQ(Get(), "[PICS]\nLastPicture=3\n");
        EXPECT_EQ(fs::status(file).permissions(), mode);
        // The file alone is left: refusing must not leave a copy in the folder either.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        // The next round's Put has to write the file again, which the read-only mode would stop
        // for an ordinary user.
        fs::permissions(file, fs::perms(0644));
    }
    // Writable for its owner alone is enough.
    fs::permissions(file, fs::perms(0600));
    IniFile(file).WriteInteger("PICS", "LastPicture", 7);
    EXPECT_EQ(Get(), "[PICS]\nLastPicture=7\n");
}

TEST(StrToIntDef, HexWrapsLikeTheOriginalConversion)
{
    // Hexadecimal may fill all 32 bits, so 0xFFFFFFFF becomes -1. Decimal must fit the signed
    // range: 2147483648 is one too many and gives the default, while -2147483648 is the lowest
    // value that fits. A sign without digits gives the default too.
    EXPECT_EQ(platform::StrToIntDef("0xFFFFFFFF", 1), -1);
    EXPECT_EQ(platform::StrToIntDef("+42", 1), 42);
    EXPECT_EQ(platform::StrToIntDef("-", 1), 1);
    EXPECT_EQ(platform::StrToIntDef("2147483648", 1), 1);
    EXPECT_EQ(platform::StrToIntDef("-2147483648", 1), INT32_MIN);
}

} // namespace
