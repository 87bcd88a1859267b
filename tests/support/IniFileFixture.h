/*
 * Each test starts with an empty folder and no settings file; Put replaces the whole file and Get
 * returns it byte for byte, so exact contents can be compared.
 */
#pragma once
// A settings file of a test's own, in a folder made for it and removed after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

class IniFileFixture : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ini-test-" + std::to_string(::getpid()));
    // Built from dir, which must stay declared above it.
    std::filesystem::path file = dir / "Chromalia.ini";

    void SetUp() override
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Put(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string Get() const
    {
        std::ifstream in(file, std::ios::binary);
        // A missing file reads as an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};
