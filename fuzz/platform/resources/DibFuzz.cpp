// A bitmap resource of any content decodes to a picture of the size its
// header gives, within the caps, or fails cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/resources/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto bmp = platform::DecodeDib(std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size));
    if (!bmp)
        return 0;
    if (bmp->Width <= 0 || bmp->Height <= 0 || bmp->Width > platform::kDibMaxDimension ||
        bmp->Height > platform::kDibMaxDimension ||
        bmp->Pixels.size() != static_cast<std::size_t>(bmp->Width) * static_cast<std::size_t>(bmp->Height) ||
        bmp->Pixels.size() > platform::kDibMaxPixels)
        std::abort();
    for (std::uint32_t p : bmp->Pixels)
        if ((p >> 24) != 0xFF)
            std::abort();
    return 0;
}
