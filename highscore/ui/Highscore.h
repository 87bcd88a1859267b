#pragma once
// The highscore window TForm6: the five places of the table over the
// background picture, read anew from the file each time it opens.
#include <array>
#include <filesystem>
#include <functional>

#include "highscore/core/HighscoreFile.h"
#include "platform/ui/ClosableWindow.h"
#include "platform/ui/SpeedButton.h"

class QLabel;

namespace platform {
class PictureControl;
}

namespace highscore {

// What the window plays: PlayHighscore starts the sound library's
// "Highscore" (the main window knows whether sound effects are on), Stop
// silences whatever plays. Either may be empty.
struct HighscoreWindowSounds {
    std::function<void()> PlayHighscore;
    std::function<void()> Stop;
};

class TForm6 : public platform::ClosableWindow {
    Q_OBJECT
public:
    // The table is the run's one table, filled from the file as the window
    // opens; places the file doesn't supply keep what they held.
    TForm6(QWidget* parent, HighscoreTable& table, std::filesystem::path highscorePath, HighscoreWindowSounds sounds);

    platform::PictureControl* Image1 = nullptr;
    std::array<QLabel*, 5> PlaceLabels{}; // Label1, Label6, Label9, Label12, Label15
    std::array<QLabel*, 5> Names{};       // n1..n5
    std::array<QLabel*, 5> Scores{};      // p1..p5
    platform::SpeedButton* SpeedButton1 = nullptr;

private:
    void FormCreate();
    void SpeedButton1Click();

    HighscoreTable& table_;
    std::filesystem::path highscorePath_;
    HighscoreWindowSounds sounds_;
};

// Highscoreanzeigen1Click: makes the window, shows it modally, destroys it.
void ShowHighscoreWindow(QWidget* parent, HighscoreTable& table, const std::filesystem::path& highscorePath,
                         HighscoreWindowSounds sounds = {});

} // namespace highscore
