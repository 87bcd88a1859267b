/*
 * Reduces a QImage to 256 colours and writes 8-bit and 24-bit bitmap files. ToIndexed8 has
 * MedianCut choose the colours, then maps the pixels row by row to the nearest entry while
 * spreading the rounding error to neighbours not yet visited. In a keyed picture, entry 255
 * belongs to the fully transparent pixels, which are left out of the cut, the search and the error
 * spreading. The two writers each build the whole file in memory and return false when it cannot
 * be opened or fully written.
 */
#include "tools/artkit/Palette.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace artkit {
namespace {

// A set of pixels that will share one palette entry. Channel and Range describe the widest spread
// and are stale after Colours changes until Measure runs again.
struct Box {
    std::vector<QRgb> Colours;  // one per pixel, so the cut weighs by area
    int Channel = 0;
    int Range = 0;

    void Measure()
    {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (QRgb c : Colours) {
            const int v[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        // Green weighs most to the eye, blue least.
        const int weighted[3] = {(hi[0] - lo[0]) * 3, (hi[1] - lo[1]) * 4, (hi[2] - lo[2]) * 2};
        // Spreads of 100 red, 80 green and 150 blue weigh 300, 320 and 300, so green is cut. On a
        // tie the earlier channel wins.
        Channel = static_cast<int>(std::max_element(weighted, weighted + 3) - weighted);
        Range = weighted[Channel];
    }
};

int ChannelOf(QRgb c, int k)
{
    return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
}

// Pixels with alpha 0 take no part: they become the key colour.
std::vector<QRgb> MedianCut(const QImage& img, std::size_t count)
{
    std::vector<Box> boxes(1);
    boxes[0].Colours.reserve(static_cast<std::size_t>(img.width()) * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) != 0)
                boxes[0].Colours.push_back(line[x] | 0xFF000000u);
    }
    // A picture with no visible pixel still gets a full table, and the averaging below never
    // divides by zero.
    if (boxes[0].Colours.empty())
        return std::vector<QRgb>(count, qRgb(0, 0, 0));
    boxes[0].Measure();
    while (boxes.size() < count) {
        // The box to cut next has the greatest spread times pixel count, so large areas get more
        // entries. The product is taken in double because it can pass the range of int.
        auto it = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return static_cast<double>(a.Range) * static_cast<double>(a.Colours.size()) <
                   static_cast<double>(b.Range) * static_cast<double>(b.Colours.size());
        });
        // No box is ever empty, so a zero range here means that every box is down to a single
        // colour.
        if (it->Range == 0 || it->Colours.size() < 2)
            break;
        Box& box = *it;
        const int k = box.Channel;
        // With at least two pixels, both halves are non-empty. nth_element only partitions around
        // the middle, which is enough here and cheaper than a sort.
        const auto mid = box.Colours.begin() + static_cast<std::ptrdiff_t>(box.Colours.size() / 2);
        std::nth_element(box.Colours.begin(), mid, box.Colours.end(),
                         [k](QRgb a, QRgb b) { return ChannelOf(a, k) < ChannelOf(b, k); });
        Box upper;
        upper.Colours.assign(mid, box.Colours.end());
        box.Colours.erase(mid, box.Colours.end());
        box.Measure();
        upper.Measure();
        // Comes last, because growing the vector may move the boxes and leave box and it dangling.
        boxes.push_back(std::move(upper));
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        long long sum[3] = {0, 0, 0};
        for (QRgb c : b.Colours) {
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
        }
        const auto n = static_cast<long long>(b.Colours.size());
        // Adding n / 2 rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
        palette.push_back(qRgb(static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                               static_cast<int>((sum[2] + n / 2) / n)));
    }
    // Filled up to exactly count, so that a key colour appended by the caller lands on entry 255.
    while (palette.size() < count)
        palette.push_back(qRgb(0, 0, 0));
    return palette;
}

} // namespace

