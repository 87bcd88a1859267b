#pragma once
// Where the program keeps its settings and highscore files.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/SystemQueries.h"

namespace chromalia {

// The program's own directory when the program may write there and it is not
// an installed tree, else the per-user data directory; a file system without free space sends everything
// to the folder CL_Temp in the home directory, after telling the player once.
// The result ends with a separator. Throws platform::EInOutError when a folder
// cannot be created.
std::string ChooseDataDir(const platform::SystemQueries& system,
                          const std::function<void(const std::string&)>& inform);

// The directory ChooseDataDir would choose, where it can tell without telling
// the player anything or creating a folder; nothing otherwise. For reading
// ahead at start-up.
std::optional<std::string> PeekDataDir(const platform::SystemQueries& system);

} // namespace chromalia
