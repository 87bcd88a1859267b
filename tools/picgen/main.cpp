// Renders the thirty reward pictures as 24-bit BMPs (TA001.bmp .. TA030.bmp)
// and a contact sheet for review.
//   picgen <output dir> [--only N] [--png]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tools/picgen/Scenes.h"

namespace {

using picgen::Scene;

struct Rendered {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Rgb;
};

// Each picture boxed into a cell, area-averaged, on a dark sheet.
std::vector<std::uint8_t> ContactSheet(const std::vector<Rendered>& pics, int cols, int cell, int& w, int& h)
{
    const int pad = 8;
    const int rows = static_cast<int>((pics.size() + cols - 1) / cols);
    w = cols * (cell + pad) + pad;
    h = rows * (cell + pad) + pad;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(w) * h * 3, 40);
    for (std::size_t n = 0; n < pics.size(); ++n) {
        const Rendered& p = pics[n];
        const double scale = std::min(1.0, std::min(static_cast<double>(cell) / p.W, static_cast<double>(cell) / p.H));
        const int dw = static_cast<int>(p.W * scale), dh = static_cast<int>(p.H * scale);
        const int ox = pad + static_cast<int>(n % cols) * (cell + pad) + (cell - dw) / 2;
        const int oy = pad + static_cast<int>(n / cols) * (cell + pad) + (cell - dh) / 2;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                const int sx0 = x * p.W / dw, sx1 = std::max(sx0 + 1, (x + 1) * p.W / dw);
                const int sy0 = y * p.H / dh, sy1 = std::max(sy0 + 1, (y + 1) * p.H / dh);
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int sy = sy0; sy < sy1; ++sy)
                        for (int sx = sx0; sx < sx1; ++sx)
                            sum += p.Rgb[(static_cast<std::size_t>(sy) * p.W + sx) * 3 + k];
                    sheet[(static_cast<std::size_t>(oy + y) * w + ox + x) * 3 + k] =
                        static_cast<std::uint8_t>(sum / ((sx1 - sx0) * (sy1 - sy0)));
                }
            }
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: picgen <output dir> [--only N] [--png]\n");
        return 2;
    }
    const std::string dir = argv[1];
    int only = 0;
    bool png = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--png"))
            png = true;
    }
    const std::vector<Scene>& scenes = picgen::AllScenes();
    std::vector<Rendered> out(scenes.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto worker = [&] {
        for (std::size_t n; (n = next++) < scenes.size();) {
            if (only && static_cast<int>(n) + 1 != only)
                continue;
            const Scene& s = scenes[n];
            picgen::Canvas canvas(s.Width, s.Height);
            s.Draw(canvas);
            out[n] = {s.Width, s.Height, canvas.ToRgb8()};
            char name[32];
            std::snprintf(name, sizeof name, "/TA%03zu.", n + 1);
            if (!picgen::WriteBmp((dir + name + "bmp").c_str(), s.Width, s.Height, out[n].Rgb))
                failed = true;
            if (png && !picgen::WritePng((dir + name + "png").c_str(), s.Width, s.Height, out[n].Rgb))
                failed = true;
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    if (!only) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> sheet = ContactSheet(out, 6, 200, w, h);
        if (!picgen::WritePng((dir + "/reward-pictures.png").c_str(), w, h, sheet))
            failed = true;
    }
    if (failed) {
        std::fprintf(stderr, "picgen: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
