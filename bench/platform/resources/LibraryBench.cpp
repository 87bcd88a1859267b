// Showing a reward picture: load its library by bare name, find and decode a
// 600 x 450 bitmap, release the library. The library is laid out like the
// build's picture libraries: five 24-bit pictures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Paths.h"
#include "platform/resources/Dib.h"
#include "platform/resources/Library.h"
#include "tools/reswriter/ResDllWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 450;

// Builds a bitmap as a resource holds it, a 40-byte info header and then the rows, with no file
// header. The header fields not set here stay zero, which means uncompressed pixels.
std::vector<std::byte> Picture(int seed)
{
    // Rows are padded to a multiple of 4 bytes. 600 pixels take 1800 bytes and need no padding, so
    // the whole is 40 + 1800 * 450 = 810040 bytes.
    const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
    std::vector<std::byte> dib(40 + stride * kHeight);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, kWidth);
    put32(8, kHeight);
    // Two 16-bit fields in one write: the low half is 1 plane, the high half 24 bits per pixel.
    put32(12, 1 | (24 << 16));
    // i * 7 alone would repeat every 256 bytes; i / 977 shifts the pattern along the picture, and
    // the seed makes the five pictures differ.
    for (std::size_t i = 40; i < dib.size(); ++i)
        dib[i] = static_cast<std::byte>((i * 7 + static_cast<std::size_t>(seed) * 31 + i / 977) & 0xFF);
    return dib;
}

// One scratch folder with Img001.dll, set as the library search path.
class Fixture {
public:
    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "chromalia-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        std::vector<reswriter::Resource> pictures;
        for (int i = 1; i <= 5; ++i)
            pictures.push_back(
                {reswriter::Id{2, {}}, reswriter::ParseId("TA00" + std::to_string(i)), reswriter::kLangGerman, Picture(i)});
        const std::vector<std::byte> dll = reswriter::WriteResourceDll(pictures);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a benchmark loads it.
        std::ofstream(dir_ / "Img001.dll", std::ios::binary)
            .write(reinterpret_cast<const char*>(dll.data()), static_cast<std::streamsize>(dll.size()));
    }
    ~Fixture()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<fs::path> SearchPath() const { return {dir_}; }

private:
    fs::path dir_;
};

void BM_ShowRewardPicture(benchmark::State& state)
{
    Fixture fixture;
    const std::vector<fs::path> searchPath = fixture.SearchPath();
    for (auto _ : state) {
        // Declared outside the inner block, so the bitmap is still there once the library is
        // released; that release is part of the measured time.
        platform::Bitmap bmp;
        {
            // The case differs from the "Img001.dll" and "TA003" the fixture wrote, so the run
            // succeeds only if both lookups ignore case.
            const auto lib = platform::LoadLibrary("img001.DLL", searchPath);
            if (!lib)
                state.SkipWithError("library not loaded");
            else
                bmp = platform::LoadBitmapResource(*lib, "ta003");
        } // FreeLibrary
        if (bmp.Width != kWidth)
            state.SkipWithError("picture not decoded");
        benchmark::DoNotOptimize(bmp.Pixels.data());
    }
}
BENCHMARK(BM_ShowRewardPicture)->Unit(benchmark::kMillisecond);

// The parts: loading and releasing the library alone, decoding alone.
void BM_LoadAndRelease(benchmark::State& state)
{
    Fixture fixture;
    const std::vector<fs::path> searchPath = fixture.SearchPath();
    for (auto _ : state) {
        // lib goes out of scope in each iteration, so the release is timed with the load.
        const auto lib = platform::LoadLibrary("img001.DLL", searchPath);
        benchmark::DoNotOptimize(lib.get());
    }
}
BENCHMARK(BM_LoadAndRelease)->Unit(benchmark::kMillisecond);

void BM_DecodeDib24(benchmark::State& state)
{
    // Built once in memory before the loop, so neither file nor library access enters the figure.
    const std::vector<std::byte> dib = Picture(3);
    for (auto _ : state) {
        auto bmp = platform::DecodeDib(dib);
        benchmark::DoNotOptimize(bmp->Pixels.data());
    }
}
BENCHMARK(BM_DecodeDib24)->Unit(benchmark::kMillisecond);

} // namespace
