/*
 * Gives a test a folder that lasts as long as its TempDir, raw reading and writing of files in it,
 * and records put together without the program's own encoder, so expected bytes do not depend on
 * the code being checked.
 */
#pragma once
// Scratch folders and byte images of highscore files for the tests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace hstest {

class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hs-test-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so it needs a writable buffer.
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One 260-byte record built by hand: length byte, the name, the field's
// remaining bytes from `rest` (zero-padded), then the little-endian score.
inline std::string Rec(std::string_view name, std::int32_t score, std::string_view rest = {})
{
    // 1 length byte + 255 name bytes + 4 score bytes; name and rest together must fit the 255.
    std::string r(260, '\0');
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    r.replace(1 + name.size(), rest.size(), rest);
    // Unsigned, so the shifts split negative scores too: -2 gives FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(score);
    for (int i = 0; i < 4; ++i)
        r[256 + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return r;
}

inline std::string Leer() { return Rec("leer", 0); }

inline std::filesystem::path SourceData(std::string_view name)
{
    return std::filesystem::path(CHROMALIA_SOURCE_DIR) / "tests/highscore/data" / name;
}

} // namespace hstest
