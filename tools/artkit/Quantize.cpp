/*
 * Reduces a picture to a palette and one index per pixel. Pixels are first gathered into a coarse
 * colour histogram; its bins are divided into boxes, cutting the one with the greatest error each
 * time, and k-means then settles the box averages. With a fixed palette that stage is skipped. The
 * mapping pass finds the nearest entry for each remaining pixel and, if asked, spreads the error
 * in a back-and-forth scan. Entry 0 is reserved for exact black and, in a keyed picture, the last
 * entry for transparent pixels; the search passes over both.
 */
#include "tools/artkit/Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace artkit {
namespace {

constexpr int kBits = 6;
constexpr int kLevels = 1 << kBits;
constexpr std::uint32_t kBlack = 0x000000u;

// Sums the true pixel values, so that Mean is the average of what fell in and not the middle of
// the cell. A bin is created only when a pixel reaches it, hence Count is not zero when Mean
// divides.
struct Bin {
    double Count = 0;
    double Sum[3] = {0, 0, 0};
    double SumSq = 0;
    float Mean(int c) const { return static_cast<float>(Sum[c] / Count); }
};

struct Box {
    std::vector<int> Bins; // indices into the bin list
    double Error = 0;
};

void Measure(const std::vector<Bin>& bins, Box& box)
{
    double n = 0, s[3] = {0, 0, 0}, sq = 0;
    for (int i : box.Bins) {
        n += bins[static_cast<std::size_t>(i)].Count;
        for (int c = 0; c < 3; ++c)
            s[c] += bins[static_cast<std::size_t>(i)].Sum[c];
        sq += bins[static_cast<std::size_t>(i)].SumSq;
    }
    // Squared distance of the pixels from their mean, got without a second pass: red values 10 and
    // 30 give 1000 - 40 * 40 / 2 = 200, which is 10 * 10 twice. A lone bin counts as 0 since it
    // cannot be divided, even if its pixels differ.
    box.Error = box.Bins.size() < 2 ? 0 : sq - (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / n;
}

// Splits along the channel of largest spread at the weighted median.
bool Split(const std::vector<Bin>& bins, Box& box, Box& other)
{
    if (box.Bins.size() < 2)
        return false;
    int axis = 0;
    double best = -1;
    for (int c = 0; c < 3; ++c) {
        double n = 0, s = 0, sq = 0;
        for (int i : box.Bins) {
            const Bin& b = bins[static_cast<std::size_t>(i)];
            const double m = b.Mean(c);
            n += b.Count;
            s += m * b.Count;
            sq += m * m * b.Count;
        }
        const double variance = sq / n - (s / n) * (s / n);
        if (variance > best) {
            best = variance;
            axis = c;
        }
    }
    // The index breaks ties and makes the order complete; std::sort could otherwise arrange equal
    // means differently from one library to another.
    std::sort(box.Bins.begin(), box.Bins.end(), [&](int a, int b) {
        const float ma = bins[static_cast<std::size_t>(a)].Mean(axis);
        const float mb = bins[static_cast<std::size_t>(b)].Mean(axis);
        return ma != mb ? ma < mb : a < b;
    });
    double total = 0;
    for (int i : box.Bins)
        total += bins[static_cast<std::size_t>(i)].Count;
    double run = 0;
    // cut is the number of bins kept in box: pixel counts 1, 1, 6, 2 run 1, 2, 8 and reach half of
    // 10 at cut 3. If the last bin holds more than half, the loop runs to the end and the clamp
    // leaves that bin for other.
    std::size_t cut = 1;
    for (; cut < box.Bins.size(); ++cut) {
        run += bins[static_cast<std::size_t>(box.Bins[cut - 1])].Count;
        if (run >= total / 2)
            break;
    }
    cut = std::clamp<std::size_t>(cut, 1, box.Bins.size() - 1);
    other.Bins.assign(box.Bins.begin() + static_cast<std::ptrdiff_t>(cut), box.Bins.end());
    box.Bins.resize(cut);
    Measure(bins, box);
    Measure(bins, other);
    return true;
}

// Finds the closest entry to a colour, remembering answers by coarse cell. Palette is a reference,
// so the vector must outlive this object and stay unchanged once the cache has answers.
struct Nearest {
    const std::vector<std::array<float, 3>>& Palette;
    // Cache keyed on 7 bits per channel; -1 marks an empty slot.
    std::vector<std::int16_t> Cache = std::vector<std::int16_t>(1u << 21, -1);

    int Find(float r, float g, float b)
    {
        const auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)) >> 1; };
        const std::uint32_t key = (q(r) << 14) | (q(g) << 7) | q(b);
        if (Cache[key] >= 0)
            return Cache[key];
        // Measures from the middle of the cell, not from the colour asked for, so the cached
        // answer does not depend on which colour came first: 100 and 101 both search as 101.
        const float cr = static_cast<float>(q(r) * 2 + 1), cg = static_cast<float>(q(g) * 2 + 1),
                    cb = static_cast<float>(q(b) * 2 + 1);
        int best = 1;
        float bestDistance = std::numeric_limits<float>::max();
        for (std::size_t i = 1; i < Palette.size(); ++i) {
            const float dr = Palette[i][0] - cr, dg = Palette[i][1] - cg, db = Palette[i][2] - cb;
            // Weighted towards green as the eye is.
            const float d = 0.30f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        Cache[key] = static_cast<std::int16_t>(best);
        return best;
    }
};

} // namespace

