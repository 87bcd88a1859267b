/*
 * Builds a 32-bit Windows DLL that holds nothing but resources, and turns BMP files into the
 * bitmap form that resources use. WriteResourceDll sorts its input into a tree of type, name and
 * language, gives every table, string and data block an offset, and then writes them into a buffer
 * of that exact size. Both passes rely on the same sorted maps, so the tree must not change
 * between them. The checksum comes last because it covers the finished file. Input that cannot be
 * stored raises WriteError, while ParseId reports bad text with std::invalid_argument.
 */
#include "tools/reswriter/ResDllWriter.h"

#include <algorithm>
#include <map>
#include <string>

namespace reswriter {
namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
// The headers end at 0x160: the section table starts at 0x138 and its one entry takes 40 bytes.
// They fit in one file alignment unit, and the section's data follows directly.
constexpr std::uint32_t kHeadersSize = 0x200;
constexpr std::uint32_t kPeOffset = 0x40;
constexpr std::uint32_t kCoffOffset = kPeOffset + 4;
constexpr std::uint32_t kOptionalOffset = kCoffOffset + 20;
constexpr std::uint32_t kOptionalSize = 0xE0;
constexpr std::uint32_t kSectionTableOffset = kOptionalOffset + kOptionalSize;
constexpr std::uint32_t kChecksumOffset = kOptionalOffset + 64;
// In a directory entry this bit marks the first field as the offset of a name string, and the
// second as the offset of another directory rather than of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;

// Multiples of a stay as they are; 0x201 aligned to 0x200 becomes 0x400. The result is cut to 32
// bits, so sizes have to be bounded by the caller.
std::uint32_t AlignUp(std::size_t v, std::uint32_t a) { return static_cast<std::uint32_t>((v + a - 1) / a * a); }

// A zero-filled buffer of fixed size, written at absolute offsets in little-endian order whatever
// the host uses. Fields that nobody writes stay zero, and the header code relies on that. Writes
// past the end throw.
class Out {
public:
    explicit Out(std::size_t size) : bytes_(size) {}
    void U8(std::size_t at, std::uint8_t v) { bytes_.at(at) = std::byte{v}; }
    void U16(std::size_t at, std::uint16_t v)
    {
        U8(at, static_cast<std::uint8_t>(v));
        U8(at + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::size_t at, std::uint32_t v)
    {
        U16(at, static_cast<std::uint16_t>(v));
        U16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(std::size_t at, std::span<const std::byte> data)
    {
        if (at + data.size() > bytes_.size())
            throw WriteError("internal layout error");
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Gives access to the buffer itself, so the checksum can be patched in before the bytes are
    // moved out.
    std::vector<std::byte>& Take() { return bytes_; }

private:
    std::vector<std::byte> bytes_;
};

// Throws on a bad lead byte, a sequence cut short or a wrong continuation byte, rather than
// putting a replacement character into a resource name.
std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0;
        std::size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            len = 4;
        } else {
            throw WriteError("resource name is not valid UTF-8: " + s);
        }
        // Has to come before the loop below, which reads len - 1 bytes further on.
        if (i + len > s.size())
            throw WriteError("resource name is not valid UTF-8: " + s);
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                throw WriteError("resource name is not valid UTF-8: " + s);
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Code points above 0xFFFF become a surrogate pair. U+1F600 leaves 0xF600, whose upper ten
        // bits give 0xD83D and lower ten 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Directory order the loader's binary search expects: names first, in code
// unit order, then numbers ascending.
struct Key {
    bool Named = false;
    std::u16string Name;
    std::uint16_t Number = 0;

    static Key Of(const Id& id)
    {
        if (id.IsNumber())
            return Key{false, {}, id.Number};
        // The file stores a name's length in 16 bits. UTF-16 needs no more units than UTF-8 needs
        // bytes, so testing the byte count is enough.
        if (id.Name.size() > 0xFFFF)
            throw WriteError("resource name too long");
        return Key{true, Utf16(id.Name), 0};
    }
    bool operator<(const Key& o) const
    {
        if (Named != o.Named)
            return Named;
        return Named ? Name < o.Name : Number < o.Number;
    }
};

using LangMap = std::map<std::uint16_t, const Resource*>;
using NameMap = std::map<Key, LangMap>;
using TypeMap = std::map<Key, NameMap>;

std::string Describe(const Resource& r)
{
    auto text = [](const Id& id) { return id.IsNumber() ? std::to_string(id.Number) : id.Name; };
    return text(r.Type) + " " + text(r.Name);
}

// The PE image checksum: a sum of 16-bit words with the carries folded back in, plus the file
// length. The checksum field is left out of its own sum. Reading in pairs misses nothing, as the
// file is padded to an even size.
std::uint32_t Checksum(const std::vector<std::byte>& file)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i + 1 < file.size(); i += 2) {
        if (i == kChecksumOffset || i == kChecksumOffset + 2)
            continue;
        sum += static_cast<std::uint8_t>(file[i]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[i + 1])) << 8);
        // Adds the carry back at the bottom: 0xFFFF + 2 = 0x10001 becomes 2.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + file.size());
}

