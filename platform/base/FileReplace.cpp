#include "platform/base/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Fd.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

int CreateNew(const char* path, mode_t mode) { return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode); }

const ReplaceOps kSystemOps{CreateNew, ::write, ::fsync, ::rename};

constexpr std::size_t kRandomLength = 8;
constexpr std::string_view kCopySuffix = ".tmp";

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

fs::path CopyNameBeside(const fs::path& target)
{
    // Drawn from the system's source each time: nothing to seed, nothing
    // shared between threads that write at once.
    std::random_device random;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Appended piece by piece: GCC 12 at -O3 warns of an overlapping copy in
    // "." + name.
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += kDigits[random() % 36];
    name += kCopySuffix;
    return FolderOf(target) / name;
}

bool AllOf(std::string_view text, bool (*allowed)(char)) { return std::all_of(text.begin(), text.end(), allowed); }
bool LowerOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool LetterOrDigit(char c) { return LowerOrDigit(c) || (c >= 'A' && c <= 'Z'); }

// ".<file>.<8 of a-z0-9>.tmp", or "<file>.<6 of A-Za-z0-9>" as mkostemp made
// them for earlier versions' settings writes.
bool IsCopyName(std::string_view name, std::string_view file)
{
    const std::size_t current = 1 + file.size() + 1 + kRandomLength + kCopySuffix.size();
    if (name.size() == current && name.starts_with('.') && name.substr(1, file.size()) == file && name[1 + file.size()] == '.' &&
        name.ends_with(kCopySuffix))
        return AllOf(name.substr(file.size() + 2, kRandomLength), LowerOrDigit);
    return name.size() == file.size() + 7 && name.starts_with(file) && name[file.size()] == '.' &&
           AllOf(name.substr(file.size() + 1), LetterOrDigit);
}

bool OldEnough(const struct stat& st)
{
    const auto modified = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return std::chrono::system_clock::now() - modified >= kLeftoverAge;
}

// One walk of `folder` for the copies of all of `names` that live there.
void RemoveLeftoversIn(const fs::path& folder, const std::vector<std::string>& names)
{
    const auto isCopy = [&](const std::string& name) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& file) { return IsCopyName(name, file); });
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path copy = it->path();
        if (!isCopy(copy.filename().string()))
            continue;
        const UniqueFd fd(::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.Valid())
            continue;
        struct stat held {
        }, named{};
        // The name must still be the file that was checked when it goes.
        if (::fstat(fd.Get(), &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() && OldEnough(held) &&
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && ::lstat(copy.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlink(copy.c_str());
    }
}

} // namespace

int ReplaceFileContent(const fs::path& path, std::span<const std::byte> content, const ReplaceOps& ops)
{
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        auto resolved = fs::weakly_canonical(path, ec);
        if (!ec)
            target = resolved;
    }

    mode_t mode = 0666; // narrowed by the umask for a new file
    bool keepMode = false;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return EACCES;
        if (::access(target.c_str(), W_OK) != 0)
            return errno;
        mode = st.st_mode & 07777;
        keepMode = true;
    }

    fs::path copy;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        copy = CopyNameBeside(target);
        fd.Reset(ops.Create(copy.c_str(), mode));
        if (!fd.Valid() && errno != EEXIST)
            break;
    }
    if (!fd.Valid())
        return errno;
    // Tells the sweep of another instance that this copy is in use.
    ::flock(fd.Get(), LOCK_EX);
    if (keepMode)
        ::fchmod(fd.Get(), mode); // the old file's permissions, past the umask; best effort

    const auto fail = [&](int err) {
        ::unlink(copy.c_str());
        return err;
    };
    const std::size_t written =
        detail::PutAll(content, [&](const std::byte* p, std::size_t n) { return ops.Write(fd.Get(), p, n); });
    if (written < content.size())
        return fail(errno != 0 ? errno : ENOSPC);
    if (ops.Sync(fd.Get()) != 0)
        return fail(errno);
    // Renamed while still open, so the lock lasts until the copy is the file.
    // Its close can tell nothing more: the data has been synced.
    if (ops.Rename(copy.c_str(), target.c_str()) != 0)
        return fail(errno);
    fd.Reset();

    // Makes the rename itself durable; the content is safe either way.
    const UniqueFd dir(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Valid())
        ::fsync(dir.Get());
    return 0;
}

void RemoveReplaceLeftovers(std::initializer_list<fs::path> files)
{
    // The settings and the highscore file share their folder: it is read once.
    std::vector<std::pair<fs::path, std::vector<std::string>>> folders;
    for (const fs::path& file : files) {
        const fs::path folder = FolderOf(file);
        auto at = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
        if (at == folders.end())
            at = folders.insert(folders.end(), {folder, {}});
        at->second.push_back(file.filename().string());
    }
    for (const auto& [folder, names] : folders)
        RemoveLeftoversIn(folder, names);
}

const ReplaceOps& SystemReplaceOps() { return kSystemOps; }

} // namespace platform
