#include "platform/base/PageMemory.h"

#include <cstdlib>

#include <sys/mman.h>

namespace platform {

void* AllocateBlock(std::size_t bytes)
{
    if (bytes < kLargeBlock) {
        if (void* p = std::malloc(bytes == 0 ? 1 : bytes))
            return p;
        throw std::bad_alloc();
    }
    // The pages arrive zeroed and present, in one call instead of one fault each.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return p;
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
    if (block == nullptr)
        return;
    if (bytes < kLargeBlock)
        std::free(block);
    else
        ::munmap(block, bytes);
}

} // namespace platform