// Does no bounds check of its own; the caller must know that four bytes are there.
std::uint32_t ReadU32(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
           (static_cast<std::uint32_t>(d[at + 2]) << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint16_t ReadU16(std::span<const std::byte> d, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8));
}

} // namespace

// Digits, with or without a leading #, give a number from 1 to 65535, so "#12" and "12" are the
// same resource. Other text is a name and keeps its #.
Id ParseId(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The length is tested first, so std::stoul sees at most five digits and cannot overflow.
        if (digits.size() > 5 || std::stoul(std::string(digits)) == 0 || std::stoul(std::string(digits)) > 0xFFFF)
            throw std::invalid_argument("resource number out of range: " + std::string(text));
        return Id{static_cast<std::uint16_t>(std::stoul(std::string(digits))), {}};
    }
    if (text.empty())
        throw std::invalid_argument("empty resource type or name");
    std::string upper(text);
    // Windows looks resource names up in upper case. Only ASCII letters change here, so the bytes
    // of longer UTF-8 sequences stay intact.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return Id{0, upper};
}

// The tree holds pointers into resources instead of copies. Sorting makes the bytes independent of
// the order of the input.
std::vector<std::byte> WriteResourceDll(const std::vector<Resource>& resources)
{
    TypeMap tree;
    for (const Resource& r : resources) {
        // emplace does not replace an existing entry, so a second resource with the same type,
        // name and language is noticed here.
        auto [it, fresh] = tree[Key::Of(r.Type)][Key::Of(r.Name)].emplace(r.Language, &r);
        if (!fresh)
            throw WriteError("duplicate resource: " + Describe(r));
    }

    // Layout of the resource section: all directory tables (root, types,
    // names), the data entries, the name strings, then the data itself.
    auto tableSize = [](std::size_t entries) { return 16 + 8 * entries; };
    // Running offset from the start of the section. With one numbered type, name and language, the
    // root takes 0 to 24, the type's table starts at 24, the name's at 48 and the data entry at
    // 72, and data can begin at 88.
    std::size_t at = tableSize(tree.size());
    // Keyed by the address of the inner map, which stays valid because std::map does not move its
    // nodes.
    std::map<const NameMap*, std::size_t> typeDir;
    std::map<const LangMap*, std::size_t> nameDir;
    std::map<const Resource*, std::size_t> dataEntry;
    std::map<std::u16string, std::size_t> strings;
    for (const auto& [type, names] : tree) {
        typeDir[&names] = at;
        at += tableSize(names.size());
    }
    // A loop of its own, so that the name tables come after the last type table.
    for (const auto& [type, names] : tree)
        for (const auto& [name, langs] : names) {
            nameDir[&langs] = at;
            at += tableSize(langs.size());
        }
    std::vector<const Resource*> leaves; // in directory order, as the data is laid out
    for (const auto& [type, names] : tree)
        for (const auto& [name, langs] : names)
            for (const auto& [lang, res] : langs) {
                leaves.push_back(res);
                dataEntry[res] = at;
                at += 16;
            }
    auto addString = [&](const Key& k) {
        // A string used by several entries is stored once. It takes a 16-bit length and its code
        // units, without a terminator.
        if (k.Named && strings.emplace(k.Name, at).second)
            at += 2 + 2 * k.Name.size();
    };
    for (const auto& [type, names] : tree) {
        addString(type);
        for (const auto& [name, langs] : names)
            addString(name);
    }
    std::map<const Resource*, std::size_t> dataAt;
    for (const Resource* res : leaves) {
        // Strings can end at any even offset; 90, for example, moves up to 96.
        at = AlignUp(at, 8);
        dataAt[res] = at;
        at += res->Data.size();
        if (at > kMaxDllSize)
            throw WriteError("library too large");
    }
    const std::size_t sectionSize = std::max<std::size_t>(at, 16);
    // The file holds the padded size. The exact sectionSize is still needed for the section header
    // and the resource directory entry.
    const std::uint32_t rawSize = AlignUp(sectionSize, kFileAlignment);
    const std::size_t fileSize = kHeadersSize + rawSize;
    if (fileSize > kMaxDllSize)
        throw WriteError("library too large");

    Out out(fileSize);
    const std::size_t sec = kHeadersSize;

    // Fills in the two entry counts of a table. Its flags, time stamp and version stay zero from
    // the buffer.
    auto writeTable = [&](std::size_t off, std::size_t named, std::size_t numbered) {
        if (named > 0xFFFF || numbered > 0xFFFF)
            throw WriteError("too many resources in one directory");
        out.U16(sec + off + 12, static_cast<std::uint16_t>(named));
        out.U16(sec + off + 14, static_cast<std::uint16_t>(numbered));
    };
    // The caller adds the high bit to target when it leads to another directory. Offsets here
    // count from the start of the section.
    auto writeEntry = [&](std::size_t off, const Key& key, std::uint32_t target) {
        out.U32(sec + off, key.Named ? kHighBit | static_cast<std::uint32_t>(strings.at(key.Name)) : key.Number);
        out.U32(sec + off + 4, target);
    };
    auto countNamed = [](const auto& map) {
        return static_cast<std::size_t>(std::count_if(map.begin(), map.end(), [](const auto& kv) { return kv.first.Named; }));
    };

    writeTable(0, countNamed(tree), tree.size() - countNamed(tree));
    std::size_t slot = 16;
    for (const auto& [type, names] : tree) {
        writeEntry(slot, type, kHighBit | static_cast<std::uint32_t>(typeDir[&names]));
        slot += 8;
        const std::size_t tdir = typeDir[&names];
        writeTable(tdir, countNamed(names), names.size() - countNamed(names));
        std::size_t nslot = tdir + 16;
        for (const auto& [name, langs] : names) {
            writeEntry(nslot, name, kHighBit | static_cast<std::uint32_t>(nameDir[&langs]));
            nslot += 8;
            const std::size_t ndir = nameDir[&langs];
            // Languages are numbers, so this lowest level has no named entries.
            writeTable(ndir, 0, langs.size());
            std::size_t lslot = ndir + 16;
            for (const auto& [lang, res] : langs) {
                // No high bit here: the target is a data entry, which ends the walk through the
                // tree.
                writeEntry(lslot, Key{false, {}, lang}, static_cast<std::uint32_t>(dataEntry[res]));
                lslot += 8;
            }
        }
    }
    for (const auto& [res, entry] : dataEntry) {
        // Unlike the offsets in the tables, this address counts from the image base: data at 96 in
        // the section is stored as 0x1060. The code page and the reserved field after the size
        // stay zero.
        out.U32(sec + entry, kSectionRva + static_cast<std::uint32_t>(dataAt[res]));
        out.U32(sec + entry + 4, static_cast<std::uint32_t>(res->Data.size()));
        out.Bytes(sec + dataAt[res], res->Data);
    }
    for (const auto& [name, off] : strings) {
        out.U16(sec + off, static_cast<std::uint16_t>(name.size()));
        for (std::size_t i = 0; i < name.size(); ++i)
            out.U16(sec + off + 2 + 2 * i, name[i]);
    }

    // DOS header: only the signature and the pointer to the PE header matter.
    out.U8(0, 'M');
    out.U8(1, 'Z');
    out.U16(0x02, 0x90);
    out.U16(0x04, 3);
    out.U16(0x08, 4);
    out.U16(0x0C, 0xFFFF);
    out.U16(0x10, 0xB8);
    out.U16(0x18, 0x40);
    // At 0x3C the loader finds where the PE header starts. Its signature is P, E and two zero
    // bytes, which the buffer already holds.
    out.U32(0x3C, kPeOffset);
    out.U8(kPeOffset, 'P');
    out.U8(kPeOffset + 1, 'E');

    // COFF header: i386, one section, a stripped DLL. Time stamp 0 keeps
    // builds reproducible.
    out.U16(kCoffOffset, 0x014C);
    out.U16(kCoffOffset + 2, 1);
    out.U16(kCoffOffset + 16, kOptionalSize);
    // Executable image, line numbers and local symbols stripped, 32-bit machine, debug information
    // stripped, and DLL.
    out.U16(kCoffOffset + 18, 0x0002 | 0x0004 | 0x0008 | 0x0100 | 0x0200 | 0x2000);

    // PE32 optional header. No code, no entry point, no imports, nothing to
    // relocate: the loader maps the resources and nothing runs.
    const std::size_t o = kOptionalOffset;
    out.U16(o, 0x010B);
    out.U8(o + 2, 2);
    out.U8(o + 3, 40);
    out.U32(o + 8, rawSize);
    out.U32(o + 20, kSectionRva);
    out.U32(o + 24, kSectionRva);
    out.U32(o + 28, 0x10000000);
    out.U32(o + 32, kSectionAlignment);
    out.U32(o + 36, kFileAlignment);
    out.U16(o + 40, 4);
    out.U16(o + 48, 4);
    // The size in memory is rounded to whole pages: a section of 0x1234 bytes takes 0x2000, which
    // makes 0x3000 with the header page.
    out.U32(o + 56, kSectionRva + AlignUp(sectionSize, kSectionAlignment));
    out.U32(o + 60, kHeadersSize);
    out.U16(o + 68, 2); // Windows GUI subsystem
    out.U32(o + 72, 0x200000);
    out.U32(o + 76, 0x1000);
    out.U32(o + 80, 0x100000);
    out.U32(o + 84, 0x1000);
    out.U32(o + 92, 16);
    // Entry 2 of the 16 data directories is the resource directory, and each entry is 8 bytes
    // long. The others stay zero, meaning absent.
    out.U32(o + 96 + 2 * 8, kSectionRva);
    out.U32(o + 96 + 2 * 8 + 4, static_cast<std::uint32_t>(sectionSize));

    const std::size_t s = kSectionTableOffset;
    const char name[] = ".rsrc";
    // The name field has 8 bytes, and the three after .rsrc stay zero as padding.
    for (std::size_t i = 0; i < 5; ++i)
        out.U8(s + i, static_cast<std::uint8_t>(name[i]));
    out.U32(s + 8, static_cast<std::uint32_t>(sectionSize));
    out.U32(s + 12, kSectionRva);
    out.U32(s + 16, rawSize);
    out.U32(s + 20, kHeadersSize);
    out.U32(s + 36, 0x40000040); // initialised data, readable

    std::vector<std::byte>& file = out.Take();
    const std::uint32_t sum = Checksum(file);
    for (int i = 0; i < 4; ++i)
        file[kChecksumOffset + static_cast<std::size_t>(i)] = static_cast<std::byte>(sum >> (8 * i));
    // file is a reference, so without std::move the whole library would be copied on return.
    return std::move(file);
}

