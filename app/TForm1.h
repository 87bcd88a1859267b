#pragma once
// The main window: hosts the board, the counters and the menu, and wires them
// to the game's rules.
#include <array>
#include <memory>

#include <QMainWindow>

#include "app/core/DataDirectory.h"
#include "app/core/Game.h"
#include "platform/base/Bitmap.h"

class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QTimer;

namespace app_ui {
class FieldMarks;
}

namespace pictures {
class TThumbView;
}

namespace platform {
class BevelPanel;
class PictureControl;
class SystemQueries;
namespace video {
class DecoderModule;
}
} // namespace platform

class TForm1 : public QMainWindow, public chromalia::GameView {
    Q_OBJECT
public:
    // A screen smaller than 800 x 600 ends the program; the victory video
    // plays through `video`. Both outlive the window.
    TForm1(const platform::SystemQueries& system, QSize screenSize, platform::video::DecoderModule& video,
           QWidget* parent = nullptr);
    // Starts decoding the artwork the window shows first (background, gems and
    // the reward picture of the thumbnail) on a worker thread. Called before
    // the application object exists, it overlaps the application's start-up;
    // the window takes the results as it builds itself. Shows nothing.
    static void PrepareArtwork(const platform::SystemQueries& system);
    ~TForm1() override;

    // The screen was too small: the program ends without showing a window.
    bool Terminated() const { return terminated_; }

    chromalia::Game& Game() { return game_; }
    // Where this run keeps its settings and highscore files; empty when
    // start-up could not find a place.
    const chromalia::DataFiles& Files() const { return files_; }
    QString HelpFile() const { return helpFile_; }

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
    bool Ask(chromalia::QuestionKind kind, const std::string& text) override;
    void Inform(const std::string& text) override;
    void ResetCursor() override;
    void playwave(std::string_view name) override;
    void StopSound() override;
    void ShowVictoryScreen() override;
    void ShowTitts(int pictureNumber) override;
    void InsertHighscore(int points) override;

protected:
    bool event(QEvent* event) override;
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
    void DrawMenuMarks(const chromalia::GameState& state);
    void DrawCounter(platform::BevelPanel& panel, const QString& label, int value);
    void UpdateAccessibleBoard(const chromalia::GameState& state, const chromalia::UiState& ui);

    const platform::SystemQueries& system_;
    const QSize screenSize_;
    platform::video::DecoderModule& video_;
    chromalia::Random random_;
    chromalia::Game game_;
    bool terminated_ = false;
    chromalia::DataFiles files_;
    QString helpFile_;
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

    QActionGroup* difficulty_ = nullptr;
    QAction* ben1 = nullptr;
    QAction* Soundeffekte1 = nullptr;
    QAction* Tipp1 = nullptr;
    QAction* Rueckgaengig1 = nullptr;
    QAction* Wiederholen1 = nullptr;
    QAction* Loesbar1 = nullptr;
};
