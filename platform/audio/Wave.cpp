/*
 * Walks the chunks of a RIFF file once and returns a view into the caller's bytes, so nothing is
 * copied and the input must outlive the result. ParseWave passes the first format chunk to
 * ReadFmt, which turns it into a PcmFormat or refuses it. Samples are cut to whole frames only
 * after the walk, so the format and data chunks may come in either order.
 */
#include "platform/audio/Wave.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// KSDATAFORMAT_SUBTYPE_PCM
constexpr std::array<std::uint8_t, 16> kSubtypePcm = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                      0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian on every host and usable at unaligned positions; callers check the length first.
// Bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t U16(const std::byte* p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) | (std::to_integer<unsigned>(p[1]) << 8));
}

std::uint32_t U32(const std::byte* p)
{
    return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}

bool Tag(const std::byte* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

std::optional<PcmFormat> ReadFmt(std::span<const std::byte> fmt)
{
    if (fmt.size() < 16)
        return std::nullopt;
    const std::uint16_t tag = U16(fmt.data());
    const int channels = U16(fmt.data() + 2);
    const std::uint32_t rate = U32(fmt.data() + 4);
    const int blockAlign = U16(fmt.data() + 12);
    const int bits = U16(fmt.data() + 14);
    if (tag == kFormatExtensible) {
        // The count at 16 must cover the 22 bytes behind it, which makes 40 in all; the 16-byte
        // subtype starts at 24.
        if (fmt.size() < 40 || U16(fmt.data() + 16) < 22)
            return std::nullopt;
        if (!std::equal(kSubtypePcm.begin(), kSubtypePcm.end(), fmt.begin() + 24,
                        [](std::uint8_t a, std::byte b) { return a == std::to_integer<std::uint8_t>(b); }))
            return std::nullopt;
    } else if (tag != kFormatPcm) {
        return std::nullopt;
    }
    if (bits != 8 && bits != 16)
        return std::nullopt;
    // Tested while still unsigned: a huge rate could turn negative in the cast to int below.
    if (rate > 192000)
        return std::nullopt;
    PcmFormat format{static_cast<int>(rate), channels, bits == 8 ? SampleType::U8 : SampleType::S16};
    if (!format.Valid() || blockAlign != format.BytesPerFrame())
        return std::nullopt;
    return format;
}

} // namespace

std::optional<WaveSound> ParseWave(std::span<const std::byte> file)
{
    if (file.size() < 12 || !Tag(file.data(), "RIFF") || !Tag(file.data() + 8, "WAVE"))
        return std::nullopt;
    // The RIFF size counts from byte 8; more than we have means a cut-off file.
    // Less is fine: resources may carry padding behind the file.
    const std::uint64_t riffEnd = std::uint64_t{U32(file.data() + 4)} + 8;
    // The sum is 64 bits wide, so a size of 0xFFFFFFFF cannot wrap round to 7. An end below 12
    // would put pos behind the body.
    if (riffEnd > file.size() || riffEnd < 12)
        return std::nullopt;
    const auto body = file.first(static_cast<std::size_t>(riffEnd));

    std::optional<PcmFormat> format;
    std::optional<std::span<const std::byte>> data;
    std::size_t pos = 12;
    // pos never passes the end, so the subtraction cannot wrap. Up to 7 stray bytes at the end are
    // ignored.
    while (body.size() - pos >= 8) {
        const std::byte* header = body.data() + pos;
        const std::uint64_t size = U32(header + 4);
        pos += 8;
        if (size > body.size() - pos)
            return std::nullopt;
        const auto chunk = body.subspan(pos, static_cast<std::size_t>(size));
        // Only the first chunk of each kind counts; repeats are skipped like unknown chunks.
        if (Tag(header, "fmt ") && !format) {
            format = ReadFmt(chunk);
            if (!format)
                return std::nullopt;
        } else if (Tag(header, "data") && !data) {
            data = chunk;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        pos += static_cast<std::size_t>(size);
        pos += std::min<std::size_t>(size & 1, body.size() - pos);
    }
    if (!format || !data)
        return std::nullopt;
    const std::size_t frameBytes = static_cast<std::size_t>(format->BytesPerFrame());
    // Drops a partial last frame: 10 bytes of 4-byte frames become 8.
    return WaveSound{*format, data->first(data->size() / frameBytes * frameBytes)};
}

} // namespace platform::audio
