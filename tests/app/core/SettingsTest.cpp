/*
 * Checks how Settings reads its values from an INI file and writes them back. The read cases are
 * table rows: each puts its text in place, or none, builds a Settings on the file and compares the
 * getters with the row. The write tests start from known contents, call the writers and compare
 * the whole file text, so a change outside the written key shows up too. Getters and file are
 * checked separately because the object keeps values of its own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include <unistd.h>

#include "app/core/Settings.h"
#include "platform/base/Errors.h"
#include "tests/support/IniFileFixture.h"

namespace fs = std::filesystem;
using chromalia::Settings;

namespace {

class SettingsFile : public IniFileFixture {};

struct ReadCase {
    // Becomes the end of the test's name, so GoogleTest needs it unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* text; // nullptr: no file
    int lastPicture;
    bool onlySolvable;
};

class SettingsRead : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsRead, EveryKeyWithItsDefault)
{
    if (GetParam().text)
        Put(GetParam().text);
    const Settings settings(file);
    EXPECT_EQ(settings.LastPicture(), GetParam().lastPicture);
    EXPECT_EQ(settings.OnlySolvable(), GetParam().onlySolvable);
}

// Without a usable value LastPicture is 1 and OnlySolvable false; that covers a missing file, a
// missing key, a key in the other section and text that is no number. Numbers are not clamped, so
// -40 stays -40, and 2 switches the option on as 1 does. A leading $ marks hexadecimal: $1E is 1 *
// 16 + 14 = 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(ReadCase{"NoFile", nullptr, 1, false}, ReadCase{"PicturesOnly", "[PICS]\nLastPicture=7\n", 7, false},
                      ReadCase{"Both", "[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\n", 7, true},
                      ReadCase{"OutOfRangeIsTakenAsItIs", "[PICS]\nLastPicture=-40\n", -40, false},
                      ReadCase{"Off", "[OPTIONS]\nOnlySolvable=0\n", 1, false},
                      ReadCase{"NotANumber", "[PICS]\nLastPicture=sieben\n[OPTIONS]\nOnlySolvable=ja\n", 1, false},
                      ReadCase{"AnyOtherNumberIsOnAndCaseIsIgnored", "[options]\nonlysolvable=2\n[pics]\nlastpicture=$1E\n", 30,
                               true},
                      ReadCase{"KeysInTheWrongSections", "[OPTIONS]\nLastPicture=5\n[PICS]\nOnlySolvable=1\n", 1, false},
                      ReadCase{"Binary", "\x01\xff[PICS\0\nLastPicture=9", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, EachWriteChangesOnlyItsOwnKey)
{
    // The CRLF endings and the comment line must survive, and the [OPTIONS] section added by the
    // first write must take up CRLF as well.
    Put("; mine\r\n[PICS]\r\nLastPicture=7\r\n");
    Settings settings(file);
    settings.WriteOnlySolvable(true);
    EXPECT_EQ(Get(), "; mine\r\n[PICS]\r\nLastPicture=7\r\n[OPTIONS]\r\nOnlySolvable=1\r\n");
    settings.WriteLastPicture(12);
    settings.WriteOnlySolvable(false);
    EXPECT_EQ(Get(), "; mine\r\n[PICS]\r\nLastPicture=12\r\n[OPTIONS]\r\nOnlySolvable=0\r\n");
    EXPECT_EQ(settings.LastPicture(), 12);
    EXPECT_FALSE(settings.OnlySolvable());
    // A second object has only the file to go by, so this shows that the values were stored and
    // not just remembered.
    const Settings again(file);
    EXPECT_EQ(again.LastPicture(), 12);
    EXPECT_FALSE(again.OnlySolvable());
}

TEST_F(SettingsFile, WritingWithoutAFileCreatesIt)
{
    // No Put comes first, so the write starts from nothing; the new file gets plain LF endings.
    Settings settings(file);
    settings.WriteLastPicture(7);
    EXPECT_EQ(Get(), "[PICS]\nLastPicture=7\n");
}

TEST_F(SettingsFile, AFailedWriteKeepsTheFileAndTheValue)
{
    Put("[PICS]\nLastPicture=3\n");
    // A copy of the system's operations with only Write exchanged: it fails as on a full disk,
    // while the other steps of the replacement stay real.
    platform::ReplaceOps full = platform::SystemReplaceOps();
    full.Write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    Settings settings(file, full);
    try {
        settings.WriteLastPicture(9);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "nach " + file.string() + " kann nicht geschrieben werden");
    }
    // The value in memory must still match the file after the failure, 3 and not the 9 that never
    // got there.
    EXPECT_EQ(settings.LastPicture(), 3);
    EXPECT_EQ(Get(), "[PICS]\nLastPicture=3\n");
    // The settings file must be the only entry; a temporary file left behind by the failed write
    // would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

} // namespace

namespace {

struct MotionCase {
    const char* name;
    const char* text; // nullptr: no file
    // Empty means no choice was stored, which is different from a stored false.
    std::optional<bool> chosen;
};

// GoogleTest finds this by argument lookup and prints the row's name in messages instead of its
// raw bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class ReducedMotionRead : public SettingsFile, public ::testing::WithParamInterface<MotionCase> {};

// Only a value the player stored counts as a choice; anything else leaves it
// to the desktop.
TEST_P(ReducedMotionRead, ChoiceOrNone)
{
    if (GetParam().text)
        Put(GetParam().text);
    EXPECT_EQ(Settings(file).ReducedMotion(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReducedMotionRead,
                         ::testing::Values(MotionCase{"NoFile", nullptr, std::nullopt},
                                           MotionCase{"OtherOptionsOnly", "[OPTIONS]\nOnlySolvable=1\n", std::nullopt},
                                           MotionCase{"On", "[OPTIONS]\nOnlySolvable=0\nReducedMotion=1\n", true},
                                           MotionCase{"Off", "[options]\nreducedmotion=0\n", false},
                                           MotionCase{"Empty", "[OPTIONS]\nReducedMotion=\n", std::nullopt},
                                           MotionCase{"NotANumber", "[OPTIONS]\nReducedMotion=ja\n", std::nullopt},
                                           MotionCase{"KeyInAnotherSection", "[PICS]\nReducedMotion=1\n", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ReducedMotionIsWrittenBesideTheOtherOptions)
{
    Put("[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\n");
    Settings settings(file);
    settings.WriteReducedMotion(false);
    // The new key joins the existing [OPTIONS] section; a second section of that name would fail
    // the comparison.
    EXPECT_EQ(Get(), "[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\nReducedMotion=0\n");
    // Holds only for a stored false, since an empty optional does not equal false.
    EXPECT_EQ(settings.ReducedMotion(), false);
    settings.WriteReducedMotion(true);
    EXPECT_EQ(Settings(file).ReducedMotion(), true);
    EXPECT_TRUE(Settings(file).OnlySolvable());
}

} // namespace
