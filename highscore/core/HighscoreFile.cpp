#include "highscore/core/HighscoreFile.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "platform/base/RecordFile.h"

namespace highscore {

void ShortName::Assign(std::string_view cp1252)
{
    const std::size_t n = std::min(cp1252.size(), kNameCapacity);
    // QUIRK: the bytes behind the new name keep what the place held before, as the original's records do.
    Bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(Bytes.data() + 1, cp1252.data(), n);
}

Record EncodeRecord(const HighscoreEntry& entry)
{
    Record r{};
    std::memcpy(r.data(), entry.Name.Bytes.data(), entry.Name.Bytes.size());
    const auto score = static_cast<std::uint32_t>(entry.Score);
    for (int i = 0; i < 4; ++i)
        r[256 + i] = static_cast<std::byte>((score >> (8 * i)) & 0xFF);
    return r;
}

HighscoreEntry DecodeRecord(std::span<const std::byte, kRecordSize> record)
{
    HighscoreEntry e;
    std::memcpy(e.Name.Bytes.data(), record.data(), e.Name.Bytes.size());
    std::uint32_t score = 0;
    for (int i = 0; i < 4; ++i)
        score |= static_cast<std::uint32_t>(record[256 + i]) << (8 * i);
    e.Score = static_cast<std::int32_t>(score);
    return e;
}

void ReadHighscoreFile(const std::filesystem::path& path, HighscoreTable& table)
{
    platform::RecordFile file(path, kRecordSize);
    Record r;
    std::size_t count = 0;
    do {
        file.Read(r);
        table[count++] = DecodeRecord(r);
    } while (count < kPlaces && !file.Eof());
    file.Close();
}

void WriteHighscoreFile(const std::filesystem::path& path, const HighscoreTable& table, const platform::ReplaceOps& ops)
{
    std::array<std::byte, kFileSize> image;
    for (std::size_t i = 0; i < kPlaces; ++i) {
        const Record r = EncodeRecord(table[i]);
        std::copy(r.begin(), r.end(), image.begin() + static_cast<std::ptrdiff_t>(i * kRecordSize));
    }
    platform::ReplaceFile(path, image, ops);
}

void CreateDefaultHighscoreFile(const std::filesystem::path& path, HighscoreTable& table, const platform::ReplaceOps& ops)
{
    // A dangling link counts as a file, too: nothing of the player's is
    // replaced. Any other failure to look goes on to the write, which then
    // says what is wrong. (lstat rather than std::filesystem: its error
    // reporting brings a whole printf into the browser's build.)
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return;
    for (auto& entry : table) {
        entry.Name.Assign("leer");
        entry.Score = 0;
    }
    WriteHighscoreFile(path, table, ops);
}

} // namespace highscore
