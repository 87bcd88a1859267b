#pragma once
// Windows-style profile (INI) files: a write changes only its own key's line
// and leaves every other line, comment and the order untouched. Section and
// key names match without regard to case.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/FileReplace.h"

namespace platform {

class IniFile {
public:
    explicit IniFile(std::filesystem::path path, const ReplaceOps& ops = SystemReplaceOps()) : path_(std::move(path)), ops_(&ops)
    {}

    // Missing file, section or key, or an unreadable file, give the default.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The default also when the value is not an integer (decimal, or $/0x hex).
    int ReadInteger(const std::string& section, const std::string& key, int def) const;

    // Creates the file and the section when missing, and replaces the file as
    // a whole (ReplaceFileContent). Throws EIniFileException "nach <file> kann
    // nicht geschrieben werden" when the file cannot be written; the old file
    // then stays as it was.
    void WriteString(const std::string& section, const std::string& key, const std::string& value) const;
    void WriteInteger(const std::string& section, const std::string& key, int value) const;

    const std::filesystem::path& FileName() const { return path_; }

    // Larger files are not settings files this program wrote: they read as
    // empty and are never rewritten.
    static constexpr std::uintmax_t kMaxFileSize = 16u << 20;

private:
    std::filesystem::path path_;
    const ReplaceOps* ops_;
};

// Delphi-style StrToIntDef: optional sign, decimal or $/0x hexadecimal, the
// whole text, within 32 bits; anything else gives def.
int StrToIntDef(const std::string& text, int def);

} // namespace platform
