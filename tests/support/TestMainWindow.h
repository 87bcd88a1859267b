#pragma once
// The main window built as the program builds it, from the same pieces, on a
// test's system: no read-ahead, the real file operations.
#include "app/Artwork.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/base/FileReplace.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/LinkControls.h"
#include "platform/video/DecoderModule.h"

struct TestProgram {
    explicit TestProgram(const platform::SystemQueries& system, const platform::ReplaceOps& ops = platform::SystemReplaceOps())
        : fileOps(ops), artwork(platform::ProgramModule(), system.LibrarySearchPath()), sounds(mixer, system.LibrarySearchPath()),
          start(app_ui::RunStartUp(system, QSize(1024, 768), fileOps, highscores))
    {}
    MainWindowParts Parts() { return {artwork, start, highscores, fileOps, video, sounds, openUrl, language, desktop}; }

    const platform::ReplaceOps& fileOps;
    app_ui::ArtworkPreloader artwork;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    // The machine's device, as the program's; silent where there is none.
    platform::audio::Mixer mixer;
    media::SoundEffects sounds;
    // The addresses the info window's links opened.
    std::vector<QUrl> openedUrls;
    platform::UrlOpener openUrl = [this](const QUrl& url) { openedUrls.push_back(url); };
    highscore::HighscoreTable highscores{};
    app_ui::StartUp start;
    // The language of the translations a test installed.
    QString language = QStringLiteral("de");
    // Calm mode's default; none: off unless the test's settings chose it.
    const app_ui::DesktopMotion* desktop = nullptr;
};

// Start-up first, then the window, which it outlives.
class TestMainWindow : public TestProgram, public TForm1 {
public:
    explicit TestMainWindow(const platform::SystemQueries& system, const QString& language = QStringLiteral("de"),
                            const app_ui::DesktopMotion* motion = nullptr)
        : TestProgram(system), TForm1(PartsIn(language, motion))
    {}

private:
    MainWindowParts PartsIn(const QString& spoken, const app_ui::DesktopMotion* motion)
    {
        language = spoken;
        desktop = motion;
        return Parts();
    }
};
