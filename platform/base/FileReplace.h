#pragma once
// Replacing a small file so that it is never seen half-written, and sweeping
// up the copies that interrupted replacements left behind.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>

#include <sys/types.h>

namespace platform {

// The system calls of a replacement, each failing like the real one (-1 with
// errno set): the system's, or a test's that fail on purpose.
struct ReplaceOps {
    int (*Create)(const char* path, mode_t mode); // a new file, opened for writing
    ssize_t (*Write)(int fd, const void* data, std::size_t size);
    int (*Sync)(int fd);
    int (*Rename)(const char* from, const char* to);
};
const ReplaceOps& SystemReplaceOps();

// Writes content to a copy beside the file (".<name>.<8 letters or digits>.tmp",
// held locked by flock until it has become the file), flushes it to disk,
// renames it over the file and syncs the folder. A link is followed, so the
// file it points at is replaced. The file keeps its permissions; a file
// without any write permission is refused, also for the superuser, whom the
// rename would let through. Returns 0, or the errno of the step that failed;
// then the old file is as it was and the copy is gone.
[[nodiscard]] int ReplaceFileContent(const std::filesystem::path& path, std::span<const std::byte> content,
                                     const ReplaceOps& ops = SystemReplaceOps());

// Removes the copies interrupted replacements of these files left beside
// them: regular files of this user under the copies' names (also the
// "<name>.<6 letters or digits>" of earlier versions' settings writes), not
// locked by a replacement in progress and older than kLeftoverAge, so a copy
// another running instance is making is never taken from under it.
void RemoveReplaceLeftovers(std::initializer_list<std::filesystem::path> files);
inline constexpr std::chrono::seconds kLeftoverAge{60};

} // namespace platform
