#include "platform/resources/Library.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/base/Fd.h"
#include "platform/base/PageMemory.h"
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
    if (language == 0x0400 || language == 0x0800) // user and system default
        return 3;
    return 4;
}

// By type, then name: the order of the index.
bool KeyBefore(const PeResource& a, const PeResource& b)
{
    if (ResIdBefore(a.Type, b.Type))
        return true;
    if (ResIdBefore(b.Type, a.Type))
        return false;
    return ResIdBefore(a.Name, b.Name);
}

} // namespace

// Either the whole file in memory or the open file, read where needed. Reads
// of the directory go through one small window, since the walk asks for a few
// bytes at a time; a resource's bytes are read once and kept.
class LibraryModule::Source final : public ByteSource {
public:
    explicit Source(std::vector<std::byte> bytes) : bytes_(std::move(bytes)), size_(bytes_.size()) {}
    Source(UniqueFd fd, std::size_t size) : fd_(std::move(fd)), size_(size) {}

    std::size_t Size() const override { return size_; }

    bool Read(std::size_t at, std::span<std::byte> out) const override
    {
        if (at > size_ || out.size() > size_ - at)
            return false;
        if (!fd_.Valid()) {
            std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), out.size(), out.begin());
            return true;
        }
        const std::lock_guard lock(mutex_);
        if (out.size() > kWindow / 2)
            return ReadFile(at, out);
        if (at < windowAt_ || at + out.size() > windowAt_ + windowLength_) {
            // Aligned down, a window of this size holds any field that starts in its first half.
            windowAt_ = at / (kWindow / 2) * (kWindow / 2);
            windowLength_ = std::min(kWindow, size_ - windowAt_);
            if (!ReadFile(windowAt_, std::span(window_).first(windowLength_))) {
                windowLength_ = 0;
                return false;
            }
        }
        std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(at - windowAt_), out.size(), out.begin());
        return true;
    }

    // The bytes of [at, at + length) for as long as the source lives.
    std::optional<std::span<const std::byte>> Range(std::size_t at, std::size_t length) const
    {
        if (at > size_ || length > size_ - at)
            return std::nullopt;
        if (!fd_.Valid())
            return std::span<const std::byte>(bytes_).subspan(at, length);
        const std::lock_guard lock(mutex_);
        if (const auto it = loaded_.find({at, length}); it != loaded_.end())
            return std::span<const std::byte>(it->second.get(), length);
        // Resources whose ranges overlap must not make reading them all cost
        // more than the whole file would.
        if (length > size_ - keptBytes_)
            return std::nullopt;
        Block bytes(static_cast<std::byte*>(AllocateBlock(length)), BlockDeleter{length});
        if (!ReadFile(at, std::span(bytes.get(), length)))
            return std::nullopt;
        keptBytes_ += length;
        const std::byte* data = bytes.get();
        loaded_.emplace(std::pair{at, length}, std::move(bytes));
        return std::span<const std::byte>(data, length);
    }

private:
    static constexpr std::size_t kWindow = 8192;
    struct BlockDeleter {
        std::size_t Size = 0;
        void operator()(std::byte* p) const noexcept { FreeBlock(p, Size); }
    };
    using Block = std::unique_ptr<std::byte[], BlockDeleter>;

    // The file may have been cut short since it was opened: a short read fails.
    bool ReadFile(std::size_t at, std::span<std::byte> out) const
    {
        return ReadAllAt(fd_.Get(), out, static_cast<off_t>(at)) == out.size();
    }

    std::vector<std::byte> bytes_;
    UniqueFd fd_;
    std::size_t size_ = 0;
    mutable std::mutex mutex_;
    mutable std::array<std::byte, kWindow> window_{};
    mutable std::size_t windowAt_ = 0;
    mutable std::size_t windowLength_ = 0;
    mutable std::map<std::pair<std::size_t, std::size_t>, Block> loaded_;
    mutable std::size_t keptBytes_ = 0;
};

LibraryModule::LibraryModule(std::unique_ptr<Source> source, std::vector<PeResource> resources, std::filesystem::path path)
    : source_(std::move(source)), resources_(std::move(resources)), path_(std::move(path))
{
    std::vector<std::size_t> order(resources_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so that among equal ranks the first stored stays first.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return KeyBefore(resources_[a], resources_[b]); });
    for (const std::size_t i : order) {
        if (!index_.empty() && !KeyBefore(resources_[index_.back()], resources_[i])) {
            if (LanguageRank(resources_[i].Language) < LanguageRank(resources_[index_.back()].Language))
                index_.back() = i;
            continue;
        }
        index_.push_back(i);
    }
}

LibraryModule::~LibraryModule() = default;

std::unique_ptr<LibraryModule> LibraryModule::Adopt(std::unique_ptr<Source> source, std::filesystem::path path)
{
    if (source->Size() > kMaxFileSize)
        return nullptr;
    std::optional<std::vector<PeResource>> resources = ReadPeResources(*source);
    if (!resources)
        return nullptr;
    return std::unique_ptr<LibraryModule>(new LibraryModule(std::move(source), std::move(*resources), std::move(path)));
}

std::unique_ptr<LibraryModule> LibraryModule::FromBytes(std::span<const std::byte> bytes, std::filesystem::path path)
{
    if (bytes.size() > kMaxFileSize)
        return nullptr;
    return Adopt(std::make_unique<Source>(std::vector<std::byte>(bytes.begin(), bytes.end())), std::move(path));
}

std::span<const std::byte> LibraryModule::Data(const PeResource& r) const
{
    return source_->Range(r.Offset, r.Size).value_or(std::span<const std::byte>());
}

std::optional<std::span<const std::byte>> LibraryModule::Find(const ResId& type, const ResId& name) const
{
    const PeResource wanted{Normalised(type), Normalised(name)};
    const auto at = std::lower_bound(index_.begin(), index_.end(), wanted,
                                     [this](std::size_t i, const PeResource& w) { return KeyBefore(resources_[i], w); });
    if (at == index_.end() || KeyBefore(wanted, resources_[*at]))
        return std::nullopt;
    const PeResource& found = resources_[*at];
    return source_->Range(found.Offset, found.Size);
}

std::unique_ptr<LibraryModule> LoadLibraryFile(const std::filesystem::path& file)
{
    // Non-blocking, so that a named pipe of that name cannot hold us up.
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid())
        return nullptr;
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > LibraryModule::kMaxFileSize)
        return nullptr;
    return LibraryModule::Adopt(std::make_unique<LibraryModule::Source>(std::move(fd), static_cast<std::size_t>(info.st_size)),
                                file);
}

std::unique_ptr<LibraryModule> LoadLibrary(std::string_view bareFileName, const std::vector<std::filesystem::path>& searchPath)
{
    const std::filesystem::path file = FindBesideProgram(std::filesystem::path(bareFileName), searchPath);
    if (file.empty())
        return nullptr;
    return LoadLibraryFile(file);
}

} // namespace platform
