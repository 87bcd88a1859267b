#pragma once
// The player's choices that last from run to run: in the settings file beside
// the picture number, in a section of their own, so that a file from before
// they existed reads as every choice off.
#include <optional>
#include <string>

namespace chromalia {

inline constexpr char kOptionsSection[] = "OPTIONS";
inline constexpr char kOnlySolvableKey[] = "OnlySolvable";
inline constexpr char kReducedMotionKey[] = "ReducedMotion";

// Off when the file, the section or the key is missing or the value is no
// integer; on for any integer but 0, as a profile file's flags are read.
bool ReadOnlySolvable(const std::string& settingsPath);
// Writes 1 or 0, creating the file or the section when missing; throws the
// settings file's write error.
void WriteOnlySolvable(const std::string& settingsPath, bool on);

// "Weniger Bewegung" as the player chose it; nothing when the player never
// did (no file, section or key, or a value that is no integer), so that the
// desktop's wish decides.
std::optional<bool> ReadReducedMotion(const std::string& settingsPath);
// Writes 1 or 0, as WriteOnlySolvable does.
void WriteReducedMotion(const std::string& settingsPath, bool on);

} // namespace chromalia
