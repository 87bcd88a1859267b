#pragma once
// A file descriptor with one owner, and whole reads and writes that ride out
// interruption by a signal.
#include <cerrno>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() { return std::exchange(fd_, -1); }
    // Closes the one held, if any, and takes fd; a failed close goes unheard.
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, for callers that must know: false with errno set when the
    // close failed. The descriptor is gone either way.
    bool Close()
    {
        const int fd = Release();
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

namespace detail {
template <class Put> std::size_t PutAll(std::span<const std::byte> data, Put put)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = put(data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return done;
        if (n == 0) {
            errno = 0;
            return done;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}
} // namespace detail

// Writes all of data; a short count means errno holds the cause (0 when the
// device took nothing more without saying why).
inline std::size_t WriteAll(int fd, std::span<const std::byte> data)
{
    return detail::PutAll(data, [fd](const std::byte* p, std::size_t n) { return ::write(fd, p, n); });
}

// The same for a socket, whose peer may have gone: an error, never SIGPIPE.
inline std::size_t SendAll(int fd, std::span<const std::byte> data)
{
    return detail::PutAll(data, [fd](const std::byte* p, std::size_t n) { return ::send(fd, p, n, MSG_NOSIGNAL); });
}

// Reads out.size() bytes from offset at; the count read, short at the end of
// the file, or nothing on an error (errno set).
inline std::optional<std::size_t> ReadAllAt(int fd, std::span<std::byte> out, off_t at)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace platform
