/*
 * Answers the program's questions with direct system calls and reports failed ones as an empty
 * optional, false or a fallback path. The class holds no state, so one shared instance serves all
 * callers.
 */
#include "platform/base/SystemQueries.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/base/Paths.h"

namespace fs = std::filesystem;

namespace platform {

std::optional<std::uint64_t> SystemQueries::FreeSpaceOfWorkingDirectory() const
{
    struct statvfs st {};
    if (::statvfs(".", &st) != 0)
        return std::nullopt;
    // The block count is widened before multiplying, so the product is computed in 64 bits: 1000
    // blocks of 4096 bytes give 4096000.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

bool SystemQueries::DirectoryExists(const fs::path& dir) const
{
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

bool SystemQueries::CreateDirectory(const fs::path& dir) const
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Success also requires that a directory is there afterwards.
    return !ec && fs::is_directory(dir, ec);
}

// Creating or replacing entries in a directory takes search permission as well as write
// permission.
bool SystemQueries::IsWritableDirectory(const fs::path& dir) const { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

fs::path SystemQueries::ProgramDirectory() const { return platform::ProgramDirectory(); }

std::vector<fs::path> SystemQueries::LibrarySearchPath() const { return platform::LibrarySearchPath(); }

bool SystemQueries::IsInstalledProgramDirectory(const fs::path& dir) const
{
    std::error_code ec;
    // For "/usr/bin" this looks for "/usr/share/chromalia".
    return fs::is_directory(dir / ".." / "share" / "chromalia", ec);
}

fs::path SystemQueries::HomeDirectory() const
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

fs::path SystemQueries::UserDataDirectory() const
{
    // A relative XDG_DATA_HOME is ignored, as it would depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "Chromalia";
    return HomeDirectory() / ".local" / "share" / "Chromalia";
}

const SystemQueries& DefaultSystemQueries()
{
    static const SystemQueries queries;
    return queries;
}

} // namespace platform
