#pragma once
// The highscore table and its file "Highscore.cmz": five records of 260 bytes,
// place 1 first, no header.
//
// Record layout: name length L (1 byte), 255 name bytes (Windows-1252; only
// the first L mean anything), score (signed 32-bit, little-endian).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/base/FileReplace.h"

namespace highscore {

inline constexpr std::size_t kPlaces = 5;
inline constexpr std::size_t kNameCapacity = 255;
inline constexpr std::size_t kRecordSize = 260;
inline constexpr std::size_t kFileSize = kPlaces * kRecordSize;

// A name as the file holds it: a length byte and a fixed field of 255 bytes.
// The bytes behind the length keep whatever stood there before (leftovers of
// longer names); they are written back as they are but never shown.
class ShortName {
public:
    std::size_t Length() const { return Bytes[0]; }
    std::string_view Text() const { return {reinterpret_cast<const char*>(Bytes.data()) + 1, Length()}; }
    // Sets the length byte and the first L bytes (cut to 255); the rest of
    // the field stays as it is.
    void Assign(std::string_view cp1252);

    std::array<unsigned char, 1 + kNameCapacity> Bytes{};
};

struct HighscoreEntry {
    ShortName Name;
    std::int32_t Score = 0;
};

// Places 1 to 5, best first.
using HighscoreTable = std::array<HighscoreEntry, kPlaces>;

using Record = std::array<std::byte, kRecordSize>;
Record EncodeRecord(const HighscoreEntry& entry);
HighscoreEntry DecodeRecord(std::span<const std::byte, kRecordSize> record);

// Reads at most five records into places 1.. in order. The first record is
// read without looking for the end of the file, so an empty file fails with
// code 100, as does one that ends inside a record; places the file doesn't
// supply, and the place whose read failed, keep their contents. Raises
// platform::EInOutError.
void ReadHighscoreFile(const std::filesystem::path& path, HighscoreTable& table);

// Replaces the file with the five entries, leaving the old file whole when
// anything fails. Raises platform::EInOutError.
void WriteHighscoreFile(const std::filesystem::path& path, const HighscoreTable& table,
                        const platform::ReplaceOps& ops = platform::SystemReplaceOps());

// Makes the default file (five times "leer" with 0 points) when nothing
// exists at the path; an existing file is left alone whatever it holds.
void CreateDefaultHighscoreFile(const std::filesystem::path& path, HighscoreTable& table,
                                const platform::ReplaceOps& ops = platform::SystemReplaceOps());

} // namespace highscore
