// The file replacement of the platform layer, for the browser: the files live
// in the page's memory and reach storage whole, so there is no disk to flush,
// no other instance to lock out and no leftover to sweep. The copy-and-rename
// stays, so a failed write still leaves the old file as it was.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/FileReplace.h"

namespace platform {

int ReplaceFileContent(const std::filesystem::path& path, std::span<const std::byte> content)
{
    const std::string copy = path.string() + ".tmp";
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return errno;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done < content.size() || ::rename(copy.c_str(), path.c_str()) != 0) {
        const int err = errno != 0 ? errno : ENOSPC;
        ::unlink(copy.c_str());
        return err;
    }
    return 0;
}

} // namespace platform
