#pragma once
// Shrinking a picture for the thumbnail: every target pixel is the average of
// the area of the picture it covers. Works straight from the bitmap, so a
// large picture needs no converted full-size copy first.
#include <cstddef>
#include <cstdint>

#include "platform/base/Bitmap.h"

namespace pictures {

// Writes the picture shrunk to width x height (each at most the picture's
// own, at least 1) as premultiplied 0xAARRGGBB rows, stride pixels apart.
// Pixels of the transparent colour count as empty, so the picture's edges
// fade into whatever it is drawn over instead of bleeding that colour.
// False, with nothing written, for sizes it cannot make and for pictures of
// more than 16 million pixels (far beyond any bitmap the decoder accepts).
bool ShrinkPremultiplied(const platform::Bitmap& picture, int width, int height, std::uint32_t* out, std::size_t stride);

} // namespace pictures
