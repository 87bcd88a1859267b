#include "platform/base/Paths.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#ifndef CHROMALIA_INSTALL_DATADIR
#define CHROMALIA_INSTALL_DATADIR ""
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Empty when the executable cannot be resolved.
fs::path ExecutableDirectory()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

} // namespace

fs::path ProgramDirectory()
{
    fs::path dir = ExecutableDirectory();
    if (dir.empty()) {
        std::error_code ec;
        dir = fs::current_path(ec);
    }
    return dir;
}

SearchPath LibrarySearchPath()
{
    SearchPath dirs;
    // Without a resolvable executable the program's directory is left out
    // rather than guessed: the guess would be the current directory.
    if (const fs::path program = ExecutableDirectory(); !program.empty()) {
        dirs.push_back(program);
        // Relative to the executable first, so a relocated install still works.
        dirs.push_back((program / ".." / "share" / "chromalia").lexically_normal());
    }
    const fs::path configured = CHROMALIA_INSTALL_DATADIR;
    if (!configured.empty() && std::find(dirs.begin(), dirs.end(), configured) == dirs.end())
        dirs.push_back(configured);
    return dirs;
}

fs::path FindBesideProgram(const fs::path& bareName, const SearchPath& searchPath)
{
    const std::string wanted = bareName.filename().string();
    if (wanted.empty() || wanted == "." || wanted == ".." || wanted != bareName.string())
        return {}; // bare names only: no directories, no traversal
    for (const fs::path& dir : searchPath) {
        std::error_code ec;
        const fs::path exact = dir / wanted;
        if (fs::is_regular_file(exact, ec))
            return exact;
        // Of several spellings the first in sorted order, so the choice
        // never depends on the order the directory lists its entries in.
        fs::path best;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            const fs::path& candidate = it->path();
            if (SameNameIgnoringCase(candidate.filename().string(), wanted) && it->is_regular_file(fileEc) &&
                (best.empty() || candidate.filename() < best.filename()))
                best = candidate;
        }
        if (!best.empty())
            return best;
    }
    return {};
}

} // namespace platform
