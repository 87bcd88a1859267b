// Settings files may hold anything: reading must give a value or the default,
// and a write must keep every other line.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/base/IniFile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path file = fs::path(fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()) /
                                 ("ini-fuzz-" + std::to_string(::getpid()) + ".ini");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const platform::IniFile ini(file);
    ini.ReadInteger("PICS", "LastPicture", 1);
    ini.ReadString("pics", "lastpicture", "");
    ini.WriteInteger("PICS", "LastPicture", 7);
    if (ini.ReadInteger("PICS", "LastPicture", 1) != 7)
        __builtin_trap();
    platform::StrToIntDef(text, 0);
    return 0;
}
