#include "platform/ui/Application.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>

#include <fontconfig/fontconfig.h>

#include "platform/base/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translation.h"

namespace platform {

QString TitleFromFileName(const QString& fileName)
{
    QString name = QFileInfo(fileName).fileName();
    const auto dot = name.indexOf('.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    // Installed, the program is a command, and commands are lower case
    // (/usr/games/chromalia): the title starts with a capital all the same.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ApplicationTitle()
{
    static const QString title = TitleFromFileName(QCoreApplication::applicationFilePath());
    return title;
}

void InstallFontSubstitutions()
{
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
}

void ReadFontConfiguration()
{
    // A configuration that cannot be read is Qt's to report when it reads it
    // again; fontconfig keeps nothing half-read.
    FcInit();
}

void ShowErrorBox(const QString& text)
{
    QString shown = text;
    if (!shown.endsWith('.'))
        shown += '.';
    ModalRequest request;
    request.Kind = ModalRequest::Box;
    request.Icon = BoxIcon::Error;
    request.Caption = ApplicationTitle();
    request.Text = shown;
    request.Buttons = MsgButtons::Ok;
    RunMessageBox(request);
}

void ReportHandlerError(std::exception_ptr error)
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            ShowErrorBox(Tr(e.Message()));
        } catch (const std::exception& e) {
            ShowErrorBox(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowErrorBox(QCoreApplication::translate("Application", "Unbekannter Fehler"));
        }
    } catch (const std::exception& e) {
        // This is the boundary: a box that cannot be built (no memory left
        // for it) has nowhere further to go but the terminal, and the program
        // goes on with the next event.
        std::fprintf(stderr, "%s: error box not shown: %s\n", qPrintable(ApplicationTitle()), e.what());
    }
}

} // namespace platform
