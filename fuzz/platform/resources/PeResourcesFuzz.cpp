// A library file of any content: loading it either fails or gives resources
// whose bytes lie inside the file; bitmaps among them decode or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/resources/Dib.h"
#include "platform/resources/Library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const auto lib = platform::LibraryModule::FromBytes(bytes);
    if (!lib)
        return 0;
    unsigned sum = 0;
    for (const platform::PeResource& r : lib->Resources()) {
        if (r.Offset > size || r.Size > size - r.Offset)
            std::abort();
        const auto found = lib->Find(r.Type, r.Name);
        const bool hashName = !r.Name.IsNumeric() && r.Name.Name[0] == '#'; // "#12" means the number
        if (!found && !hashName)
            std::abort(); // every listed resource can be found again
        if (!found)
            continue;
        for (std::byte b : *found)
            sum += static_cast<unsigned>(b);
        if (r.Type.IsNumeric() && r.Type.Id == 2) {
            if (const auto bmp = platform::DecodeDib(*found))
                sum += static_cast<unsigned>(bmp->Pixels.size());
        }
    }
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
