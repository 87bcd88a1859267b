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

} // namespace chromalia
