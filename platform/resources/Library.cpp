#include "platform/resources/Library.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/base/Paths.h"

namespace platform {
namespace {

// "#123" is how a resource number is written as a string.
ResId Normalised(const ResId& id)
{
    if (id.IsNumeric() || id.Name.size() < 2 || id.Name.size() > 6 || id.Name[0] != '#')
        return id;
    std::uint32_t n = 0;
    for (std::size_t i = 1; i < id.Name.size(); ++i) {
        if (id.Name[i] < '0' || id.Name[i] > '9')
            return id;
        n = n * 10 + static_cast<std::uint32_t>(id.Name[i] - '0');
    }
    return n <= 0xFFFF ? ResId::Num(static_cast<std::uint16_t>(n)) : id;
}

int LanguageRank(std::uint16_t language)
{
    constexpr std::uint16_t kGerman = 0x0407;
    constexpr std::uint16_t kPrimaryGerman = 0x07;
    if (language == kGerman)
        return 0;
    if ((language & 0x3FF) == kPrimaryGerman)
        return 1;
    if (language == 0x0000)
        return 2;
    if (language == 0x0400 || language == 0x0800)  // user and system default
        return 3;
    return 4;
}

} // namespace

LibraryModule::LibraryModule(std::unique_ptr<std::byte[]> bytes, std::size_t size, std::vector<PeResource> resources,
                             std::filesystem::path path)
    : bytes_(std::move(bytes)), size_(size), resources_(std::move(resources)), path_(std::move(path))
{
}

std::unique_ptr<LibraryModule> LibraryModule::Adopt(std::unique_ptr<std::byte[]> bytes, std::size_t size, std::filesystem::path path)
{
    if (size > kMaxFileSize)
        return nullptr;
    std::optional<std::vector<PeResource>> resources = ReadPeResources(std::span<const std::byte>(bytes.get(), size));
    if (!resources)
        return nullptr;
    return std::unique_ptr<LibraryModule>(new LibraryModule(std::move(bytes), size, std::move(*resources), std::move(path)));
}

std::unique_ptr<LibraryModule> LibraryModule::FromBytes(std::span<const std::byte> bytes, std::filesystem::path path)
{
    if (bytes.size() > kMaxFileSize)
        return nullptr;
    auto copy = std::make_unique_for_overwrite<std::byte[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return Adopt(std::move(copy), bytes.size(), std::move(path));
}

std::optional<std::span<const std::byte>> LibraryModule::Find(const ResId& type, const ResId& name) const
{
    const ResId wantedType = Normalised(type);
    const ResId wantedName = Normalised(name);
    const PeResource* best = nullptr;
    for (const PeResource& r : resources_) {
        if (!SameResId(r.Type, wantedType) || !SameResId(r.Name, wantedName))
            continue;
        if (best == nullptr || LanguageRank(r.Language) < LanguageRank(best->Language))
            best = &r;
    }
    if (best == nullptr)
        return std::nullopt;
    return Bytes().subspan(best->Offset, best->Size);
}

std::unique_ptr<LibraryModule> LoadLibraryFile(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > LibraryModule::kMaxFileSize)
        return nullptr;
    // Read in full once; nothing is zeroed first, the read fills every byte.
    const auto length = static_cast<std::size_t>(size);
    auto bytes = std::make_unique_for_overwrite<std::byte[]>(length);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(length)))
        return nullptr;
    return LibraryModule::Adopt(std::move(bytes), length, file);
}

std::unique_ptr<LibraryModule> LoadLibrary(std::string_view bareFileName)
{
    const std::filesystem::path file = FindBesideProgram(std::filesystem::path(bareFileName));
    if (file.empty())
        return nullptr;
    return LoadLibraryFile(file);
}

} // namespace platform
