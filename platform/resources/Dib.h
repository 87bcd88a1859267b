#pragma once
// Decoding of device-independent bitmaps as stored in bitmap resources (no
// BITMAPFILEHEADER). Hostile input gives nullopt, never a crash.
//
// Headers: BITMAPCOREHEADER, BITMAPINFOHEADER (with separate bit fields) and
// its V2..V5 extensions. Depths 1, 4, 8, 16, 24 and 32 bits; uncompressed,
// RLE8, RLE4 and bit fields; bottom-up and top-down rows.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/base/Bitmap.h"

namespace platform {

// Larger pictures are refused before anything is allocated.
inline constexpr int kDibMaxDimension = 1 << 14;
inline constexpr std::size_t kDibMaxPixels = std::size_t{1} << 22; // 2048 x 2048

// Pixels come out 0xFFRRGGBB, top row first. Pixels that an RLE bitmap skips
// take colour 0 of its table; indices beyond the table are black.
std::optional<Bitmap> DecodeDib(std::span<const std::byte> dib);

} // namespace platform
