#pragma once
// Picture libraries for the tests: a private search folder, libraries written
// on the spot, and copies of the ones the build made.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"

namespace testpics {

// A 24-bit DIB (no file header) of the bitmap, as stored in a resource.
std::vector<std::byte> Dib24(const platform::Bitmap& bitmap);
// A solid bitmap.
platform::Bitmap Solid(int w, int h, std::uint32_t rgb);

struct Entry {
    std::string Name;
    std::vector<std::byte> Dib;
};
// Writes a picture library with these bitmap resources.
void WriteLibrary(const std::filesystem::path& file, const std::vector<Entry>& bitmaps);

// The folder the build writes the program and its libraries to.
std::filesystem::path RuntimeDir();

// A fresh folder, removed with the object; SearchPath() searches only there.
class LibraryFolder {
public:
    LibraryFolder();
    ~LibraryFolder();
    LibraryFolder(const LibraryFolder&) = delete;
    LibraryFolder& operator=(const LibraryFolder&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    std::vector<std::filesystem::path> SearchPath() const { return {dir_}; }
    // Copies a library the build made; false when the build has none.
    bool CopyBuilt(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

} // namespace testpics
