#include "platform/resources/EmbeddedModule.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/base/ReadAhead.h"
#include "platform/resources/Dib.h"
#include "platform/resources/ResourceModule.h"

namespace platform {
namespace {

// Bitmaps decoded ahead by PrefetchProgramBitmaps, each handed over once.
struct Prefetched {
    std::vector<std::string> Names;
    std::future<std::vector<Bitmap>> Results;
    std::vector<std::optional<Bitmap>> Taken; // once Results has arrived
};

// Whether [first, last) lies in one read-only segment of a loaded file (the
// executable, where the table points). Dropping pages is only harmless there:
// anywhere else they would come back as zeros.
bool ReadOnlyFromFile(std::uintptr_t first, std::uintptr_t last)
{
    struct Range {
        std::uintptr_t First, Last;
        bool Found;
    } range{first, last, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& r = *static_cast<Range*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& seg = info->dlpi_phdr[i];
                const std::uintptr_t start = info->dlpi_addr + seg.p_vaddr;
                // Only the part of the segment the file holds; the rest is zeros.
                if (seg.p_type == PT_LOAD && (seg.p_flags & PF_W) == 0 && r.First >= start && r.Last <= start + seg.p_filesz) {
                    r.Found = true;
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.Found;
}

class EmbeddedModule final : public ResourceModule {
public:
    using ResourceModule::Find;
    std::optional<std::span<const std::byte>> Find(const ResId& type, const ResId& name) const override
    {
        for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
            const EmbeddedResource& r = kEmbeddedResources[i];
            if (r.Begin == nullptr)
                continue;
            const ResId rtype = r.TypeId != 0 ? ResId::Num(r.TypeId) : ResId::Str(r.TypeName);
            if (SameResId(rtype, type) && SameResId(ResId::Str(r.Name), name))
                return std::span<const std::byte>(reinterpret_cast<const std::byte*>(r.Begin),
                                                  static_cast<std::size_t>(r.End - r.Begin));
        }
        return std::nullopt;
    }

    // The encoded pictures are read once at most per window, but would stay
    // resident for good: the pages lying wholly inside are handed back, and
    // the executable's file brings them back should they be read again.
    void Decoded(std::span<const std::byte> bytes) const override
    {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
        const std::uintptr_t first = (begin + page - 1) / page * page;
        const std::uintptr_t last = (begin + bytes.size()) / page * page;
        if (page > 0 && last > first && ReadOnlyFromFile(first, last))
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }

    std::optional<Bitmap> TakeDecoded(std::string_view name) const override
    {
        const std::lock_guard lock(mutex_);
        const ResId wanted = ResId::Str(name);
        for (std::size_t i = 0; i < prefetched_.Names.size(); ++i) {
            if (!SameResId(ResId::Str(prefetched_.Names[i]), wanted))
                continue;
            if (prefetched_.Results.valid()) {
                std::vector<Bitmap> results = prefetched_.Results.get();
                prefetched_.Taken.assign(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()));
            }
            if (i < prefetched_.Taken.size())
                if (std::optional<Bitmap> result = std::exchange(prefetched_.Taken[i], std::nullopt))
                    return result;
        }
        return std::nullopt;
    }

    void Prefetch(std::vector<std::string> names)
    {
        const std::lock_guard lock(mutex_);
        if (!prefetched_.Names.empty())
            return; // one round, at start-up
        prefetched_.Names = names;
        // The module is a static made before the worker's, which is gone first.
        prefetched_.Results = ReadAhead([this, names = std::move(names)] {
            std::vector<Bitmap> results;
            for (const std::string& name : names) {
                const auto data = Find(rt::Bitmap, name);
                results.push_back(data ? DecodeDib(*data).value_or(Bitmap{}) : Bitmap{});
                if (data)
                    Decoded(*data);
            }
            return results;
        });
    }

private:
    mutable std::mutex mutex_;
    mutable Prefetched prefetched_;
};

EmbeddedModule& Module()
{
    static EmbeddedModule module;
    return module;
}

} // namespace

const ResourceModule& ProgramModule() { return Module(); }

void PrefetchProgramBitmaps(std::vector<std::string> names) { Module().Prefetch(std::move(names)); }

} // namespace platform
