// Renders the thirty reward pictures as 24-bit BMPs named after their
// resources (TA001.bmp .. TA030.bmp) and a contact sheet for review.
//   picgen <output dir> [--only N] [--png] [--shrink N]
// --shrink N draws each picture at 1/N of its width and height: small real
// pictures for the fuzz seeds.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pictures/core/RewardLibrary.h"
#include "tools/artkit/ImageFile.h"
#include "tools/artkit/Tool.h"
#include "tools/picgen/Scenes.h"

namespace {

const char* const kUsage = "picgen <output folder> [--only N] [--png] [--shrink N]";

using artkit::Pixels;
using picgen::Scene;

// Each picture boxed into a cell, area-averaged, on a dark sheet.
Pixels ContactSheet(const std::vector<Pixels>& pics, int cols, int cell)
{
    const int pad = 8;
    // Rounds up so that a partly filled last row still gets its space: 30 pictures in 6 columns
    // give 35 / 6 = 5 rows.
    const int rows = static_cast<int>((pics.size() + cols - 1) / cols);
    const int w = cols * (cell + pad) + pad;
    const int h = rows * (cell + pad) + pad;
    Pixels sheet{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF282828u)};
    for (std::size_t n = 0; n < pics.size(); ++n) {
        const Pixels& p = pics[n];
        // A picture without pixels leaves its cell dark, and the others keep their places.
        if (p.Argb.empty())
            continue;
        // The cap at 1 keeps small pictures at their own size. A 640 by 480 picture in a 200 cell
        // gets 0.3125 and becomes 200 by 150.
        const double scale = std::min(1.0, std::min(static_cast<double>(cell) / p.Width, static_cast<double>(cell) / p.Height));
        const int dw = static_cast<int>(p.Width * scale), dh = static_cast<int>(p.Height * scale);
        const int ox = pad + static_cast<int>(n % cols) * (cell + pad) + (cell - dw) / 2;
        const int oy = pad + static_cast<int>(n / cols) * (cell + pad) + (cell - dh) / 2;
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                // The block of source pixels behind one target pixel. From 640 to 200 columns, x =
                // 1 covers columns 3 to 5. At least one column and row is kept, so the division
                // below cannot be by zero.
                const int sx0 = x * p.Width / dw, sx1 = std::max(sx0 + 1, (x + 1) * p.Width / dw);
                const int sy0 = y * p.Height / dh, sy1 = std::max(sy0 + 1, (y + 1) * p.Height / dh);
                std::uint32_t argb = 0xFF000000u;
                // Averages red, green and blue separately; alpha stays opaque from the start
                // value.
                for (int shift = 16; shift >= 0; shift -= 8) {
                    std::uint32_t sum = 0;
                    for (int sy = sy0; sy < sy1; ++sy)
                        for (int sx = sx0; sx < sx1; ++sx)
                            sum += (p.Argb[static_cast<std::size_t>(sy) * p.Width + sx] >> shift) & 0xFF;
                    argb |= sum / static_cast<std::uint32_t>((sx1 - sx0) * (sy1 - sy0)) << shift;
                }
                sheet.Argb[static_cast<std::size_t>(oy + y) * w + ox + x] = argb;
            }
    }
    return sheet;
}

// Renders every picture, or picture `only` (1-based), on up to four threads.
void Render(const std::string& dir, int only, bool png, int shrink)
{
    const std::vector<Scene>& scenes = picgen::AllScenes();
    // A scene's position decides its resource name, so a differing count would leave names and
    // pictures out of step.
    if (static_cast<int>(scenes.size()) != pictures::kRewardPictureCount)
        throw std::runtime_error(std::to_string(scenes.size()) + " scenes for " + std::to_string(pictures::kRewardPictureCount) +
                                 " reward pictures");
    // Sized before the threads start and not resized later. Each worker writes to the slots it has
    // claimed, so out needs no lock, unlike failed.
    std::vector<Pixels> out(scenes.size());
    std::atomic<std::size_t> next{0};
    std::mutex failedLock;
    std::string failed;
    const auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. A quick thread simply takes
        // more pictures, and a worker stops once its index is past the end.
        for (std::size_t n; (n = next++) < scenes.size();) {
            // 0 stands for no choice, which is why the numbers given on the command line begin at
            // 1.
            if (only && static_cast<int>(n) + 1 != only)
                continue;
            const Scene& s = scenes[n];
            picgen::Canvas canvas(s.Width / shrink, s.Height / shrink);
            s.Draw(canvas);
            out[n] = canvas.ToPixels();
            const std::string name = dir + "/" + pictures::RewardResourceName(static_cast<int>(n) + 1);
            // An exception that leaves a std::thread function ends the program, so a failed write
            // is noted here and raised again after the joins. The other pictures carry on, and the
            // last failure noted is the one reported.
            try {
                artkit::WriteFile(name + ".bmp", artkit::EncodeRgbBmp(out[n]));
                if (png)
                    artkit::WriteFile(name + ".png", artkit::EncodePng(out[n]));
            } catch (const std::exception& e) {
                const std::scoped_lock lock(failedLock);
                failed = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, so it is raised to 1. The
    // calling thread works too, which is why the pool starts one fewer.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(worker);
    worker();
    // After the joins no worker is running, so failed and out can be read without the lock.
    for (std::thread& t : pool)
        t.join();
    if (!failed.empty())
        throw std::runtime_error(failed);
    // The sheet needs the complete set, so a single picture is rendered without one.
    if (!only)
        artkit::WriteFile(dir + "/reward-pictures.png", artkit::EncodePng(ContactSheet(out, 6, 200)));
}

} // namespace

int main(int argc, char** argv)
{
    return artkit::RunTool(argc, argv, kUsage, [](std::span<const std::string> args) {
        if (args.empty())
            throw artkit::UsageError();
        int only = 0;
        bool png = false;
        int shrink = 1;
        for (std::size_t i = 1; i < args.size(); ++i) {
            // An option that lacks its value fails this test and ends up in the usage error below.
            if (args[i] == "--only" && i + 1 < args.size())
                only = std::stoi(args[++i]);
            else if (args[i] == "--png")
                png = true;
            else if (args[i] == "--shrink" && i + 1 < args.size())
                shrink = std::stoi(args[++i]);
            else
                throw artkit::UsageError();
        }
        // Render divides by shrink, so zero must be stopped here.
        if (shrink < 1 || shrink > 50)
            throw artkit::UsageError();
        Render(artkit::OutputFolder(args.first(1)).string(), only, png, shrink);
    });
}
