// mkresdll: makes a PE resource-only DLL from files.
//   mkresdll -o <out.dll> [--language <number>] [--] <type> <name> <file> [...]
// A type or name of digits is a number (2 = bitmap); other names are stored
// in upper case. For type 2 a .bmp file is stored as its bare DIB.
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "tools/artkit/Tool.h"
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

// Written beside the target and renamed, so a failed run never leaves a
// half-written library behind.
void WriteAtomically(const fs::path& output, const std::vector<std::byte>& dll)
{
    const fs::path temp = output.string() + ".tmp";
    try {
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(dll.data()), static_cast<std::streamsize>(dll.size()));
            if (!out.flush())
                throw reswriter::WriteError("cannot write " + temp.string());
        }
        fs::rename(temp, output);
    } catch (...) {
        std::error_code ec;
        fs::remove(temp, ec);
        throw;
    }
}

void MakeDll(std::span<const std::string> args)
{
    fs::path output;
    std::uint16_t language = reswriter::kLangGerman;
    std::size_t i = 0;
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
            throw artkit::UsageError();
    }
    if (output.empty() || (args.size() - i) % 3 != 0)
        throw artkit::UsageError();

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
    WriteAtomically(output, reswriter::WriteResourceDll(resources));
}

} // namespace

int main(int argc, char** argv)
{
    return artkit::RunTool(argc, argv, "mkresdll -o <out.dll> [--language <number>] <type> <name> <file> [...]", MakeDll);
}
