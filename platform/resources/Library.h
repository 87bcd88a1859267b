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

// A loaded library. It holds the file's bytes, read once; destroying it
// releases the library (FreeLibrary), and the spans Find returned with it.
class LibraryModule final : public ResourceModule {
public:
    // Larger files are refused rather than read.
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

    // The file's bytes. Reading fills every byte, so none is zeroed first.
    struct UninitAllocator : std::allocator<std::byte> {
        template <typename U>
        struct rebind {
            using other = UninitAllocator;
        };
        void construct(std::byte*) noexcept {}
        void construct(std::byte* p, std::byte v) noexcept { *p = v; }
    };
    using Bytes = std::vector<std::byte, UninitAllocator>;

    // nullptr when the bytes are not a PE resource DLL.
    static std::unique_ptr<LibraryModule> FromBytes(Bytes bytes, std::filesystem::path path = {});
    static std::unique_ptr<LibraryModule> FromBytes(std::span<const std::byte> bytes, std::filesystem::path path = {})
    {
        return FromBytes(Bytes(bytes.begin(), bytes.end()), std::move(path));
    }

    using ResourceModule::Find;
    // Names and string types ignore case; "#123" names the number 123. Of
    // several languages German comes first, then neutral, then the first
    // one stored.
    std::optional<std::span<const std::byte>> Find(const ResId& type, const ResId& name) const override;

    const std::filesystem::path& Path() const { return path_; }
    std::span<const PeResource> Resources() const { return resources_; }
    // The bytes of one of Resources().
    std::span<const std::byte> Data(const PeResource& r) const { return std::span<const std::byte>(bytes_).subspan(r.Offset, r.Size); }

private:
    LibraryModule(Bytes bytes, std::vector<PeResource> resources, std::filesystem::path path);

    Bytes bytes_;
    std::vector<PeResource> resources_;
    std::filesystem::path path_;
};

// Loads a library by bare file name along the library search path (the
// program's directory, then the installed data directory; never the current
// directory), the name matched without regard to case. nullptr when no such
// file exists or it is not a valid PE resource DLL.
std::unique_ptr<LibraryModule> LoadLibrary(std::string_view bareFileName);

// Loads the library at exactly this path; nullptr as above.
std::unique_ptr<LibraryModule> LoadLibraryFile(const std::filesystem::path& file);

} // namespace platform
