#include "platform/resources/PeResources.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;

std::uint16_t U16(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(d[at]) | (static_cast<unsigned>(d[at + 1]) << 8));
}
std::uint32_t U32(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint32_t>(U16(d, at)) | (static_cast<std::uint32_t>(U16(d, at + 2)) << 16);
}
bool Fits(std::span<const std::byte> d, std::size_t at, std::size_t len) { return at <= d.size() && len <= d.size() - at; }

struct Section {
    std::uint32_t VirtualAddress;
    std::uint32_t VirtualSize;
    std::uint32_t RawOffset;
    std::uint32_t RawSize;
};

// File range [offset, offset + size) of size bytes at rva, when the file holds them.
std::optional<std::size_t> MapRva(const std::vector<Section>& sections, std::uint32_t rva, std::uint32_t size)
{
    for (const Section& s : sections) {
        const std::uint32_t extent = std::max(s.VirtualSize, s.RawSize);
        if (rva < s.VirtualAddress || rva - s.VirtualAddress >= extent)
            continue;
        const std::uint32_t delta = rva - s.VirtualAddress;
        if (delta > s.RawSize || size > s.RawSize - delta)
            return std::nullopt;
        return std::size_t{s.RawOffset} + delta;
    }
    return std::nullopt;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Walker {
public:
    Walker(std::span<const std::byte> rsrc, const std::vector<Section>& sections) : rsrc_(rsrc), sections_(sections) {}

    // Three levels: type, name, language. Deeper nesting does not exist in a
    // resource directory, so a loop ends here at the latest; the work budget
    // bounds directories that point back at themselves.
    void Directory(std::uint32_t at, int level, const ResId& type, const ResId& name)
    {
        if (!Fits(rsrc_, at, 16))
            return;
        const std::size_t count = std::size_t{U16(rsrc_, at + 12)} + U16(rsrc_, at + 14);
        for (std::size_t i = 0; i < count && work_ < kPeMaxWalkWork; ++i) {
            ++work_;
            const std::size_t entry = at + 16 + 8 * i;
            if (!Fits(rsrc_, entry, 8))
                return;
            const std::uint32_t id = U32(rsrc_, entry);
            const std::uint32_t target = U32(rsrc_, entry + 4);
            const bool subdirectory = (target & kHighBit) != 0;
            std::optional<ResId> key = Key(id, level < 2);
            if (!key || subdirectory != (level < 2))
                continue;
            if (level == 0)
                Directory(target & ~kHighBit, 1, *key, {});
            else if (level == 1)
                Directory(target & ~kHighBit, 2, type, *key);
            else
                Leaf(target, type, name, key->Id);
        }
    }

    std::vector<PeResource> Found;

private:
    std::optional<ResId> Key(std::uint32_t id, bool namesAllowed)
    {
        if ((id & kHighBit) == 0)
            return ResId::Num(static_cast<std::uint16_t>(id));
        if (!namesAllowed)
            return std::nullopt;
        const std::size_t at = id & ~kHighBit;
        if (!Fits(rsrc_, at, 2))
            return std::nullopt;
        const std::size_t length = U16(rsrc_, at);
        if (length == 0 || !Fits(rsrc_, at + 2, 2 * length) || length > kPeMaxWalkWork - work_)
            return std::nullopt;
        work_ += length;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            std::uint32_t unit = U16(rsrc_, at + 2 + 2 * i);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
                const std::uint32_t low = U16(rsrc_, at + 4 + 2 * i);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (unit == 0 || (unit >= 0xD800 && unit < 0xE000))
                unit = 0xFFFD;  // no NUL inside names, no lone surrogates
            AppendUtf8(text, unit);
        }
        return ResId::Str(text);
    }

    void Leaf(std::uint32_t at, const ResId& type, const ResId& name, std::uint16_t language)
    {
        if (!Fits(rsrc_, at, 16))
            return;
        const std::uint32_t rva = U32(rsrc_, at);
        const std::uint32_t size = U32(rsrc_, at + 4);
        const std::optional<std::size_t> offset = MapRva(sections_, rva, size);
        if (!offset)
            return;
        Found.push_back(PeResource{type, name, language, *offset, size});
    }

    std::span<const std::byte> rsrc_;
    const std::vector<Section>& sections_;
    std::size_t work_ = 0;
};

} // namespace

std::optional<std::vector<PeResource>> ReadPeResources(std::span<const std::byte> file)
{
    if (!Fits(file, 0, 64) || file[0] != std::byte{'M'} || file[1] != std::byte{'Z'})
        return std::nullopt;
    const std::size_t pe = U32(file, 0x3C);
    if (!Fits(file, pe, 24) || U32(file, pe) != 0x00004550u)  // "PE\0\0"
        return std::nullopt;
    const std::size_t coff = pe + 4;
    const std::uint16_t machine = U16(file, coff);
    const std::uint16_t sectionCount = U16(file, coff + 2);
    const std::size_t optionalSize = U16(file, coff + 16);
    const std::uint16_t characteristics = U16(file, coff + 18);
    constexpr std::uint16_t kExecutable = 0x0002;
    constexpr std::uint16_t kDll = 0x2000;
    if (machine != 0x014C || (characteristics & (kExecutable | kDll)) != (kExecutable | kDll))
        return std::nullopt;
    if (sectionCount == 0 || sectionCount > kPeMaxSections)
        return std::nullopt;

    const std::size_t optional = coff + 20;
    if (optionalSize < 96 || !Fits(file, optional, optionalSize) || U16(file, optional) != 0x010B)  // PE32
        return std::nullopt;
    const std::uint32_t directoryCount = U32(file, optional + 92);
    std::uint32_t rsrcRva = 0;
    std::uint32_t rsrcSize = 0;
    if (directoryCount > 2 && 96 + 3 * 8 <= optionalSize) {
        rsrcRva = U32(file, optional + 96 + 16);
        rsrcSize = U32(file, optional + 96 + 20);
    }

    const std::size_t table = optional + optionalSize;
    if (!Fits(file, table, std::size_t{sectionCount} * 40))
        return std::nullopt;
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t s = table + 40 * i;
        Section section{U32(file, s + 12), U32(file, s + 8), U32(file, s + 20), U32(file, s + 16)};
        if (section.RawSize == 0)
            section.RawOffset = 0;
        else if (!Fits(file, section.RawOffset, section.RawSize))
            return std::nullopt;  // the loader refuses images cut short
        sections.push_back(section);
    }

    std::vector<PeResource> found;
    if (rsrcRva == 0 || rsrcSize == 0)
        return found;  // a library without resources: valid, only empty
    // The directory's own offsets may reach to the end of its section.
    std::optional<std::span<const std::byte>> rsrc;
    for (const Section& s : sections) {
        if (rsrcRva >= s.VirtualAddress && rsrcRva - s.VirtualAddress < s.RawSize) {
            rsrc = file.subspan(s.RawOffset + (rsrcRva - s.VirtualAddress), s.RawSize - (rsrcRva - s.VirtualAddress));
            break;
        }
    }
    if (!rsrc || rsrc->size() < 16)
        return std::nullopt;
    Walker walker(*rsrc, sections);
    walker.Directory(0, 0, {}, {});
    return std::move(walker.Found);
}

} // namespace platform
