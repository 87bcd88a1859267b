#pragma once
// Questions the program asks the operating system at start-up. An interface so
// tests can answer them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

class SystemQueries {
public:
    virtual ~SystemQueries() = default;
    // Free bytes available on the file system of the working directory;
    // nothing when the query fails.
    virtual std::optional<std::uint64_t> FreeSpaceOfWorkingDirectory() const;
    virtual bool DirectoryExists(const std::filesystem::path& dir) const;
    // Creates the directory and any missing parents; false when it cannot.
    virtual bool CreateDirectory(const std::filesystem::path& dir) const;
    // Whether the program may create and replace files in dir.
    virtual bool IsWritableDirectory(const std::filesystem::path& dir) const;
    virtual std::filesystem::path ProgramDirectory() const;
    // Where libraries, help files and translations are looked for by bare
    // name, in order (platform::LibrarySearchPath).
    virtual std::vector<std::filesystem::path> LibrarySearchPath() const;
    // An installed program keeps its data files apart from its executable
    // (<prefix>/share/chromalia beside <prefix>/bin).
    virtual bool IsInstalledProgramDirectory(const std::filesystem::path& dir) const;
    virtual std::filesystem::path HomeDirectory() const;
    // $XDG_DATA_HOME/Chromalia, or ~/.local/share/Chromalia.
    virtual std::filesystem::path UserDataDirectory() const;
};

const SystemQueries& DefaultSystemQueries();

} // namespace platform
