// mkresdll: makes a PE resource-only DLL from files.
//   mkresdll -o <out.dll> [--language <number>] [--] <type> <name> <file> [...]
// A type or name of digits is a number (2 = bitmap); other names are stored
// in upper case. For type 2 a .bmp file is stored as its bare DIB.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/reswriter/ResDllWriter.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::byte> ReadFile(const fs::path& path)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        throw reswriter::WriteError("cannot read " + path.string() + ": " + ec.message());
    if (size > reswriter::kMaxDllSize)
        throw reswriter::WriteError(path.string() + " is too large");
    std::vector<std::byte> data(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        throw reswriter::WriteError("cannot read " + path.string());
    return data;
}

int Usage()
{
    std::cerr << "usage: mkresdll -o <out.dll> [--language <number>] <type> <name> <file> [...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    fs::path output;
    std::uint16_t language = reswriter::kLangGerman;
    fs::path temp;
    std::size_t i = 0;
    try {
        for (; i < args.size() && args[i].starts_with("-"); ++i) {
            if (args[i] == "--") {
                ++i;
                break;
            }
            if (args[i] == "-o" && i + 1 < args.size())
                output = args[++i];
            else if (args[i] == "--language" && i + 1 < args.size())
                language = static_cast<std::uint16_t>(std::stoul(args[++i], nullptr, 0));
            else
                return Usage();
        }
        if (output.empty() || (args.size() - i) % 3 != 0)
            return Usage();

        std::vector<reswriter::Resource> resources;
        for (; i < args.size(); i += 3) {
            reswriter::Resource r;
            r.Type = reswriter::ParseId(args[i]);
            r.Name = reswriter::ParseId(args[i + 1]);
            r.Language = language;
            r.Data = ReadFile(args[i + 2]);
            const bool bmpFile = r.Data.size() >= 2 && r.Data[0] == std::byte{'B'} && r.Data[1] == std::byte{'M'};
            if (r.Type == reswriter::Id{reswriter::kTypeBitmap, {}} && bmpFile)
                r.Data = reswriter::DibFromBmpFile(r.Data);
            resources.push_back(std::move(r));
        }
        const std::vector<std::byte> dll = reswriter::WriteResourceDll(resources);

        // Written beside the target and renamed, so a failed run never
        // leaves a half-written library behind.
        temp = output.string() + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(dll.data()), static_cast<std::streamsize>(dll.size()));
            if (!out.flush())
                throw reswriter::WriteError("cannot write " + temp.string());
        }
        fs::rename(temp, output);
    } catch (const std::exception& e) {
        std::cerr << "mkresdll: " << e.what() << "\n";
        std::error_code ec;
        if (!temp.empty())
            fs::remove(temp, ec);
        return 1;
    }
    return 0;
}
