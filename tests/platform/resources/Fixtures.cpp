/*
 * Builds test input in memory as exact little-endian bytes: DIBs, .bmp files and resource DLLs,
 * plus scratch folders and files on disk. MakeDib puts header, masks, colour table and pixel bits
 * together in that order. BmpFile then reads the finished header back to work out where the bits
 * begin, so it needs a DIB whose header is whole. Library hands Resource records, such as those
 * Res makes, to the writer.
 */
#include "tests/platform/resources/Fixtures.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fixtures {

// Overwrites two bytes, low byte first, and never grows b: at() throws std::out_of_range when the
// field does not fit.
void PutU16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b.at(at) = static_cast<std::byte>(v);
    b.at(at + 1) = static_cast<std::byte>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    PutU16(b, at, static_cast<std::uint16_t>(v));
    PutU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t GetU32(const Bytes& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b.at(at + static_cast<std::size_t>(i)));
    return v;
}
Bytes FromText(const std::string& text)
{
    Bytes b;
    for (char c : text)
        b.push_back(static_cast<std::byte>(c));
    return b;
}
// The same n and seed give the same bytes, so a test can call it again for the expected value.
// Without i >> 7 the pattern would repeat every 256 bytes.
Bytes Noise(std::size_t n, unsigned seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::byte>((i * 131 + seed * 17 + (i >> 7)) & 0xFF);
    return b;
}

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "chromalia-res-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}
TempDir::~TempDir()
{
    std::error_code ec;
    // With ec a failed removal is not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, const Bytes& data)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

Bytes MakeDib(const DibLayout& s)
{
    // Zero-filled, so header fields not set below read as 0.
    Bytes dib(s.HeaderSize);
    PutU32(dib, 0, s.HeaderSize);
    if (s.HeaderSize == 12) {
        PutU16(dib, 4, static_cast<std::uint16_t>(s.Width));
        PutU16(dib, 6, static_cast<std::uint16_t>(s.Height));
        PutU16(dib, 8, 1);
        PutU16(dib, 10, s.Bpp);
    } else {
        PutU32(dib, 4, static_cast<std::uint32_t>(s.Width));
        PutU32(dib, 8, static_cast<std::uint32_t>(s.Height));
        PutU16(dib, 12, 1);
        PutU16(dib, 14, s.Bpp);
        PutU32(dib, 16, s.Compression);
        PutU32(dib, 20, s.SizeImage);
        PutU32(dib, 32, s.ColoursUsed);
        if (s.HeaderSize >= 108)
            PutU32(dib, 56, 0x73524742); // 'sRGB'
    }
    for (std::size_t i = 0; i < s.Masks.size(); ++i) {
        if (s.HeaderSize > 40) {
            PutU32(dib, 40 + 4 * i, s.Masks[i]);
        } else {
            dib.resize(dib.size() + 4);
            PutU32(dib, dib.size() - 4, s.Masks[i]);
        }
    }
    for (std::uint32_t c : s.Palette) {
        // Low byte first turns 0x336699 into 99 66 33, the blue, green, red order of a DIB.
        dib.push_back(static_cast<std::byte>(c));
        dib.push_back(static_cast<std::byte>(c >> 8));
        dib.push_back(static_cast<std::byte>(c >> 16));
        if (s.HeaderSize != 12)
            dib.push_back(std::byte{0});
    }
    dib.insert(dib.end(), s.Bits.begin(), s.Bits.end());
    return dib;
}

Bytes BmpFile(const Bytes& dib)
{
    Bytes file(14);
    file[0] = std::byte{'B'};
    file[1] = std::byte{'M'};
    PutU32(file, 2, static_cast<std::uint32_t>(14 + dib.size()));
    // Bits right after the header and colour table, as in every packed DIB.
    const std::uint32_t header = GetU32(dib, 0);
    std::size_t table = 0;
    if (header == 12) {
        const unsigned bpp = static_cast<unsigned>(dib[10]) | (static_cast<unsigned>(dib[11]) << 8);
        table = bpp <= 8 ? (std::size_t{1} << bpp) * 3 : 0;
    } else {
        const unsigned bpp = static_cast<unsigned>(dib[14]) | (static_cast<unsigned>(dib[15]) << 8);
        const std::uint32_t used = GetU32(dib, 32);
        const std::uint32_t compression = GetU32(dib, 16);
        // 16 colours used take 64 bytes, so behind a 40-byte header the bits start at 14 + 40 + 64
        // = 118. A count of 0 at 8 bpp means all 256 entries.
        table = 4 * (used != 0 ? used : (bpp <= 8 ? 1u << bpp : 0u));
        // Larger headers hold the masks themselves, so header already counts them.
        if (header == 40 && compression == 3)
            table += 12;
        if (header == 40 && compression == 6)
            table += 16;
    }
    PutU32(file, 10, static_cast<std::uint32_t>(14 + header + table));
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

Bytes Library(const std::vector<reswriter::Resource>& resources) { return reswriter::WriteResourceDll(resources); }

reswriter::Resource Res(const std::string& type, const std::string& name, const Bytes& data, std::uint16_t language)
{
    return reswriter::Resource{reswriter::ParseId(type), reswriter::ParseId(name), language, data};
}

} // namespace fixtures
