#pragma once
// The resource directory of a 32-bit PE image (a library file), read from the
// file's bytes as data: nothing in the file is ever executed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/resources/ResourceModule.h"

namespace platform {

struct PeResource {
    ResId Type;
    ResId Name;
    std::uint16_t Language = 0;
    std::size_t Offset = 0; // of the data in the file
    std::size_t Size = 0;
};

// Bounds on what a hostile file can make the walk do.
inline constexpr int kPeMaxSections = 96;
inline constexpr std::size_t kPeMaxWalkWork = std::size_t{1} << 18; // entries plus name characters read and copied

// Where the walk reads its bytes from: the whole file in memory, or the file
// itself, a few bytes at a time.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t Size() const = 0;
    // Fills out from offset at; false when the range lies outside or cannot be read.
    virtual bool Read(std::size_t at, std::span<std::byte> out) const = 0;
};

// Every resource (type, name, language) of a PE32 i386 DLL, in directory
// order; nullopt when the bytes are not such a file. Damaged directory
// entries are left out, the rest stays usable.
std::optional<std::vector<PeResource>> ReadPeResources(const ByteSource& file);
std::optional<std::vector<PeResource>> ReadPeResources(std::span<const std::byte> file);

} // namespace platform
