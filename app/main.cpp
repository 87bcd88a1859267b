// Chromalia: a colour-matching puzzle.
//
// The one place that builds what the program runs on and hands it to the
// main window, which outlives none of it.
#include <QApplication>

#include "app/Artwork.h"
#include "app/DesktopMotion.h"
#include "app/StartUp.h"
#include "app/TForm1.h"
#include "highscore/core/HighscoreFile.h"
#include "media/SoundEffects.h"
#include "platform/audio/Audio.h"
#include "platform/base/FileReplace.h"
#include "platform/base/Paths.h"
#include "platform/base/SystemQueries.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/LinkControls.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Translation.h"
#include "platform/video/DecoderModule.h"

int main(int argc, char** argv)
{
    const platform::SystemQueries& system = platform::DefaultSystemQueries();
    const platform::ReplaceOps& fileOps = platform::SystemReplaceOps();
    const platform::SearchPath libraryPath = system.LibrarySearchPath();
    // The second core reads the font configuration and decodes the artwork
    // while the first starts Qt.
    app_ui::ArtworkPreloader artwork(platform::ProgramModule(), libraryPath, TForm1::FirstArtwork(),
                                     app_ui::PeekLastPicture(system), platform::ReadFontConfiguration);

    QApplication app(argc, argv);
    // Captions stay exactly as the windows set them; the desktop entry names
    // the program in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.chromalia.chromalia"));
    platform::InstallFontSubstitutions();
    // The player's language, and Qt's own dialogs and buttons in it too:
    // German unless the desktop asks for a language the game speaks.
    const platform::Translations translations(platform::TranslationFolders(libraryPath));

    // The video's decoder module lies beside the program or in its library folder.
    platform::video::DecoderModule video(platform::video::DecoderModuleFolders(system.ProgramDirectory()));
    // Nothing is opened until the first sound: the device and SDL are
    // brought up on the mixer's own thread then.
    platform::audio::Mixer mixer;
    media::SoundEffects sounds(mixer, libraryPath);
    // The highscore file's one table for the whole run.
    highscore::HighscoreTable highscores{};
    app_ui::StartUp start = app_ui::RunStartUp(system, platform::ScreenSize(), fileOps, highscores);
    if (start.Terminated)
        return 0;

    // Asked for calm mode's default only once the window is on the screen.
    const app_ui::SessionDesktop desktop(app_ui::KdeGlobalsPath(system.HomeDirectory()));
    TForm1 form(
        {artwork, start, highscores, fileOps, video, sounds, platform::DesktopUrlOpener(), translations.Language(), &desktop});
    form.adjustSize();
    platform::CentreOnScreen(form);
    form.show();
    // Without a window manager nothing would activate the window, and the
    // first activation is what brings up the info window.
    form.activateWindow();
    return QApplication::exec();
}
