/*
 * Lists the resources of a 32-bit PE DLL by type, name, language and file range, reading it purely
 * as data. ReadPeResources checks the headers, collects the sections and cuts a View of the
 * resource directory out of the section that holds it. A Walker then descends through the
 * directory and has MapRva turn the address in each leaf into a file offset. nullopt means the
 * file is refused, while an accepted file may still give an empty list. The results hold offsets,
 * not pointers, so they may outlive the source.
 */
#include "platform/resources/PeResources.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

// In the first field of a directory entry this bit marks the offset of a name string, in the
// second the offset of a subdirectory.
constexpr std::uint32_t kHighBit = 0x80000000u;

// Borrows the bytes, which must outlive it.
class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::size_t Size() const override { return bytes_.size(); }
    bool Read(std::size_t at, std::span<std::byte> out) const override
    {
        if (at > bytes_.size() || out.size() > bytes_.size() - at)
            return false;
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
        return true;
    }

private:
    std::span<const std::byte> bytes_;
};

// A window [Base, Base + Size) of the file, read field by field. A field that
// cannot be read reads as zero and marks the view as failed; the callers
// check Fits first, so that only happens when the file changes under us.
class View {
public:
    // Neither this nor Sub checks that the window lies inside the file; whoever cuts one has to
    // know that.
    View(const ByteSource& file, std::size_t base, std::size_t size) : file_(&file), base_(base), size_(size) {}

    std::size_t Size() const { return size_; }
    // Subtracts where at + len could wrap around and pass the test.
    bool Fits(std::size_t at, std::size_t len) const { return at <= size_ && len <= size_ - at; }
    std::uint16_t U16(std::size_t at) const
    {
        std::byte b[2]{};
        if (!Fits(at, 2) || !file_->Read(base_ + at, b))
            return 0;
        return static_cast<std::uint16_t>(static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8));
    }
    std::uint32_t U32(std::size_t at) const
    {
        std::byte b[4]{};
        if (!Fits(at, 4) || !file_->Read(base_ + at, b))
            return 0;
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    View Sub(std::size_t at, std::size_t size) const { return View(*file_, base_ + at, size); }

private:
    const ByteSource* file_;
    std::size_t base_;
    std::size_t size_;
};

// The virtual pair places the section in the loaded image, the raw pair in the file.
// ReadPeResources lets a raw range through when it lies inside the file, so what MapRva returns
// does too.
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
        // Either size may be the larger. An address past the raw data but inside the virtual size
        // still finds its section, and is then refused because the file holds no bytes for it.
        const std::uint32_t extent = std::max(s.VirtualSize, s.RawSize);
        if (rva < s.VirtualAddress || rva - s.VirtualAddress >= extent)
            continue;
        const std::uint32_t delta = rva - s.VirtualAddress;
        if (delta > s.RawSize || size > s.RawSize - delta)
            return std::nullopt;
        // With VirtualAddress 0x1000, RawOffset 0x400 and RawSize 0x200, rva 0x1010 has delta 0x10
        // and maps to 0x410, for sizes up to 0x1F0.
        return std::size_t{s.RawOffset} + delta;
    }
    return std::nullopt;
}

// cp must be at most 0x10FFFF and no surrogate, which Key sees to. As an example, 0xE9 becomes
// 0xC3 0xA9.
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

// Entries, name units and copied name bytes all draw on the one budget, work_. Each charge is
// checked beforehand, so work_ stays within kPeMaxWalkWork and the subtractions from it cannot
// wrap. Once it is spent the walk stops and keeps what it has found. The sections are held by
// reference and must outlive the walker.
class Walker {
public:
    Walker(View rsrc, const std::vector<Section>& sections) : rsrc_(rsrc), sections_(sections) {}

    // Three levels: type, name, language. Deeper nesting does not exist in a
    // resource directory, so a loop ends here at the latest; the work budget
    // bounds directories that point back at themselves.
    void Directory(std::uint32_t at, int level, const ResId& type, const ResId& name)
    {
        if (!rsrc_.Fits(at, 16))
            return;
        // The header ends with two counts, of named and of numbered entries. Both kinds follow in
        // one array, so a single loop covers them.
        const std::size_t count = std::size_t{rsrc_.U16(at + 12)} + rsrc_.U16(at + 14);
        for (std::size_t i = 0; i < count && work_ < kPeMaxWalkWork; ++i) {
            ++work_;
            const std::size_t entry = at + 16 + 8 * i;
            if (!rsrc_.Fits(entry, 8))
                return;
            const std::uint32_t id = rsrc_.U32(entry);
            const std::uint32_t target = rsrc_.U32(entry + 4);
            const bool subdirectory = (target & kHighBit) != 0;
            std::optional<ResId> key = Key(id, level < 2);
            // Types and names must lead to a subdirectory, languages to data. An entry that breaks
            // this is skipped and its neighbours are still read.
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
        if (!rsrc_.Fits(at, 2))
            return std::nullopt;
        // The string is a count of UTF-16 units followed by the units, without a terminator.
        const std::size_t length = rsrc_.U16(at);
        if (length == 0 || !rsrc_.Fits(at + 2, 2 * length) || length > kPeMaxWalkWork - work_)
            return std::nullopt;
        // Charged for each entry that uses the name, so many entries pointing at one long string
        // cannot make the walk endless.
        work_ += length;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            std::uint32_t unit = rsrc_.U16(at + 2 + 2 * i);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
                const std::uint32_t low = rsrc_.U16(at + 4 + 2 * i);
                if (low >= 0xDC00 && low < 0xE000) {
                    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i
                    // then skips the low half.
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            if (unit == 0 || (unit >= 0xD800 && unit < 0xE000))
                unit = 0xFFFD; // no NUL inside names, no lone surrogates
            AppendUtf8(text, unit);
        }
        return ResId::Str(text);
    }

    void Leaf(std::uint32_t at, const ResId& type, const ResId& name, std::uint16_t language)
    {
        // Each resource holds copies of its type and name: a long name above
        // many languages costs its length again for every one of them.
        const std::size_t copied = type.Name.size() + name.Name.size();
        if (!rsrc_.Fits(at, 16) || copied > kPeMaxWalkWork - work_)
            return;
        work_ += copied;
        // Unlike the offsets met so far, which count from the start of the directory, this is an
        // address in the loaded image and needs the section table.
        const std::uint32_t rva = rsrc_.U32(at);
        const std::uint32_t size = rsrc_.U32(at + 4);
        const std::optional<std::size_t> offset = MapRva(sections_, rva, size);
        // Data the file does not hold costs this one resource, not the whole library.
        if (!offset)
            return;
        Found.push_back(PeResource{type, name, language, *offset, size});
    }

    View rsrc_;
    const std::vector<Section>& sections_;
    std::size_t work_ = 0;
};

} // namespace

