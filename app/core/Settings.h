#pragma once
// The player's settings file, Chromalia.ini: what lasts from run to run. Read
// whole when made; each write changes its own key and leaves every other line
// of the file as it was (profile-file semantics, see IniFile).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/FileReplace.h"
#include "platform/base/IniFile.h"

namespace chromalia {

class Settings {
public:
    // Reads every key now; a missing or unreadable file, section or key, or a
    // value that is no integer, gives the key's default.
    explicit Settings(std::filesystem::path path, const platform::ReplaceOps& ops = platform::SystemReplaceOps());

    // [PICS] LastPicture: the current reward picture, 1 by default, taken
    // without a range test.
    int LastPicture() const { return lastPicture_; }
    // [OPTIONS] OnlySolvable: off by default; any integer but 0 is on, as a
    // profile file's flags are read. In a section of its own, so that a file
    // from before it existed reads as off.
    bool OnlySolvable() const { return onlySolvable_; }
    // [OPTIONS] ReducedMotion: "Weniger Bewegung" as the player chose it;
    // nothing when the player never did (no file, section or key, or a value
    // that is no integer), so that the desktop's wish decides.
    std::optional<bool> ReducedMotion() const { return reducedMotion_; }

    // Each writes its key at once (1 or 0 for a flag), creating the file or
    // the section when missing. Throws the settings file's write error
    // ("nach <file> kann nicht geschrieben werden"); the file and the value
    // read here then stay as they were.
    void WriteLastPicture(int number);
    void WriteOnlySolvable(bool on);
    void WriteReducedMotion(bool on);

    const std::filesystem::path& Path() const { return file_.FileName(); }

private:
    struct Key {
        const char* Section;
        const char* Name;
        int Default;
    };
    static constexpr Key kLastPicture{"PICS", "LastPicture", 1};
    static constexpr Key kOnlySolvable{"OPTIONS", "OnlySolvable", 0};
    static constexpr Key kReducedMotion{"OPTIONS", "ReducedMotion", 0};

    int Read(const Key& key) const;
    std::optional<int> ReadChoice(const Key& key) const;
    void Write(const Key& key, int value) const;

    platform::IniFile file_;
    int lastPicture_;
    bool onlySolvable_;
    std::optional<bool> reducedMotion_;
};

} // namespace chromalia