IndexedImage Quantize(const Pixels& image, const QuantizeOptions& options)
{
    const std::vector<std::uint32_t>& pixels = image.Argb;
    const int width = image.Width, height = image.Height;
    const bool keyed = options.Key.has_value();
    const auto transparent = [keyed](std::uint32_t p) { return keyed && (p >> 24) == 0; };
    // Histogram of everything but the reserved black and the keyed pixels.
    std::vector<int> binOf(static_cast<std::size_t>(kLevels * kLevels * kLevels), -1);
    std::vector<Bin> bins;
    for (std::uint32_t p : pixels) {
        const std::uint32_t rgb = p & 0xFFFFFFu;
        if (rgb == kBlack || transparent(p))
            continue;
        const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
                  b = static_cast<int>(rgb & 0xFF);
        // Top 6 bits of each channel side by side: (200, 100, 50) shifts to 50, 25, 12 and gives
        // 50 * 4096 + 25 * 64 + 12 = 206412.
        const std::size_t key =
            static_cast<std::size_t>(((r >> (8 - kBits)) << (2 * kBits)) | ((g >> (8 - kBits)) << kBits) | (b >> (8 - kBits)));
        if (binOf[key] < 0) {
            binOf[key] = static_cast<int>(bins.size());
            bins.emplace_back();
        }
        Bin& bin = bins[static_cast<std::size_t>(binOf[key])];
        bin.Count += 1;
        bin.Sum[0] += r;
        bin.Sum[1] += g;
        bin.Sum[2] += b;
        bin.SumSq += static_cast<double>(r * r + g * g + b * b);
    }

    std::vector<std::array<float, 3>> palette{{0, 0, 0}};
    for (std::size_t i = 1; i < options.FixedPalette.size(); ++i) {
        const Rgb c = options.FixedPalette[i];
        palette.push_back({static_cast<float>(c.R), static_cast<float>(c.G), static_cast<float>(c.B)});
    }
    if (!bins.empty() && options.FixedPalette.empty()) {
        std::vector<Box> boxes(1);
        for (int i = 0; i < static_cast<int>(bins.size()); ++i)
            boxes[0].Bins.push_back(i);
        Measure(bins, boxes[0]);
        // Black and the key are taken off: of 256 colours, 254 remain in a keyed picture and 255
        // otherwise.
        const int free = options.Colours - 1 - (keyed ? 1 : 0);
        while (static_cast<int>(boxes.size()) < free) {
            auto worst =
                std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.Error < b.Error; });
            if (worst->Error <= 0)
                break;
            Box other;
            if (!Split(bins, *worst, other))
                break;
            boxes.push_back(std::move(other));
        }
        for (const Box& box : boxes) {
            double n = 0, s[3] = {0, 0, 0};
            for (int i : box.Bins) {
                n += bins[static_cast<std::size_t>(i)].Count;
                for (int c = 0; c < 3; ++c)
                    s[c] += bins[static_cast<std::size_t>(i)].Sum[c];
            }
            palette.push_back({static_cast<float>(s[0] / n), static_cast<float>(s[1] / n), static_cast<float>(s[2] / n)});
        }
        // A few rounds of k-means over the bins pull the entries to the centres
        // of what they represent.
        for (int round = 0; round < 4; ++round) {
            // Each round sums the bins by nearest entry, then moves the entry to their average. An
            // entry that drew no bin stays where it is.
            std::vector<std::array<double, 4>> acc(palette.size(), {0, 0, 0, 0});
            for (const Bin& bin : bins) {
                const float m[3] = {bin.Mean(0), bin.Mean(1), bin.Mean(2)};
                std::size_t best = 1;
                float bestDistance = std::numeric_limits<float>::max();
                for (std::size_t i = 1; i < palette.size(); ++i) {
                    const float dr = palette[i][0] - m[0], dg = palette[i][1] - m[1], db = palette[i][2] - m[2];
                    const float d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                for (int c = 0; c < 3; ++c)
                    acc[best][static_cast<std::size_t>(c)] += bin.Sum[c];
                acc[best][3] += bin.Count;
            }
            for (std::size_t i = 1; i < palette.size(); ++i)
                if (acc[i][3] > 0)
                    for (int c = 0; c < 3; ++c)
                        palette[i][static_cast<std::size_t>(c)] =
                            static_cast<float>(acc[i][static_cast<std::size_t>(c)] / acc[i][3]);
        }
    }

    IndexedImage out;
    out.Width = width;
    out.Height = height;
    for (const auto& c : palette) {
        Rgb rgb{static_cast<std::uint8_t>(std::lround(c[0])), static_cast<std::uint8_t>(std::lround(c[1])),
                static_cast<std::uint8_t>(std::lround(c[2]))};
        if (out.Palette.size() > 0 && rgb == Rgb{})
            rgb = Rgb{1, 1, 1}; // only entry 0 may be the transparent black
        out.Palette.push_back(rgb);
    }
    // Map against the rounded colours, which are what the file holds.
    std::vector<std::array<float, 3>> stored;
    for (const Rgb& c : out.Palette)
        stored.push_back({static_cast<float>(c.R), static_cast<float>(c.G), static_cast<float>(c.B)});
    // Searches stored, which never receives the key, so the key's index cannot be found for a
    // visible pixel.
    Nearest nearest{stored};
    const int keyIndex = options.Colours - 1;
    if (keyed) {
        // Unused entries below the key are filled with black, so that the key sits at the last
        // index: 15 with 16 colours.
        out.Palette.resize(static_cast<std::size_t>(keyIndex));
        out.Palette.push_back(*options.Key);
    }

    out.Indices.assign(pixels.size(), 0);
    const float k = options.Dither ? options.DitherStrength : 0.0f;
    std::vector<std::array<float, 3>> errNow(static_cast<std::size_t>(width) + 2), errNext(static_cast<std::size_t>(width) + 2);
    for (int y = 0; y < height; ++y) {
        std::fill(errNext.begin(), errNext.end(), std::array<float, 3>{0, 0, 0});
        const bool leftToRight = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            // Odd rows run right to left, which keeps the error from drifting one way and drawing
            // slanted patterns.
            const int x = leftToRight ? i : width - 1 - i;
            const int dir = leftToRight ? 1 : -1;
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            if (transparent(pixels[at])) {
                out.Indices[at] = static_cast<std::uint8_t>(keyIndex);
                continue;
            }
            const std::uint32_t p = pixels[at] & 0xFFFFFFu;
            // Exact black takes no error and passes none on, so black areas stay free of speckles.
            if (p == kBlack || bins.empty()) {
                out.Indices[at] = 0;
                continue;
            }
            const std::size_t e = static_cast<std::size_t>(x) + 1;
            float want[3] = {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                             static_cast<float>(p & 0xFF)};
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(want[c] + errNow[e][static_cast<std::size_t>(c)], 0.0f, 255.0f);
            const int index = nearest.Find(want[0], want[1], want[2]);
            out.Indices[at] = static_cast<std::uint8_t>(index);
            if (k <= 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                // The cap of 32 limits how far a colour remote from the whole palette can smear
                // over its neighbours. A miss of 16 at strength 0.5 leaves 8: 3.5 ahead, 1.5 below
                // behind, 2.5 below and 0.5 below ahead.
                const float err = std::clamp((want[c] - stored[static_cast<std::size_t>(index)][static_cast<std::size_t>(c)]) * k,
                                             -32.0f, 32.0f);
                const auto cc = static_cast<std::size_t>(c);
                // Slots are offset by one, so ahead and behind stay within the row at both edges,
                // whichever way it runs.
                const auto ahead = static_cast<std::size_t>(static_cast<int>(e) + dir);
                const auto behind = static_cast<std::size_t>(static_cast<int>(e) - dir);
                errNow[ahead][cc] += err * 7 / 16;
                errNext[behind][cc] += err * 3 / 16;
                errNext[e][cc] += err * 5 / 16;
                errNext[ahead][cc] += err * 1 / 16;
            }
        }
        // The row just filled becomes the current one; the old one is cleared at the top of the
        // loop.
        std::swap(errNow, errNext);
    }
    return out;
}

} // namespace artkit