QImage ToIndexed8(const QImage& source, QRgb key)
{
    // Straight (not premultiplied) alpha, only to tell keyed pixels apart.
    const bool keyed = source.hasAlphaChannel();
    const QImage rgb = source.convertToFormat(keyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::vector<QRgb> palette = MedianCut(rgb, keyed ? 255 : 256);
    if (keyed)
        palette.push_back(key | 0xFF000000u);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(palette.begin(), palette.end()));

    std::unordered_map<QRgb, std::uint8_t> nearest;
    auto lookup = [&](int r, int g, int b) {
        const QRgb wanted = qRgb(r, g, b);
        if (auto it = nearest.find(wanted); it != nearest.end())
            return it->second;
        int best = 0, bestD = 1 << 30;
        // The search stops short of the key entry, so a visible pixel cannot be given index 255 in
        // a keyed picture.
        for (int i = 0; i < (keyed ? 255 : 256); ++i) {
            const int dr = qRed(palette[i]) - r, dg = qGreen(palette[i]) - g, db = qBlue(palette[i]) - b;
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        nearest.emplace(wanted, static_cast<std::uint8_t>(best));
        return static_cast<std::uint8_t>(best);
    };

    // Floyd-Steinberg at three quarters strength: smooth gold without the
    // grain full diffusion leaves on flat areas.
    const int w = rgb.width();
    std::vector<std::array<float, 3>> err(static_cast<std::size_t>(w + 2) * 2, {0, 0, 0});
    for (int y = 0; y < rgb.height(); ++y) {
        // Two error rows swap roles by the parity of y. Pixel x owns slot x + 1, so the spare slot
        // at each end takes what falls outside the picture and no edge test is needed.
        auto* cur = &err[static_cast<std::size_t>(y % 2) * (w + 2)];
        auto* next = &err[static_cast<std::size_t>((y + 1) % 2) * (w + 2)];
        std::fill(next, next + w + 2, std::array<float, 3>{0, 0, 0});
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // The error that reached a transparent pixel is dropped there, and none is passed on.
            if (keyed && qAlpha(line[x]) == 0) {
                dst[x] = 255;
                continue;
            }
            const float want[3] = {qRed(line[x]) + cur[x + 1][0], qGreen(line[x]) + cur[x + 1][1],
                                   qBlue(line[x]) + cur[x + 1][2]};
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = std::clamp(static_cast<int>(want[k] + 0.5f), 0, 255);
            const std::uint8_t idx = lookup(c[0], c[1], c[2]);
            dst[x] = idx;
            const int got[3] = {qRed(palette[idx]), qGreen(palette[idx]), qBlue(palette[idx])};
            for (int k = 0; k < 3; ++k) {
                // Measured from the unclamped target, so error beyond 0..255 is carried on too. A
                // miss of 10 leaves 7.5, of which about 3.28 goes right, 1.41 below left, 2.34
                // below and 0.47 below right.
                const float e = (want[k] - static_cast<float>(got[k])) * 0.75f;
                cur[x + 2][k] += e * 7 / 16;
                next[x][k] += e * 3 / 16;
                next[x + 1][k] += e * 5 / 16;
                next[x + 2][k] += e * 1 / 16;
            }
        }
    }
    return out;
}

bool WriteBmp8(const QImage& img, const QString& path)
{
    const int w = img.width(), h = img.height();
    // Pads a row to a multiple of 4 bytes: 5 pixels take 8. The image must hold one byte per
    // pixel, as its rows are copied unchanged.
    const int stride = (w + 3) & ~3;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    const std::uint32_t size = offset + static_cast<std::uint32_t>(stride * h);
    QByteArray bytes;
    auto u16 = [&](std::uint32_t v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes.append("BM");
    u32(size);
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));  // positive: bottom-up rows
    u16(1);
    u16(8);
    u32(0);  // BI_RGB
    u32(static_cast<std::uint32_t>(stride * h));
    u32(2835);
    u32(2835);
    u32(256);
    u32(0);
    const auto table = img.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : 0;
        bytes.append(static_cast<char>(qBlue(c)));
        bytes.append(static_cast<char>(qGreen(c)));
        bytes.append(static_cast<char>(qRed(c)));
        bytes.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char*>(img.constScanLine(y)), w);
        bytes.append(QByteArray(stride - w, '\0'));
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool WriteBmp24(const QImage& picture, const QString& path)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    // Three bytes per pixel, padded to a multiple of 4: 5 pixels take 15 bytes and one of padding.
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t offset = 14 + 40;
    const std::uint32_t size = offset + static_cast<std::uint32_t>(stride * h);
    QByteArray bytes;
    auto u16 = [&](std::uint32_t v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    bytes.append("BM");
    u32(size);
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<std::uint32_t>(w));
    u32(static_cast<std::uint32_t>(h));  // positive: bottom-up rows
    u16(1);
    u16(24);
    u32(0);  // BI_RGB
    u32(static_cast<std::uint32_t>(stride * h));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bytes.append(static_cast<char>(qBlue(line[x])));
            bytes.append(static_cast<char>(qGreen(line[x])));
            bytes.append(static_cast<char>(qRed(line[x])));
        }
        bytes.append(QByteArray(stride - w * 3, '\0'));
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace artkit
