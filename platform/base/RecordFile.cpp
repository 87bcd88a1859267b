#include "platform/base/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/Errors.h"
#include "platform/base/Fd.h"
#include "platform/base/Texts.h"

namespace platform {
namespace {

ReplaceFault& Fault()
{
    static ReplaceFault fault;
    return fault;
}

int Injected(ReplaceStep step) { return Fault() ? Fault()(step) : 0; }

bool FolderExists(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto parent = path.parent_path();
    return parent.empty() || std::filesystem::is_directory(parent, ec);
}

// Writes everything or reports how far it got; errno holds the cause when the
// count is short. An injected fault stops it halfway.
std::size_t WriteRecord(int fd, std::span<const std::byte> data, int fault)
{
    const std::size_t done = WriteAll(fd, fault ? data.first(data.size() / 2) : data);
    if (fault)
        errno = fault;
    else if (done < data.size() && errno == 0)
        errno = ENOSPC;
    return done;
}

std::filesystem::path TempNameBeside(const std::filesystem::path& target)
{
    static std::mt19937 rng(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    for (int i = 0; i < 8; ++i)
        name += kDigits[rng() % 36];
    name += ".tmp";
    return target.parent_path() / name;
}

} // namespace

std::string InOutErrorText(int code)
{
    switch (code) {
    case 2: return CHROMALIA_TR_NOOP("Texts", "Datei nicht gefunden");
    case 3: return CHROMALIA_TR_NOOP("Texts", "Ungültiger Dateiname");
    case 4: return CHROMALIA_TR_NOOP("Texts", "Zu viele geöffnete Dateien");
    case 5: return CHROMALIA_TR_NOOP("Texts", "Dateizugriff verweigert");
    case 100: return CHROMALIA_TR_NOOP("Texts", "Versuch hinter dem Dateiende zu lesen");
    case 101: return CHROMALIA_TR_NOOP("Texts", "Zu wenig Speicherplatz");
    case 106: return CHROMALIA_TR_NOOP("Texts", "Ungültige numerische Eingabe");
    default: return "E/A-Fehler " + std::to_string(code);
    }
}

void RaiseInOutError(int code) { throw EInOutError(code, InOutErrorText(code)); }

int InOutCodeFromErrno(int err, const std::filesystem::path& path)
{
    switch (err) {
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
    pos_ += static_cast<off_t>(done);
    if (done < recordSize_)
        RaiseInOutError(100);
    std::memcpy(record.data(), buffer_.data(), std::min(record.size(), recordSize_));
}

bool RecordFile::Eof()
{
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0)
        RaiseInOutError(InOutCodeFromErrno(errno, path_));
    return pos_ >= st.st_size;
}

void RecordFile::Close()
{
    if (!fd_.Close() && errno != EINTR)
        RaiseInOutError(InOutCodeFromErrno(errno, path_));
}

void ReplaceFile(const std::filesystem::path& path, std::span<const std::byte> content)
{
    std::error_code ec;
    std::filesystem::path target = path;
    // Replace what a link points at, not the link.
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            target = resolved;
    }

    mode_t mode = 0666; // narrowed by the umask for a new file
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            RaiseInOutError(5);
        if (::access(target.c_str(), W_OK) != 0)
            RaiseInOutError(InOutCodeFromErrno(errno, target));
        mode = st.st_mode & 07777;
    }

    std::filesystem::path temp;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        temp = TempNameBeside(target);
        if (const int err = Injected(ReplaceStep::Create)) {
            errno = err;
            break;
        }
        fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd.Valid() && errno != EEXIST)
            break;
    }
    if (!fd.Valid())
        RaiseInOutError(InOutCodeFromErrno(errno, target));

    auto fail = [&](int code) {
        fd.Reset();
        ::unlink(temp.c_str());
        RaiseInOutError(code);
    };
    if (mode != 0666)
        ::fchmod(fd.Get(), mode); // keep the old file's permissions; best effort

    if (WriteRecord(fd.Get(), content, Injected(ReplaceStep::Write)) < content.size())
        fail(errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? 101 : InOutCodeFromErrno(errno, target));
    if (const int err = Injected(ReplaceStep::Sync); err || ::fsync(fd.Get()) != 0)
        fail(InOutCodeFromErrno(err ? err : errno, target));
    {
        const int err = Injected(ReplaceStep::Close);
        if (!fd.Close() || err)
            fail(InOutCodeFromErrno(err ? err : errno, target));
    }
    if (const int err = Injected(ReplaceStep::Rename); err || ::rename(temp.c_str(), target.c_str()) != 0)
        fail(InOutCodeFromErrno(err ? err : errno, target));

    // Make the rename itself durable; the content is already safe either way.
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Get());
}

void SetReplaceFaultForTesting(ReplaceFault fault) { Fault() = std::move(fault); }

} // namespace platform
