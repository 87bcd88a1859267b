#include "pictures/core/ThumbScale.h"

#include <algorithm>
#include <vector>

namespace pictures {
namespace {

// How source pixels spread over target pixels along one axis. Measured in
// units where a source pixel is `to` wide and a target pixel `from` wide, each
// source pixel overlaps at most two target pixels when shrinking.
struct Spread {
    int First = 0;           // the first target pixel it covers
    std::uint32_t Weight = 0;  // its share in that one; the rest goes to First + 1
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
    if (picture.Empty() || width < 1 || height < 1 || width > sw || height > sh || stride < std::size_t(width) ||
        picture.Pixels.size() < std::size_t(sw) * std::size_t(sh))
        return false;
    const std::vector<Spread> across = Spreads(sw, width);
    const std::vector<Spread> down = Spreads(sh, height);
    const std::uint32_t key = picture.TransparentColor & 0xFFFFFFu;
    const auto xUnit = static_cast<std::uint32_t>(width);   // a source pixel's width in these units
    const auto yUnit = static_cast<std::uint64_t>(height);
    const std::uint64_t total = std::uint64_t(sw) * std::uint64_t(sh);  // units per target pixel

    // One source row spread across the target columns, then that row added
    // into the one or two target rows it covers; four channels each.
    std::vector<std::uint32_t> row(std::size_t(width) * 4);
    std::vector<std::uint64_t> current(std::size_t(width) * 4), next(std::size_t(width) * 4);
    int target = 0;
    auto finish = [&](const std::vector<std::uint64_t>& sums, int y) {
        std::uint32_t* line = out + std::size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t* s = &sums[std::size_t(x) * 4];
            auto channel = [&](int c) { return static_cast<std::uint32_t>((s[c] + total / 2) / total); };
            line[x] = channel(0) << 24 | channel(1) << 16 | channel(2) << 8 | channel(3);
        }
    };
    for (int y = 0; y < sh; ++y) {
        std::fill(row.begin(), row.end(), 0u);
        const std::uint32_t* src = picture.Pixels.data() + std::size_t(y) * std::size_t(sw);
        for (int x = 0; x < sw; ++x) {
            std::uint32_t p = src[x];
            if (picture.Transparent && (p & 0xFFFFFFu) == key)
                continue;
            std::uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 255) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            const Spread s = across[std::size_t(x)];
            std::uint32_t* first = &row[std::size_t(s.First) * 4];
            first[0] += a * s.Weight, first[1] += r * s.Weight, first[2] += g * s.Weight, first[3] += b * s.Weight;
            if (const std::uint32_t rest = xUnit - s.Weight; rest != 0) {
                std::uint32_t* second = first + 4;
                second[0] += a * rest, second[1] += r * rest, second[2] += g * rest, second[3] += b * rest;
            }
        }
        const Spread s = down[std::size_t(y)];
        while (target < s.First) {  // every row of that target pixel is in
            finish(current, target++);
            current.swap(next);
            std::fill(next.begin(), next.end(), 0u);
        }
        const std::uint64_t rest = yUnit - s.Weight;
        for (std::size_t i = 0; i < row.size(); ++i) {
            current[i] += std::uint64_t(row[i]) * s.Weight;
            if (rest != 0)
                next[i] += std::uint64_t(row[i]) * rest;
        }
    }
    while (target < height) {
        finish(current, target++);
        current.swap(next);
        std::fill(next.begin(), next.end(), 0u);
    }
    return true;
}

} // namespace pictures
