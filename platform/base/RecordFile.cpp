/*
 * Reads fixed-size records through a file descriptor and turns failed system calls into numbered
 * I/O errors. A failure passes its errno through InOutCodeFromErrno, and RaiseInOutError throws
 * the code with its text. RecordFile keeps its own byte position, which Read advances and Eof
 * compares with the file's current size.
 */
#include "platform/base/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Fd.h"
#include "platform/base/FileReplace.h"
#include "platform/base/Texts.h"

namespace platform {
namespace {

// stat rather than std::filesystem: its error reporting brings a whole
// printf into the browser's build.
bool FolderExists(const std::filesystem::path& path)
{
    // A bare file name has no parent path and refers to the working directory, which counts as
    // existing.
    const auto parent = path.parent_path();
    struct stat st {};
    return parent.empty() || (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

} // namespace

Text InOutErrorText(int code)
{
    switch (code) {
    case 2: return CHROMALIA_TR_NOOP("Texts", "Datei nicht gefunden");
    case 3: return CHROMALIA_TR_NOOP("Texts", "Ungültiger Dateiname");
    case 4: return CHROMALIA_TR_NOOP("Texts", "Zu viele geöffnete Dateien");
    case 5: return CHROMALIA_TR_NOOP("Texts", "Dateizugriff verweigert");
    case 100: return CHROMALIA_TR_NOOP("Texts", "Versuch hinter dem Dateiende zu lesen");
    case 101: return CHROMALIA_TR_NOOP("Texts", "Zu wenig Speicherplatz");
    case 106: return CHROMALIA_TR_NOOP("Texts", "Ungültige numerische Eingabe");
    default: return CHROMALIA_TR_NOOP("Texts", "E/A-Fehler %1").With(std::to_string(code));
    }
}

void RaiseInOutError(int code) { throw EInOutError(code, InOutErrorText(code)); }

// err is a copy, so the stat call in FolderExists may change errno without affecting the result.
int InOutCodeFromErrno(int err, const std::filesystem::path& path)
{
    switch (err) {
    // For "saves/a.dat", a missing file in an existing "saves" gives 2; if "saves" itself is
    // missing, the code is 3.
    case ENOENT: return FolderExists(path) ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    case EIO: return 1117; // ERROR_IO_DEVICE; errno 5 would read "access denied"
    default: return err;
    }
}

RecordFile::RecordFile(const std::filesystem::path& path, std::size_t recordSize) : path_(path), recordSize_(recordSize)
{
    // Non-blocking so that a FIFO in the file's place cannot hang the open;
    // it is refused below.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid())
        RaiseInOutError(InOutCodeFromErrno(errno, path));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        RaiseInOutError(InOutCodeFromErrno(errno, path));
    if (!S_ISREG(st.st_mode))
        RaiseInOutError(5);
    fd_ = std::move(fd);
}

RecordFile::~RecordFile() = default;

void RecordFile::Read(std::span<std::byte> record)
{
    // Into a buffer of our own first, so a short record leaves the caller's
    // bytes as they were.
    buffer_.resize(recordSize_);
    const std::optional<std::size_t> read = ReadAllAt(fd_.Get(), buffer_, pos_);
    if (!read)
        RaiseInOutError(InOutCodeFromErrno(errno, path_));
    const std::size_t done = *read;
    // The position moves even when the record is short. With 10-byte records in a 25-byte file,
    // the third Read goes from 20 to 25 and raises 100, after which Eof is true.
    pos_ += static_cast<off_t>(done);
    if (done < recordSize_)
        RaiseInOutError(100);
    // A span smaller than the record receives only its first bytes; a larger one keeps its tail
    // unchanged.
    std::memcpy(record.data(), buffer_.data(), std::min(record.size(), recordSize_));
}

bool RecordFile::Eof()
{
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0)
        RaiseInOutError(InOutCodeFromErrno(errno, path_));
    // The size is queried on each call because other writers may change it. The comparison also
    // covers a file cut to less than the current position.
    return pos_ >= st.st_size;
}

void RecordFile::Close()
{
    // An interrupted close is not reported, since Linux has already released the descriptor by
    // then.
    if (!fd_.Close() && errno != EINTR)
        RaiseInOutError(InOutCodeFromErrno(errno, path_));
}

void ReplaceFile(const std::filesystem::path& path, std::span<const std::byte> content, const ReplaceOps& ops)
{
    if (const int err = ReplaceFileContent(path, content, ops))
        RaiseInOutError(InOutCodeFromErrno(err, path));
}

} // namespace platform
