#include "platform/ui/HelpViewer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/base/Paths.h"
#include "platform/ui/Dialogs.h"

namespace platform {
namespace {

QPointer<QDialog>& Viewer()
{
    static QPointer<QDialog> viewer;
    return viewer;
}

// Help files are small; anything larger is not ours.
constexpr qint64 kMaxHelpSize = 4 << 20;

} // namespace

void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command)
{
    if (command == HelpCommand::Quit) {
        if (Viewer())
            Viewer()->close();
        return;
    }

    const auto path = FindBesideProgram(helpFile.toStdString());
    QFile file(QString::fromStdString(path.string()));
    if (path.empty() || file.size() > kMaxHelpSize || !file.open(QIODevice::ReadOnly)) {
        ModalRequest request;
        request.Icon = BoxIcon::Warning;
        request.Caption = QCoreApplication::translate("HelpViewer", "Hilfe");
        request.Text = QCoreApplication::translate("HelpViewer", "Die Hilfedatei »%1« kann nicht geöffnet werden.").arg(helpFile);
        RunMessageBox(request);
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());

    if (!Viewer()) {
        auto* dialog = new QDialog(owner, Qt::Window);
        dialog->setObjectName(QStringLiteral("HelpViewer"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(560, 620);
        auto* browser = new QTextBrowser(dialog);
        browser->setObjectName(QStringLiteral("HelpText"));
        browser->setOpenExternalLinks(false);
        browser->setOpenLinks(false);
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        Viewer() = dialog;
    }
    auto* browser = Viewer()->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    browser->setMarkdown(text);
    Viewer()->setWindowTitle(browser->documentTitle().isEmpty() ? QCoreApplication::translate("HelpViewer", "Hilfe")
                                                                : browser->documentTitle());
    Viewer()->show();
    Viewer()->raise();
    Viewer()->activateWindow();
}

} // namespace platform
