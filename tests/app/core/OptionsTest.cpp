/*
 * Checks how two player options, OnlySolvable and ReducedMotion, are read from and written to an
 * ini file. Each test gets an emptied temporary directory from the fixture, puts in a text or
 * leaves the file missing, and calls the option functions with the path. The parameterised tests
 * only read, while the last three write and compare the whole file byte for byte, so a disturbed
 * neighbouring line shows up. OnlySolvable falls back to false, whereas ReducedMotion keeps
 * "nothing chosen" apart from "off".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/core/Options.h"

namespace fs = std::filesystem;

namespace {

class OptionsFile : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process share the directory, which is why it is emptied around each of
    // them.
    fs::path dir = fs::temp_directory_path() / ("options-test-" + std::to_string(::getpid()));
    std::string file = (dir / "Chromalia.ini").string();

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next read. Binary mode keeps "\r\n" as written, which the line-ending test depends on.
    void Put(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Get() const
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct ReadCase {
    const char* name;
    const char* text; // nullptr: no file
    bool on;
};

class OptionsRead : public OptionsFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OptionsRead, OnlySolvable)
{
    // Without a text nothing is written, and since SetUp left the directory empty, the reader
    // meets a missing file.
    if (GetParam().text)
        Put(GetParam().text);
    EXPECT_EQ(chromalia::ReadOnlySolvable(file), GetParam().on);
}

// Section and key match in either case, and a number other than 0, such as 2, turns the option on.
INSTANTIATE_TEST_SUITE_P(Cases, OptionsRead,
                         ::testing::Values(ReadCase{"NoFile", nullptr, false},
                                           ReadCase{"PicturesOnly", "[PICS]\nLastPicture=7\n", false},
                                           ReadCase{"On", "[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\n", true},
                                           ReadCase{"Off", "[OPTIONS]\nOnlySolvable=0\n", false},
                                           ReadCase{"NotANumber", "[OPTIONS]\nOnlySolvable=ja\n", false},
                                           ReadCase{"AnyOtherNumberIsOn", "[options]\nonlysolvable=2\n", true},
                                           ReadCase{"KeyInAnotherSection", "[PICS]\nOnlySolvable=1\n", false},
                                           ReadCase{"Binary", "\x01\xff[OPTIONS\0\nOnlySolvable=1", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MotionCase {
    const char* name;
    const char* text; // nullptr: no file
    std::optional<bool> chosen;
};

void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class ReducedMotionRead : public OptionsFile, public ::testing::WithParamInterface<MotionCase> {};

// Only a value the player stored counts as a choice; anything else leaves it
// to the desktop.
TEST_P(ReducedMotionRead, ChoiceOrNone)
{
    if (GetParam().text)
        Put(GetParam().text);
    EXPECT_EQ(chromalia::ReadReducedMotion(file), GetParam().chosen);
}

// An empty or non-numeric value gives nullopt rather than false, unlike OnlySolvable, where "ja"
// simply reads as off.
INSTANTIATE_TEST_SUITE_P(Cases, ReducedMotionRead,
                         ::testing::Values(MotionCase{"NoFile", nullptr, std::nullopt},
                                           MotionCase{"OtherOptionsOnly", "[OPTIONS]\nOnlySolvable=1\n", std::nullopt},
                                           MotionCase{"On", "[OPTIONS]\nOnlySolvable=0\nReducedMotion=1\n", true},
                                           MotionCase{"Off", "[options]\nreducedmotion=0\n", false},
                                           MotionCase{"Empty", "[OPTIONS]\nReducedMotion=\n", std::nullopt},
                                           MotionCase{"NotANumber", "[OPTIONS]\nReducedMotion=ja\n", std::nullopt},
                                           MotionCase{"KeyInAnotherSection", "[PICS]\nReducedMotion=1\n", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsFile, ReducedMotionIsWrittenBesideTheOtherOptions)
{
    Put("[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\n");
    chromalia::WriteReducedMotion(file, false);
    EXPECT_EQ(Get(), "[PICS]\nLastPicture=7\n[OPTIONS]\nOnlySolvable=1\nReducedMotion=0\n");
    // Comparing an optional with false fails for nullopt, so this passes only if the 0 was really
    // stored and read.
    EXPECT_EQ(chromalia::ReadReducedMotion(file), false);
    chromalia::WriteReducedMotion(file, true);
    EXPECT_EQ(chromalia::ReadReducedMotion(file), true);
    EXPECT_TRUE(chromalia::ReadOnlySolvable(file));
}

TEST_F(OptionsFile, WritingAddsItsOwnSectionAndLeavesThePictureAlone)
{
    Put("[PICS]\r\nLastPicture=7\r\n");
    chromalia::WriteOnlySolvable(file, true);
    // The added section takes over the file's "\r\n" line endings.
    EXPECT_EQ(Get(), "[PICS]\r\nLastPicture=7\r\n[OPTIONS]\r\nOnlySolvable=1\r\n");
    EXPECT_TRUE(chromalia::ReadOnlySolvable(file));
    chromalia::WriteOnlySolvable(file, false);
    // The second write replaces the value in place; a second OnlySolvable line would break this
    // comparison.
    EXPECT_EQ(Get(), "[PICS]\r\nLastPicture=7\r\n[OPTIONS]\r\nOnlySolvable=0\r\n");
    EXPECT_FALSE(chromalia::ReadOnlySolvable(file));
}

TEST_F(OptionsFile, WritingWithoutAFileCreatesIt)
{
    chromalia::WriteOnlySolvable(file, true);
    EXPECT_EQ(Get(), "[OPTIONS]\nOnlySolvable=1\n");
}

} // namespace
