// Chromalia: a colour-matching puzzle.
#include <QApplication>

#include "app/TForm1.h"
#include "platform/base/SystemQueries.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Translation.h"
#include "platform/video/DecoderModule.h"

int main(int argc, char** argv)
{
    // The second core decodes the artwork while the first starts Qt.
    TForm1::PrepareArtwork(platform::DefaultSystemQueries());
    QApplication app(argc, argv);
    // Captions stay exactly as the windows set them; the desktop entry names
    // the program in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.chromalia.chromalia"));
    platform::InstallFontSubstitutions();
    // The player's language, and Qt's own dialogs and buttons in it too:
    // German unless the desktop asks for a language the game speaks.
    platform::InstallTranslations();

    // The video's decoder module lies beside the program or in its library folder.
    platform::video::DecoderModule video(
        platform::video::DecoderModuleFolders(platform::DefaultSystemQueries().ProgramDirectory()));
    TForm1 form(platform::DefaultSystemQueries(), platform::ScreenSize(), video);
    if (form.Terminated())
        return 0;
    form.adjustSize();
    platform::CentreOnScreen(form);
    form.show();
    // Without a window manager nothing would activate the window, and the
    // first activation is what brings up the info window.
    form.activateWindow();
    return QApplication::exec();
}
