#pragma once
// Where the program and its files live.
#include <filesystem>
#include <vector>

namespace platform {

// The directory of the running executable (resolved through /proc/self/exe).
std::filesystem::path ProgramDirectory();

// Folders searched in order for library and help files by bare name.
using SearchPath = std::vector<std::filesystem::path>;

// The program's: its own directory, then the installed data directory
// (<prefix>/share/chromalia). Never the current working directory.
SearchPath LibrarySearchPath();

// Finds a regular file by bare name along searchPath. In each folder the
// exact name comes first, then any spelling of it that differs only in case
// (the first in sorted order), before the next folder is searched. Empty when
// not found or when the name is not bare.
std::filesystem::path FindBesideProgram(const std::filesystem::path& bareName, const SearchPath& searchPath);

} // namespace platform
