#pragma once
// The main window: hosts the board, the counters and the menu, and wires them
// to the game's rules.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "app/core/DataDirectory.h"
#include "app/core/Game.h"
#include "app/core/GameKeeper.h"
#include "highscore/core/HighscoreFile.h"
#include "platform/base/Bitmap.h"
#include "platform/base/FileReplace.h"

class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QTimer;
class QUrl;

namespace app_ui {
class ArtworkPreloader;
class DesktopMotion;
class FieldMarks;
struct StartUp;
} // namespace app_ui

namespace media {
class SoundEffects;
} // namespace media

namespace pictures {
class TThumbView;
}

namespace platform {
class BevelPanel;
class PictureControl;
namespace video {
class DecoderModule;
}
} // namespace platform

// What the main window works with, made once by the program and living
// longer than the window.
struct MainWindowParts {
    app_ui::ArtworkPreloader& Artwork;
    // What start-up found: the help file, the data folder, the settings.
    app_ui::StartUp& Start;
    highscore::HighscoreTable& Highscores;
    const platform::ReplaceOps& FileOps;
    // The victory video's decoder.
    platform::video::DecoderModule& Video;
    // The sounds of every window, and the mixer the victory video's sound plays on.
    media::SoundEffects& Sounds;
    // Where the info window's links send their addresses (platform::UrlOpener).
    std::function<void(const QUrl&)> OpenUrl;
    // The language the game speaks ("de": German), for the artwork with words.
    QString Language;
    // Asked for calm mode's default once the window is on the screen; without
    // one, calm mode is off unless the player chose it.
    const app_ui::DesktopMotion* Desktop = nullptr;
};

class TForm1 : public QMainWindow, public chromalia::GameView {
    Q_OBJECT
public:
    // Builds the window from what start-up found and deals the game its first
    // values; shows nothing yet.
    explicit TForm1(const MainWindowParts& parts, QWidget* parent = nullptr);
    ~TForm1() override;

    // The program's bitmaps the window shows first, for reading them ahead.
    static std::vector<std::string> FirstArtwork();

    chromalia::Game& Game() { return game_; }
    // Where this run keeps its settings and highscore files; empty when
    // start-up could not find a place.
    const chromalia::DataFiles& Files() const;
    QString HelpFile() const;

    // Menu handlers.
    void Neu1Click();
    void Leicht1Click(QAction* item);
    void Beenden1Click();
    void Tipp1Click();
    void Rueckgaengig1Click();
    void Wiederholen1Click();
    void Loesbar1Click();
    void Hilfe2Click();
    void Soundeffekte1Click();
    void WenigerBewegung1Click();
    void Highscoreanzeigen1Click();
    void Programminfo1Click();
    void ThumbView1Click();

    void s1MouseUp(platform::PictureControl& sender, Qt::MouseButton button);
    void Timer1Timer();
    // A key for the field; false when the field has no use for it.
    bool FieldKey(const QKeyEvent& event);

    // Shows a colour on a tile: the legend picture of a valid code; any
    // other code leaves the tile as it was.
    void ShowColour(chromalia::TileKind kind, int cell, int code);
    // The current reward picture, with the transparency mark the thumbnail
    // draws by; the full-size window shows it opaque.
    const platform::Bitmap& RewardPicture() const { return reward_; }

    // chromalia::GameView
    void Redraw(const chromalia::GameState& state, const chromalia::UiState& ui) override;
    bool Ask(chromalia::QuestionKind kind, const platform::Text& text) override;
    void Inform(const platform::Text& text) override;
    void ResetCursor() override;
    void playwave(std::string_view name) override;
    void StopSound() override;
    void ShowVictoryScreen() override;
    void ShowTitts(int pictureNumber) override;
    void InsertHighscore(int points) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    void FormCreate();
    void FormActivate();
    void FormClose(QCloseEvent* event);
    platform::PictureControl* Tile(chromalia::TileKind kind, int cell) const;
    bool SoundOn() const;
    void DrawMenuMarks(const chromalia::GameState& state, const chromalia::UiState& ui);
    // Calm mode's default, once the window is on the screen.
    void AskDesktopMotion();
    void DrawCounter(platform::BevelPanel& panel, const QString& label, int value);
    void UpdateAccessibleBoard(const chromalia::GameState& state, const chromalia::UiState& ui);
    void ResumeKeptGame();
    void KeepAfter(const std::function<void()>& input);

    MainWindowParts parts_;
    // "Weniger Bewegung" as the player chose it, now or in an earlier run;
    // while there is none, the desktop's wish decides.
    std::optional<bool> motionChoice_;
    bool desktopAsked_ = false;
    chromalia::Random random_;
    chromalia::Game game_;
    chromalia::GameKeeper keeper_;
    platform::Bitmap reward_;

    platform::PictureControl* Image1 = nullptr;
    std::array<platform::PictureControl*, chromalia::kCells + 1> v_{};
    std::array<platform::PictureControl*, chromalia::kCells + 1> s_{};
    std::array<platform::PictureControl*, chromalia::kColours + 1> legend_{};
    // Hidden holders kept by name: the board and the reward picture are
    // values now, drawn from where they live.
    platform::PictureControl* ibuf = nullptr;
    platform::PictureControl* BKG = nullptr;
    pictures::TThumbView* ThumbView1 = nullptr;
    platform::BevelPanel* ppunkte = nullptr;
    platform::BevelPanel* pleben = nullptr;
    platform::BevelPanel* pzuege = nullptr;
    QTimer* Timer1 = nullptr;
    app_ui::FieldMarks* marks_ = nullptr;
    // Takes the hint's mark off after a moment.
    QTimer* hintTimer_ = nullptr;
    // Writes the kept game once the round that follows an outcome is drawn.
    QTimer* keepTimer_ = nullptr;

    QActionGroup* difficulty_ = nullptr;
    QAction* ben1 = nullptr;
    QAction* Soundeffekte1 = nullptr;
    QAction* Tipp1 = nullptr;
    QAction* Rueckgaengig1 = nullptr;
    QAction* Wiederholen1 = nullptr;
    QAction* Loesbar1 = nullptr;
    QAction* reducedMotionItem_ = nullptr;
};
