// Chromalia: a colour-matching puzzle.
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include "app/TForm1.h"
#include "platform/base/SystemQueries.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(platform::ApplicationTitle());
    platform::InstallFontSubstitutions();
    // Qt's own dialogs and buttons speak German like the rest; our own texts
    // never pass through tr(), so this touches nothing else.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TForm1 form(platform::DefaultSystemQueries());
    if (form.Terminated())
        return 0;
    form.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
    form.show();
    return QApplication::exec();
}
