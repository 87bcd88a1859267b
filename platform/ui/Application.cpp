#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>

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
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        try {
            ShowErrorBox(Tr(e.Message()));
        } catch (...) {
        }
    } catch (const std::exception& e) {
        try {
            ShowErrorBox(QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            ShowErrorBox(QCoreApplication::translate("Application", "Unbekannter Fehler"));
        } catch (...) {
        }
    }
}

} // namespace platform
