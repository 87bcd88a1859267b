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
    fs::path dir = fs::temp_directory_path() / ("options-test-" + std::to_string(::getpid()));
    std::string file = (dir / "Chromalia.ini").string();

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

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
    if (GetParam().text)
        Put(GetParam().text);
    EXPECT_EQ(chromalia::ReadOnlySolvable(file), GetParam().on);
}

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

TEST_F(OptionsFile, WritingAddsItsOwnSectionAndLeavesThePictureAlone)
{
    Put("[PICS]\r\nLastPicture=7\r\n");
    chromalia::WriteOnlySolvable(file, true);
    EXPECT_EQ(Get(), "[PICS]\r\nLastPicture=7\r\n[OPTIONS]\r\nOnlySolvable=1\r\n");
    EXPECT_TRUE(chromalia::ReadOnlySolvable(file));
    chromalia::WriteOnlySolvable(file, false);
    EXPECT_EQ(Get(), "[PICS]\r\nLastPicture=7\r\n[OPTIONS]\r\nOnlySolvable=0\r\n");
    EXPECT_FALSE(chromalia::ReadOnlySolvable(file));
}

TEST_F(OptionsFile, WritingWithoutAFileCreatesIt)
{
    chromalia::WriteOnlySolvable(file, true);
    EXPECT_EQ(Get(), "[OPTIONS]\nOnlySolvable=1\n");
}

} // namespace
