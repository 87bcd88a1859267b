/*
 * Builds picture libraries that the tests can load like real ones. A bitmap made by Solid or by
 * hand is turned into DIB bytes by Dib24, put into an Entry under its resource name, and written
 * as a resource DLL by WriteLibrary. LibraryFolder supplies the directory for such files, or for
 * copies of the built libraries, and deletes it with everything in it when it goes out of scope.
 */
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "platform/base/Paths.h"
#include "tools/reswriter/ResDllWriter.h"

namespace fs = std::filesystem;

namespace testpics {

std::vector<std::byte> Dib24(const platform::Bitmap& b)
{
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(b.Width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::byte> d(40 + stride * static_cast<std::size_t>(b.Height));
    const auto put = [&d](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            d[at + static_cast<std::size_t>(i)] = static_cast<std::byte>(v >> (8 * i));
    };
    // The header fields not written here stay zero, because the vector starts out zeroed.
    put(0, 40, 4), put(4, static_cast<std::uint32_t>(b.Width), 4), put(8, static_cast<std::uint32_t>(b.Height), 4);
    put(12, 1, 2), put(14, 24, 2);
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x) {
            // DIB rows run from the bottom up, so the row y = Height - 1 comes right after the 40
            // header bytes.
            const std::size_t at = 40 + stride * static_cast<std::size_t>(b.Height - 1 - y) + static_cast<std::size_t>(x) * 3;
            put(at, b.At(x, y) & 0xFFFFFFu, 3);
        }
    return d;
}

platform::Bitmap Solid(int w, int h, std::uint32_t rgb)
{
    platform::Bitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u | rgb);
    return b;
}

void WriteLibrary(const fs::path& file, const std::vector<Entry>& bitmaps)
{
    std::vector<reswriter::Resource> resources;
    for (const Entry& e : bitmaps)
        resources.push_back(
            {reswriter::Id{reswriter::kTypeBitmap, {}}, reswriter::ParseId(e.Name), reswriter::kLangGerman, e.Dib});
    const std::vector<std::byte> dll = reswriter::WriteResourceDll(resources);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(dll.data()), static_cast<std::streamsize>(dll.size()));
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(out.good()) << file;
}

fs::path RuntimeDir() { return CHROMALIA_RUNTIME_DIR; }

LibraryFolder::LibraryFolder()
{
    // The process id keeps parallel test programs apart, the counter the folders within one
    // program.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("chromalia-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
}

LibraryFolder::~LibraryFolder()
{
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool LibraryFolder::CopyBuilt(const std::string& name) const
{
    std::error_code ec;
    return fs::copy_file(RuntimeDir() / name, dir_ / name, fs::copy_options::overwrite_existing, ec) && !ec;
}

} // namespace testpics
