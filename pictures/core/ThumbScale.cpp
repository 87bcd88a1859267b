#include "pictures/core/ThumbScale.h"

#include <algorithm>
#include <vector>

namespace pictures {
namespace {

// How source pixels spread over target pixels along one axis. Measured in
// units where a source pixel is `to` wide and a target pixel `from` wide, each
// source pixel overlaps at most two target pixels when shrinking.
struct Spread {
    int First = 0;            // the first target pixel it covers
    std::uint32_t Weight = 0; // its share in that one; the rest goes to First + 1
};

std::vector<Spread> Spreads(int from, int to)
{
    std::vector<Spread> spreads(static_cast<std::size_t>(from));
    for (int i = 0; i < from; ++i) {
        const std::uint64_t start = std::uint64_t(i) * to;
        const std::uint64_t end = start + to;
        const auto first = static_cast<int>(start / from);
        const std::uint64_t boundary = std::uint64_t(first + 1) * from;
        spreads[static_cast<std::size_t>(i)] = {first, static_cast<std::uint32_t>((end <= boundary ? end : boundary) - start)};
    }
    return spreads;
}

} // namespace

bool ShrinkPremultiplied(const platform::Bitmap& picture, int width, int height, std::uint32_t* out, std::size_t stride)
{
    const int sw = picture.Width, sh = picture.Height;
    // Sums are kept as two 32-bit lanes in one 64-bit word (alpha and red,
    // green and blue); a channel sums to at most 255 * sw * sh.
    constexpr std::uint64_t kMaxArea = 0xFFFFFFFFu / 255;
    if (picture.Empty() || width < 1 || height < 1 || width > sw || height > sh || stride < std::size_t(width) ||
        std::uint64_t(sw) * std::uint64_t(sh) > kMaxArea || picture.Pixels.size() < std::size_t(sw) * std::size_t(sh))
        return false;
    const std::vector<Spread> across = Spreads(sw, width);
    const std::vector<Spread> down = Spreads(sh, height);
    const std::uint32_t key = picture.TransparentColor & 0xFFFFFFu;
    const auto xUnit = static_cast<std::uint32_t>(width); // a source pixel's width in these units
    const auto yUnit = static_cast<std::uint32_t>(height);
    const std::uint64_t total = std::uint64_t(sw) * std::uint64_t(sh); // units per target pixel
    constexpr std::uint64_t kLow = 0xFFFFFFFFu;

    // One source row spread across the target columns, then that row added
    // into the one or two target rows it covers. Index 2x holds alpha and
    // red, 2x + 1 green and blue.
    std::vector<std::uint64_t> row(std::size_t(width) * 2);
    std::vector<std::uint64_t> current(row.size()), next(row.size());
    int target = 0;
    auto finish = [&] {
        std::uint32_t* line = out + std::size_t(target) * stride;
        auto channel = [&](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + total / 2) / total); };
        for (int x = 0; x < width; ++x) {
            const std::uint64_t ar = current[std::size_t(x) * 2], gb = current[std::size_t(x) * 2 + 1];
            line[x] = channel(ar >> 32) << 24 | channel(ar & kLow) << 16 | channel(gb >> 32) << 8 | channel(gb & kLow);
        }
        ++target;
        current.swap(next);
        std::fill(next.begin(), next.end(), 0u);
    };
    for (int y = 0; y < sh; ++y) {
        std::fill(row.begin(), row.end(), 0u);
        const std::uint32_t* src = picture.Pixels.data() + std::size_t(y) * std::size_t(sw);
        for (int x = 0; x < sw; ++x) {
            std::uint32_t p = src[x];
            if (picture.Transparent && (p & 0xFFFFFFu) == key)
                continue;
            if (const std::uint32_t a = p >> 24; a != 255) {
                auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                p = a << 24 | pre((p >> 16) & 0xFF) << 16 | pre((p >> 8) & 0xFF) << 8 | pre(p & 0xFF);
            }
            const std::uint64_t ar = std::uint64_t(p >> 24) << 32 | ((p >> 16) & 0xFF);
            const std::uint64_t gb = std::uint64_t((p >> 8) & 0xFF) << 32 | (p & 0xFF);
            const Spread s = across[std::size_t(x)];
            std::uint64_t* first = &row[std::size_t(s.First) * 2];
            first[0] += ar * s.Weight;
            first[1] += gb * s.Weight;
            if (const std::uint32_t rest = xUnit - s.Weight; rest != 0) {
                first[2] += ar * rest;
                first[3] += gb * rest;
            }
        }
        const Spread s = down[std::size_t(y)];
        while (target < s.First) // every row of that target pixel is in
            finish();
        const std::uint32_t rest = yUnit - s.Weight;
        for (std::size_t i = 0; i < row.size(); ++i) {
            current[i] += row[i] * s.Weight;
            if (rest != 0)
                next[i] += row[i] * rest;
        }
    }
    while (target < height)
        finish();
    return true;
}

} // namespace pictures
