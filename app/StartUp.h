#pragma once
// The start-up sequence up to the game's first values: what the program finds
// out before its main window exists.
#include <filesystem>
#include <optional>
#include <vector>

#include <QSize>
#include <QString>

#include "app/core/DataDirectory.h"
#include "app/core/Settings.h"
#include "highscore/core/HighscoreFile.h"
#include "platform/base/FileReplace.h"
#include "platform/base/SystemQueries.h"

namespace app_ui {

struct StartUp {
    // The screen was too small: the program ends without showing a window.
    bool Terminated = false;
    // Where libraries and the help file are found, in order.
    std::vector<std::filesystem::path> LibraryPath;
    // The help file the player's language names, else the German one.
    QString HelpFile;
    // Where this run keeps its settings and highscore files; empty when
    // start-up could not find a place.
    chromalia::DataFiles Files;
    // Nothing when a step before reading it failed.
    std::optional<chromalia::Settings> Settings;
};

// In this order: the screen's size (too small: the error box, and nothing
// else happens), the help file, the data folder and its two files, the
// leftovers of interrupted writes swept up, the default highscore file where
// there is none, the settings. The error of a step is shown in the error box
// and ends the sequence there; what it found so far is kept.
StartUp RunStartUp(const platform::SystemQueries& system, QSize screen, const platform::ReplaceOps& fileOps,
                   highscore::HighscoreTable& highscores);

// The settings' picture number, where the settings file can be found without
// a word to the player; for reading ahead before the application exists.
std::optional<int> PeekLastPicture(const platform::SystemQueries& system);

} // namespace app_ui