std::optional<std::vector<PeResource>> ReadPeResources(const ByteSource& source)
{
    const View file(source, 0, source.Size());
    if (!file.Fits(0, 64) || file.U16(0) != 0x5A4D)
        return std::nullopt;
    const std::size_t pe = file.U32(0x3C);
    // 24 bytes cover the signature and the 20-byte COFF header, so the reads up to coff + 18 stay
    // inside.
    if (!file.Fits(pe, 24) || file.U32(pe) != 0x00004550u) // "PE\0\0"
        return std::nullopt;
    const std::size_t coff = pe + 4;
    const std::uint16_t machine = file.U16(coff);
    const std::uint16_t sectionCount = file.U16(coff + 2);
    const std::size_t optionalSize = file.U16(coff + 16);
    const std::uint16_t characteristics = file.U16(coff + 18);
    constexpr std::uint16_t kExecutable = 0x0002;
    constexpr std::uint16_t kDll = 0x2000;
    if (machine != 0x014C || (characteristics & (kExecutable | kDll)) != (kExecutable | kDll))
        return std::nullopt;
    if (sectionCount == 0 || sectionCount > kPeMaxSections)
        return std::nullopt;

    const std::size_t optional = coff + 20;
    // In PE32 the data directories start at byte 96, right after their count at 92.
    if (optionalSize < 96 || !file.Fits(optional, optionalSize) || file.U16(optional) != 0x010B) // PE32
        return std::nullopt;
    const std::uint32_t directoryCount = file.U32(optional + 92);
    std::uint32_t rsrcRva = 0;
    std::uint32_t rsrcSize = 0;
    // Resources are directory 2, at 96 + 2 * 8 = 112. If the count or the header's size does not
    // reach that far, both values stay 0 and the library counts as empty.
    if (directoryCount > 2 && 96 + 3 * 8 <= optionalSize) {
        rsrcRva = file.U32(optional + 96 + 16);
        rsrcSize = file.U32(optional + 96 + 20);
    }

    const std::size_t table = optional + optionalSize;
    if (!file.Fits(table, std::size_t{sectionCount} * 40))
        return std::nullopt;
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t s = table + 40 * i;
        // The values follow the order of Section; in the file each size comes before its address
        // or offset.
        Section section{file.U32(s + 12), file.U32(s + 8), file.U32(s + 20), file.U32(s + 16)};
        // A section without file data may carry any offset, so it is cleared instead of checked.
        if (section.RawSize == 0)
            section.RawOffset = 0;
        else if (!file.Fits(section.RawOffset, section.RawSize))
            return std::nullopt; // the loader refuses images cut short
        sections.push_back(section);
    }

    std::vector<PeResource> found;
    if (rsrcRva == 0 || rsrcSize == 0)
        return found; // a library without resources: valid, only empty
    // The directory's own offsets may reach to the end of its section.
    std::optional<View> rsrc;
    for (const Section& s : sections) {
        // Measured against the raw size, because the directory has to be read from the file. It
        // also keeps the subtraction for the view's size from wrapping.
        if (rsrcRva >= s.VirtualAddress && rsrcRva - s.VirtualAddress < s.RawSize) {
            rsrc = file.Sub(s.RawOffset + (rsrcRva - s.VirtualAddress), s.RawSize - (rsrcRva - s.VirtualAddress));
            break;
        }
    }
    if (!rsrc || rsrc->Size() < 16)
        return std::nullopt;
    Walker walker(*rsrc, sections);
    walker.Directory(0, 0, {}, {});
    // Found is a member, so without the move the list would be copied.
    return std::move(walker.Found);
}

std::optional<std::vector<PeResource>> ReadPeResources(std::span<const std::byte> file)
{
    // The temporary source lives until the call returns, and the result does not refer to it.
    return ReadPeResources(SpanSource(file));
}

} // namespace platform
