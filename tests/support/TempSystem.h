#pragma once
// Start-up answered from a temporary folder that stands in for the
// program's; the picture and sound libraries are the ones the build made.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/SystemQueries.h"

struct TempSystem : platform::SystemQueries {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("chromalia-window-" + std::to_string(::getpid()));
    TempSystem()
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~TempSystem() override { std::filesystem::remove_all(dir); }
    std::filesystem::path ProgramDirectory() const override { return dir; }
    std::vector<std::filesystem::path> LibrarySearchPath() const override { return libraryPath; }
    std::vector<std::filesystem::path> libraryPath{CHROMALIA_RUNTIME_DIR};
    std::string Ini() const
    {
        std::ifstream in(dir / "Chromalia.ini", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};
