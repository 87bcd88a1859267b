#pragma once
// The main window built as the program builds it, from the same pieces, on a
// test's system: no read-ahead, the real file operations.
#include "app/Artwork.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "platform/base/FileReplace.h"
#include "platform/resources/ResourceModule.h"

struct TestProgram {
    explicit TestProgram(const platform::SystemQueries& system, const platform::ReplaceOps& ops = platform::SystemReplaceOps())
        : fileOps(ops), start(app_ui::RunStartUp(system, fileOps, highscores))
    {}
    MainWindowParts Parts() { return {artwork, start, highscores, fileOps, language}; }

    const platform::ReplaceOps& fileOps;
    app_ui::ArtworkPreloader artwork{platform::ProgramModule()};
    highscore::HighscoreTable highscores{};
    app_ui::StartUp start;
    // The language of the translations a test installed.
    QString language = QStringLiteral("de");
};

// Start-up first, then the window, which it outlives.
class TestMainWindow : public TestProgram, public TForm1 {
public:
    explicit TestMainWindow(const platform::SystemQueries& system, const QString& language = QStringLiteral("de"))
        : TestProgram(system), TForm1(PartsIn(language))
    {}

private:
    MainWindowParts PartsIn(const QString& spoken)
    {
        language = spoken;
        return Parts();
    }
};
