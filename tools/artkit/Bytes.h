#pragma once
// Building a file's bytes (little-endian as RIFF and BMP want them, big-endian
// for PNG) and writing them out.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace artkit {

inline void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutLe16(out, v & 0xFFFFu);
    PutLe16(out, v >> 16);
}
inline void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Throws std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace artkit
