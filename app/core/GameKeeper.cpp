#include "app/core/GameKeeper.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Errors.h"
#include "platform/base/Fd.h"
#include "platform/base/FileReplace.h"

namespace chromalia {
namespace {

using platform::Text;

Text Unreadable() { return CHROMALIA_TR_NOOP("Texts", "Die Datei lässt sich nicht lesen."); }

[[noreturn]] void CannotWrite(const std::string& path)
{
    throw platform::Exception(CHROMALIA_TR_NOOP("Texts", "nach %1 kann nicht geschrieben werden").With(path));
}

struct Contents {
    bool exists = true;
    std::optional<std::string> text; // nothing when it could not be read
};

// At most one byte more than any saved game may have, so that a huge file
// costs nothing and is still told from a full one. Non-blocking, so that a
// pipe or device under the name cannot hold up the start.
Contents ReadKept(const std::string& path)
{
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.Valid())
        return {errno != ENOENT, std::nullopt};
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::string text(kMaxSavedGameBytes + 1, '\0');
    const std::optional<std::size_t> n = platform::ReadAllAt(fd.Get(), std::as_writable_bytes(std::span(text)), 0);
    if (!n)
        return {};
    text.resize(*n);
    return {true, std::move(text)};
}

// A name no file has yet: "<name>.defekt", then "<name>.2.defekt", ...
// Linked first, so that an earlier one of the same name is never replaced;
// renamed where the file system has no links.
std::optional<std::string> MoveAside(const std::string& path)
{
    for (int n = 1; n <= kMostSetAside; ++n) {
        const std::string to = path + (n == 1 ? "" : "." + std::to_string(n)) + kSetAsideSuffix;
        if (::link(path.c_str(), to.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0)
                return to;
            ::unlink(to.c_str()); // both names for one file: keep the old one
            return std::nullopt;
        }
        if (errno == EEXIST)
            continue;
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0)
            continue;
        if (errno == ENOENT && ::rename(path.c_str(), to.c_str()) == 0)
            return to;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<RefusedGame> GameKeeper::Resume(const std::function<std::optional<platform::Text>(const SavedGame&)>& resume)
{
    resumed_ = true;
    if (path_.empty())
        return std::nullopt;
    const Contents kept = ReadKept(path_);
    if (!kept.exists)
        return std::nullopt;
    if (!kept.text)
        return SetAside(Unreadable());
    SavedGameRead read = ReadSavedGame(*kept.text);
    if (!read.game)
        return SetAside(std::move(read.error));
    if (std::optional<Text> why = resume(*read.game))
        return SetAside(std::move(*why));
    return std::nullopt;
}

std::optional<RefusedGame> GameKeeper::SetAside(Text reason)
{
    if (std::optional<std::string> to = MoveAside(path_))
        return RefusedGame{std::move(reason), std::move(*to)};
    // It stays for the player to look at: nothing of this run replaces it.
    path_.clear();
    return RefusedGame{std::move(reason), {}};
}

void GameKeeper::Keep(const std::optional<SavedGame>& game) const
{
    if (path_.empty() || !resumed_)
        return;
    if (!game) {
        if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
            CannotWrite(path_);
        return;
    }
    const std::string text = WriteSavedGame(*game);
    if (platform::ReplaceFileContent(path_, std::as_bytes(std::span(text)), *ops_) != 0)
        CannotWrite(path_);
}

} // namespace chromalia
