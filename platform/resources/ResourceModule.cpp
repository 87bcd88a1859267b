/*
 * Compares resource ids and decodes bitmap resources. Both comparisons fold case through the same
 * helper, so sorting and matching agree. Loading finds the bytes in the module, decodes them, then
 * lets the kernel take back their memory pages, provided one read-only, file-backed segment holds
 * them.
 */
#include "platform/resources/ResourceModule.h"

#include <algorithm>
#include <utility>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/resources/Dib.h"

namespace platform {

namespace {
// Folds ASCII letters only, independent of locale; other bytes compare as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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
                // Segment addresses in the headers are relative to where the object was loaded,
                // hence the added base.
                const std::uintptr_t start = info->dlpi_addr + seg.p_vaddr;
                // Only the part of the segment the file holds; the rest is zeros.
                if (seg.p_type == PT_LOAD && (seg.p_flags & PF_W) == 0 && r.First >= start && r.Last <= start + seg.p_filesz) {
                    r.Found = true;
                    // A nonzero return ends the iteration over loaded objects.
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.Found;
}

void DropDecodedPages(std::span<const std::byte> bytes)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Start rounds up and end rounds down, sparing neighbours that share a page: with 4096-byte
    // pages, 10000 bytes at 5000 give 8192 to 12288, one page.
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + bytes.size()) / page * page;
    if (page > 0 && last > first && ReadOnlyFromFile(first, last))
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace

bool SameResId(const ResId& a, const ResId& b)
{
    if (a.IsNumeric() != b.IsNumeric())
        return false;
    if (a.IsNumeric())
        return a.Id == b.Id;
    if (a.Name.size() != b.Name.size())
        return false;
    for (std::size_t i = 0; i < a.Name.size(); ++i)
        if (Upper(a.Name[i]) != Upper(b.Name[i]))
            return false;
    return true;
}

bool ResIdBefore(const ResId& a, const ResId& b)
{
    if (a.IsNumeric() != b.IsNumeric())
        return a.IsNumeric();
    if (a.IsNumeric())
        return a.Id < b.Id;
    // Comparing as unsigned puts bytes above 127 after ASCII whether or not char is signed.
    return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(), [](char x, char y) {
        return static_cast<unsigned char>(Upper(x)) < static_cast<unsigned char>(Upper(y));
    });
}

Bitmap LoadBitmapResource(const ResourceModule& module, std::string_view name)
{
    const auto data = module.Find(rt::Bitmap, name);
    if (!data)
        return {};
    // Data that fails to decode yields an empty bitmap, and its pages are still dropped.
    Bitmap bitmap = DecodeDib(*data).value_or(Bitmap{});
    DropDecodedPages(*data);
    return bitmap;
}

} // namespace platform
