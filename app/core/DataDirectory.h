#pragma once
// Where the program keeps its settings and highscore files: the one way
// start-up finds them, for reading ahead and for the start-up sequence alike.
#include <functional>
#include <optional>
#include <string>

#include "platform/base/SystemQueries.h"
#include "platform/base/Texts.h"

namespace chromalia {

inline constexpr char kHighscoreFileName[] = "Highscore.cmz";
inline constexpr char kSettingsFileName[] = "Chromalia.ini";
inline constexpr char kSavedGameFileName[] = "Spielstand.txt";

// The data directory (ending with a separator) and the files in it.
struct DataFiles {
    std::string DataDir;
    std::string HighscorePath;
    std::string SettingsPath;
    std::string SavedGamePath;

    friend bool operator==(const DataFiles&, const DataFiles&) = default;
};

// The files in directory `dir`; a separator is added where it lacks one.
DataFiles DataFilesIn(std::string dir);

// The program's own directory when the program may write there and it is not
// an installed tree, else the per-user data directory; a file system without
// free space sends everything to the folder CL_Temp in the home directory,
// after telling the player once. Throws platform::EInOutError when a folder
// cannot be created.
DataFiles ChooseDataFiles(const platform::SystemQueries& system, const std::function<void(const platform::Text&)>& inform);

// What ChooseDataFiles would choose, where it can tell without telling the
// player anything or creating a folder; nothing otherwise. For reading ahead
// at start-up.
std::optional<DataFiles> PeekDataFiles(const platform::SystemQueries& system);

} // namespace chromalia