// Drops the 14-byte file header, since a bitmap resource starts at the info header. With that
// header goes the offset of the pixels, so they must follow the colour table directly and the
// table's size must be right.
std::vector<std::byte> DibFromBmpFile(std::span<const std::byte> bmp)
{
    // 26 bytes cover the file header and the smallest info header, which makes the reads of the
    // two fields below possible.
    if (bmp.size() < 14 + 12 || bmp[0] != std::byte{'B'} || bmp[1] != std::byte{'M'})
        throw WriteError("not a BMP file");
    const std::uint32_t bitsAt = ReadU32(bmp, 10);
    const std::uint32_t header = ReadU32(bmp, 14);
    if (header != 12 && (header < 40 || header > 124))
        throw WriteError("unknown BMP header size");
    // Guarantees the whole info header, so the fields read from it further down are within the
    // file.
    if (14 + std::size_t{header} > bmp.size())
        throw WriteError("BMP file truncated");

    std::size_t masks = 0;
    std::size_t entries = 0;
    std::size_t entrySize = 4;
    std::uint16_t bpp = 0;
    if (header == 12) {
        bpp = ReadU16(bmp, 14 + 10);
        entrySize = 3;
        entries = bpp <= 8 ? std::size_t{1} << bpp : 0;
    } else {
        bpp = ReadU16(bmp, 14 + 14);
        const std::uint32_t compression = ReadU32(bmp, 14 + 16);
        const std::uint32_t used = ReadU32(bmp, 14 + 32);
        // A 40-byte header is followed by three or four separate 4-byte colour masks with these
        // compressions. Longer headers have room for them inside.
        if (header == 40 && compression == 3)
            masks = 12;
        else if (header == 40 && compression == 6)
            masks = 16;
        // A count of 0 means a full table up to 8 bits per pixel and none above. At 4 bits that is
        // 16 colours, so with a 40-byte header the table ends at 14 + 40 + 64 = 118.
        entries = used != 0 ? used : (bpp <= 8 ? std::size_t{1} << bpp : 0);
        if (entries > 0x10000)
            throw WriteError("BMP colour table too large");
    }
    const std::size_t tableEnd = 14 + header + masks + entries * entrySize;
    std::vector<std::byte> dib;
    // The usual case. Unused bytes between the table and the pixels are left out by copying the
    // two parts separately.
    if (bitsAt >= tableEnd && bitsAt <= bmp.size()) {
        dib.assign(bmp.begin() + 14, bmp.begin() + static_cast<std::ptrdiff_t>(tableEnd));
        dib.insert(dib.end(), bmp.begin() + bitsAt, bmp.end());
        return dib;
    }
    // Some writers store fewer colours than the depth allows without saying
    // so; the bit offset tells, and the header is made to say it too.
    const std::size_t tableStart = 14 + header + masks;
    // The pixels begin inside the space a full table would take. At 8 bits with a 40-byte header
    // and pixels at 118, the table has (118 - 54) / 4 = 16 colours. The distance must divide by 4,
    // the size of one colour.
    if (header >= 40 && bpp <= 8 && bitsAt > tableStart && bitsAt <= bmp.size() && (bitsAt - tableStart) % 4 == 0) {
        dib.assign(bmp.begin() + 14, bmp.end());
        const auto used = static_cast<std::uint32_t>((bitsAt - tableStart) / 4);
        // Writes the real number of colours into the field at 32, the same one that was read into
        // used above, so a reader can find the pixels from the header.
        for (int i = 0; i < 4; ++i)
            dib[32 + static_cast<std::size_t>(i)] = static_cast<std::byte>(used >> (8 * i));
        return dib;
    }
    throw WriteError("BMP bit offset does not fit its colour table");
}

} // namespace reswriter
