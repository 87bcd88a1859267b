/*
 * Gathers what the main window needs before it exists: library path, help file, data files and
 * settings, all in one StartUp record. RunStartUp may show message boxes, so it needs the
 * application object; PeekLastPicture does the one lookup that can be done earlier. A file step
 * that fails does not stop the program, it only leaves the later fields empty.
 */
#include "app/StartUp.h"

#include <filesystem>

#include <QCoreApplication>
#include <QSize>

#include "platform/base/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Translation.h"

namespace app_ui {

namespace {

// The texts keep the main window's context, where the player saw them first.
QString Tr(const char* source) { return QCoreApplication::translate("TForm1", source); }

} // namespace

StartUp RunStartUp(const platform::SystemQueries& system, QSize screen, const platform::ReplaceOps& fileOps,
                   highscore::HighscoreTable& highscores)
{
    StartUp start;
    start.LibraryPath = system.LibrarySearchPath();
    if (screen.width() < 800 || screen.height() < 600) {
        platform::MessageDlg(
            Tr(QT_TRANSLATE_NOOP("TForm1", "Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von "
                                           "mindestens 800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden "
                                           "Einstellungen in der Systemsteuerung.")),
            platform::MsgDlgType::Error, platform::MsgButtons::Ok);
        start.Terminated = true;
        return start;
    }
    // A translation names its own help file; without one the German help.
    start.HelpFile = Tr(QT_TRANSLATE_NOOP("TForm1", "Chromalia.hlp"));
    // The name may come from a translation whose help file is not installed, hence the look on the
    // disk.
    if (platform::FindBesideProgram(start.HelpFile.toStdString(), start.LibraryPath).empty())
        start.HelpFile = QStringLiteral("Chromalia.hlp");

    platform::Guard([&] {
        const chromalia::DataFiles files = chromalia::ChooseDataFiles(system, [](const platform::Text& text) {
            platform::MessageDlg(platform::Tr(text), platform::MsgDlgType::Information, platform::MsgButtons::Ok);
        });
        // Handed over before the steps that can still fail, so the window knows its paths even
        // when the settings stay empty.
        start.Files = files;
        platform::RemoveReplaceLeftovers({files.SettingsPath, files.HighscorePath, files.SavedGamePath});
        if (std::error_code ec; !std::filesystem::exists(files.HighscorePath, ec))
            highscore::CreateDefaultHighscoreFile(files.HighscorePath, highscores, fileOps);
        // Last, so that settings are present only when every step before has worked.
        start.Settings.emplace(files.SettingsPath, fileOps);
    });
    return start;
}

std::optional<int> PeekLastPicture(const platform::SystemQueries& system)
{
    if (const std::optional<chromalia::DataFiles> files = chromalia::PeekDataFiles(system))
        return chromalia::Settings(files->SettingsPath).LastPicture();
    return std::nullopt;
}

} // namespace app_ui
