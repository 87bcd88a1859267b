#pragma once
// Library files: 32-bit PE resource-only DLLs beside the program, loaded by
// bare file name the way LoadLibrary finds them, and read as data only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/resources/PeResources.h"
#include "platform/resources/ResourceModule.h"

namespace platform {

// A loaded library. A library loaded from a file keeps the file open and
// reads only its directory at first, then each resource on first use: a
// picture library holds several megabytes of which a caller wants one
// picture. Destroying it releases the library (FreeLibrary), and the spans
// Find returned with it.
class LibraryModule final : public ResourceModule {
public:
    // Larger files are refused rather than read.
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

    // nullptr when the bytes are not a PE resource DLL. The bytes are copied.
    static std::unique_ptr<LibraryModule> FromBytes(std::span<const std::byte> bytes, std::filesystem::path path = {});

    ~LibraryModule() override;

    using ResourceModule::Find;
    // Names and string types ignore case; "#123" names the number 123. Of
    // several languages German comes first, then neutral, then the first
    // one stored. Nothing, too, when the file can no longer be read.
    std::optional<std::span<const std::byte>> Find(const ResId& type, const ResId& name) const override;

    const std::filesystem::path& Path() const { return path_; }
    std::span<const PeResource> Resources() const { return resources_; }
    // The bytes of one of Resources(); empty when they cannot be read.
    std::span<const std::byte> Data(const PeResource& r) const;

private:
    class Source;
    friend std::unique_ptr<LibraryModule> LoadLibraryFile(const std::filesystem::path& file);
    LibraryModule(std::unique_ptr<Source> source, std::vector<PeResource> resources, std::filesystem::path path);
    static std::unique_ptr<LibraryModule> Adopt(std::unique_ptr<Source> source, std::filesystem::path path);

    std::unique_ptr<Source> source_;
    std::vector<PeResource> resources_;
    // Into resources_, sorted by type and name, one entry for each pair: the
    // language Find picks. A directory is searched the way it is sorted.
    std::vector<std::size_t> index_;
    std::filesystem::path path_;
};

// Loads a library by bare file name along searchPath (the program's: its
// directory, then the installed data directory; never the current
// directory), the name matched without regard to case. nullptr when no such
// file exists or it is not a valid PE resource DLL.
std::unique_ptr<LibraryModule> LoadLibrary(std::string_view bareFileName, const std::vector<std::filesystem::path>& searchPath);

// Loads the library at exactly this path; nullptr as above.
std::unique_ptr<LibraryModule> LoadLibraryFile(const std::filesystem::path& file);

} // namespace platform
