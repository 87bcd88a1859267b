#pragma once
// A device-independent picture in memory: what a bitmap resource decodes to and
// what the picture controls hold. Plain data, no window system.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/base/PageMemory.h"

namespace platform {

// Pixel storage shared between copies until one of them writes. Pictures are
// handed from control to control (a tile to its neighbour, the reward picture
// to the thumbnail and the full-size window); sharing keeps those copies free
// of fresh pages, which are what a picture costs most.
class PixelBuffer {
public:
    using value_type = std::uint32_t;
    using Storage = std::vector<std::uint32_t, BlockAllocator<std::uint32_t>>;

    PixelBuffer() = default;
    PixelBuffer(Storage pixels) : shared_(std::make_shared<Storage>(std::move(pixels))) {}
    PixelBuffer(const std::vector<std::uint32_t>& pixels) : PixelBuffer(Storage(pixels.begin(), pixels.end())) {}
    PixelBuffer(std::initializer_list<std::uint32_t> pixels) : PixelBuffer(Storage(pixels)) {}

    std::size_t size() const { return shared_ ? shared_->size() : 0; }
    bool empty() const { return size() == 0; }

    const std::uint32_t* data() const { return shared_ ? shared_->data() : nullptr; }
    const std::uint32_t& operator[](std::size_t i) const { return (*shared_)[i]; }
    const std::uint32_t* begin() const { return data(); }
    const std::uint32_t* end() const { return data() + size(); }

    // Writing access makes the storage this buffer's own first.
    std::uint32_t* data() { return Own().data(); }
    std::uint32_t& operator[](std::size_t i) { return Own()[i]; }
    std::uint32_t* begin() { return data(); }
    std::uint32_t* end() { return data() + size(); }

    void resize(std::size_t n) { Own().resize(n); }
    void assign(std::size_t n, std::uint32_t value) { shared_ = std::make_shared<Storage>(n, value); }
    void push_back(std::uint32_t value) { Own().push_back(value); }

    // The storage itself, to be kept alive by whoever draws straight from it.
    std::shared_ptr<const Storage> Shared() const { return shared_; }
    bool SharesWith(const PixelBuffer& other) const { return shared_ && shared_ == other.shared_; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b)
    {
        return a.size() == b.size() && (a.size() == 0 || a.shared_ == b.shared_ || *a.shared_ == *b.shared_);
    }

private:
    Storage& Own()
    {
        if (!shared_)
            shared_ = std::make_shared<Storage>();
        else if (shared_.use_count() > 1)
            shared_ = std::make_shared<Storage>(*shared_);
        return *shared_;
    }

    std::shared_ptr<Storage> shared_;
};

struct Bitmap {
    int Width = 0;
    int Height = 0;
    // Row-major, top row first, 0xAARRGGBB; alpha is always 0xFF for decoded DIBs.
    PixelBuffer Pixels;
    // Drawn transparent: pixels of exactly TransparentColor are left out.
    bool Transparent = false;
    std::uint32_t TransparentColor = 0;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // The colour of the bottom-left pixel, which picks the transparent colour
    // automatically; 0 for an empty bitmap.
    std::uint32_t BottomLeft() const { return Empty() ? 0u : At(0, Height - 1); }
    void MarkTransparentAuto()
    {
        Transparent = true;
        TransparentColor = BottomLeft();
    }
};

} // namespace platform
