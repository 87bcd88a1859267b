// The file replacement of the platform layer, for the browser: the files live
// in the page's memory and reach storage whole, so there is no disk to flush,
// no other instance to lock out and no leftover to sweep. The copy-and-rename
// stays, so a failed write still leaves the old file as it was; the calls
// are the ones the caller hands in, as on the desktop.
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/base/FileReplace.h"

namespace platform {
namespace {

int CreateCopy(const char* path, mode_t mode) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }
int NoSync(int) { return 0; }

constexpr ReplaceOps kSystemOps{CreateCopy, ::write, NoSync, ::rename};

} // namespace

const ReplaceOps& SystemReplaceOps() { return kSystemOps; }

int ReplaceFileContent(const std::filesystem::path& path, std::span<const std::byte> content, const ReplaceOps& ops)
{
    const std::string copy = path.string() + ".tmp";
    const int fd = ops.Create(copy.c_str(), 0666);
    if (fd < 0)
        return errno;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ops.Write(fd, content.data() + done, content.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done < content.size() || ops.Rename(copy.c_str(), path.c_str()) != 0) {
        const int err = errno != 0 ? errno : ENOSPC;
        ::unlink(copy.c_str());
        return err;
    }
    return 0;
}

} // namespace platform
