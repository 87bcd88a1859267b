#pragma once
// Files of fixed-size records with the classic I/O error codes: every failed
// step raises EInOutError with the code's text.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/base/Fd.h"
#include "platform/base/FileReplace.h"
#include "platform/base/Texts.h"

namespace platform {

// The player's text for an I/O error code ("E/A-Fehler %1" with the code for
// codes without a text of their own).
Text InOutErrorText(int code);

[[noreturn]] void RaiseInOutError(int code);

// The code for a failed system call. Codes follow the Windows numbering the
// texts were written for (2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 101 disk full); an errno without a counterpart is
// reported with its own number.
int InOutCodeFromErrno(int err, const std::filesystem::path& path);

// An existing file opened for reading and writing, shared with other readers
// and writers, read record by record from the start.
class RecordFile {
public:
    // Fails like the classic Reset: 2 when the file is missing, 3 when its
    // folder is, 5 when it may not be opened for writing or is no regular file.
    RecordFile(const std::filesystem::path& path, std::size_t recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Reads the next whole record (recordSize bytes); code 100 when fewer are
    // left. `record` is untouched on failure.
    void Read(std::span<std::byte> record);
    // True once the position (in bytes) has reached the file's size.
    bool Eof();
    void Close();

private:
    std::filesystem::path path_;
    std::size_t recordSize_;
    UniqueFd fd_;
    off_t pos_ = 0;
    std::vector<std::byte> buffer_;
};

// Replaces the file with `content` (ReplaceFileContent); on failure the old
// file is left as it was and EInOutError is raised with the failed step's
// code, 5 for a write-protected file.
void ReplaceFile(const std::filesystem::path& path, std::span<const std::byte> content,
                 const ReplaceOps& ops = SystemReplaceOps());

} // namespace platform
