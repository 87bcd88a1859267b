/*
 * Picks one directory for the settings, highscore and saved game files and builds their full
 * paths. A single decision routine serves both entry points: given a callback it may inform the
 * player and create a folder, given none it gives up at the point where either would be needed.
 * Sharing it keeps the early peek and the real choice on the same rules.
 */
#include "app/core/DataDirectory.h"

#include <cerrno>
#include <cstring>

#include "platform/base/Errors.h"

namespace fs = std::filesystem;

namespace chromalia {
namespace {

std::string WithSeparator(const fs::path& dir)
{
    std::string s = dir.string();
    // The file names are appended by plain concatenation, so "/home/x" has to become "/home/x/"
    // first.
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

[[noreturn]] void CannotCreate(const fs::path& dir, int code)
{
    throw platform::EInOutError(code, CHROMALIA_TR_NOOP("Texts", "Der Ordner %1 kann nicht angelegt werden").With(dir.string()));
}

// With inform null, a dry run: nothing when the choice would tell the player
// something or create a folder.
std::optional<std::string> Choose(const platform::SystemQueries& system, const std::function<void(const platform::Text&)>* inform)
{
    const auto freeSpace = system.FreeSpaceOfWorkingDirectory();
    // An unknown amount of free space counts as enough; only a reported zero leads to the fallback
    // folder.
    if (freeSpace && *freeSpace == 0) {
        const fs::path home = system.HomeDirectory();
        const fs::path fallback = home / "CL_Temp";
        // Once the folder exists, later runs skip the message and a dry run can answer too.
        if (!system.DirectoryExists(fallback)) {
            if (inform == nullptr)
                return std::nullopt;
            (*inform)(CHROMALIA_TR_NOOP("Texts", "Es wird nun in %1 ein Ordner namens »CL_Temp« angelegt, der sämtliche "
                                                 "Dateien, die für das Spiel benötigt werden, aufnimmt.\nDieser Ordner "
                                                 "kann ggf. problemlos gelöscht werden.")
                          .With(WithSeparator(home)));
            if (!system.CreateDirectory(fallback))
                CannotCreate(fallback, errno ? errno : EACCES);
        }
        return WithSeparator(fallback);
    }

    const fs::path own = system.ProgramDirectory();
    // Being writable is not enough: an installed tree is passed over even then.
    if (system.IsWritableDirectory(own) && !system.IsInstalledProgramDirectory(own))
        return WithSeparator(own);

    // A system-wide install cannot, and even for root must not, write beside
    // the program.
    const fs::path user = system.UserDataDirectory();
    if (!system.DirectoryExists(user)) {
        if (inform == nullptr)
            return std::nullopt;
        if (!system.CreateDirectory(user))
            CannotCreate(user, errno ? errno : EACCES);
    }
    return WithSeparator(user);
}

} // namespace

DataFiles DataFilesIn(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    // Filled by position, so the order must match the fields of DataFiles.
    return {dir, dir + kHighscoreFileName, dir + kSettingsFileName, dir + kSavedGameFileName};
}

DataFiles ChooseDataFiles(const platform::SystemQueries& system, const std::function<void(const platform::Text&)>& inform)
{
    // Dereferencing holds because Choose returns nothing only when inform is null; with a callback
    // it yields a directory or throws.
    return DataFilesIn(*Choose(system, &inform));
}

std::optional<DataFiles> PeekDataFiles(const platform::SystemQueries& system)
{
    if (std::optional<std::string> dir = Choose(system, nullptr))
        return DataFilesIn(std::move(*dir));
    return std::nullopt;
}

} // namespace chromalia
