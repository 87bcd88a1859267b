#pragma once
// Memory for large pictures and resource data. Fresh pages are what these
// blocks cost most: taken one fault at a time they cost about twice what the
// system charges for mapping them all at once, so a large block is mapped
// whole when it is allocated, and handed back to the system when it is freed.
#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Blocks from this size on are mapped whole; smaller ones come from the heap.
inline constexpr std::size_t kLargeBlock = std::size_t{256} << 10;

// Throws std::bad_alloc. Free with FreeBlock and the same size.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

template <class T> struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

} // namespace platform
