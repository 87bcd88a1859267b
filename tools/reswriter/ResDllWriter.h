#pragma once
// Writes 32-bit PE resource-only DLLs: the library files beside the program.
// The output is what a resource compiler and linker would make, so the same
// files load with Windows' own loader. Plain C++, no platform dependency.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace reswriter {

// A resource type or name: a number, or a string stored in upper case.
struct Id {
    std::uint16_t Number = 0; // used when Name is empty
    std::string Name;

    bool IsNumber() const { return Name.empty(); }
    friend bool operator==(const Id&, const Id&) = default;
};

// "2" or "#2" is the number 2 (1..65535); anything else is a name, upper-cased
// as resource compilers store it. Throws std::invalid_argument for "" and 0.
Id ParseId(std::string_view text);

inline constexpr std::uint16_t kLangGerman = 0x0407;
inline constexpr std::uint16_t kLangNeutral = 0x0000;
inline constexpr std::uint16_t kTypeBitmap = 2;

struct Resource {
    Id Type;
    Id Name;
    std::uint16_t Language = kLangGerman;
    std::vector<std::byte> Data;
};

// The library file may not exceed what the loader accepts.
inline constexpr std::size_t kMaxDllSize = std::size_t{64} << 20;

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The complete DLL file. Throws WriteError for duplicate (type, name,
// language) entries or an oversized result.
std::vector<std::byte> WriteResourceDll(const std::vector<Resource>& resources);

// The bare DIB of a .bmp file (file header dropped, bits moved up to follow
// the colour table when the file leaves a gap). Throws WriteError when the
// file is not a well-formed BMP.
std::vector<std::byte> DibFromBmpFile(std::span<const std::byte> bmp);

} // namespace reswriter
