/*
 * Reads and writes two player choices in the settings file, opening the file anew for each call,
 * so no state is kept between calls. The first choice falls back to off, while the second can also
 * report that no choice was made.
 */
#include "app/core/Options.h"

#include "platform/base/IniFile.h"

namespace chromalia {

bool ReadOnlySolvable(const std::string& settingsPath)
{
    return platform::IniFile(settingsPath).ReadInteger(kOptionsSection, kOnlySolvableKey, 0) != 0;
}

void WriteOnlySolvable(const std::string& settingsPath, bool on)
{
    platform::IniFile(settingsPath).WriteInteger(kOptionsSection, kOnlySolvableKey, on ? 1 : 0);
}

std::optional<bool> ReadReducedMotion(const std::string& settingsPath)
{
    // A line break never stands in a value: it tells a missing key apart.
    const std::string value = platform::IniFile(settingsPath).ReadString(kOptionsSection, kReducedMotionKey, "\n");
    // Parsing with two different defaults exposes a value that is no integer: "abc" gives 0 and 1,
    // which differ, while "5" gives 5 both times and reads as on.
    const int number = platform::StrToIntDef(value, 0);
    if (number != platform::StrToIntDef(value, 1))
        return std::nullopt;
    return number != 0;
}

void WriteReducedMotion(const std::string& settingsPath, bool on)
{
    platform::IniFile(settingsPath).WriteInteger(kOptionsSection, kReducedMotionKey, on ? 1 : 0);
}

} // namespace chromalia
