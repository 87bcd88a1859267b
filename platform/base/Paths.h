#pragma once
// Where the program and its files live. One place, so tests can redirect it.
#include <filesystem>
#include <vector>

namespace platform {

// The directory of the running executable (resolved through /proc/self/exe).
std::filesystem::path ProgramDirectory();

// Folders searched for library and help files by bare name, in order: the
// program's own directory, then the installed data directory
// (<prefix>/share/chromalia). Never the current working directory.
std::vector<std::filesystem::path> LibrarySearchPath();

// Tests point the search elsewhere; an empty list restores the default.
void SetLibrarySearchPathForTesting(std::vector<std::filesystem::path> dirs);

// Finds a regular file by bare name along LibrarySearchPath(). In each
// folder the exact name comes first, then any spelling of it that differs
// only in case (the first in sorted order), before the next folder is
// searched. Empty when not found or when the name is not bare.
std::filesystem::path FindBesideProgram(const std::filesystem::path& bareName);

} // namespace platform
