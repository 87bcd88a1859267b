/*
 * Shows a Markdown help file in a window that is reused for its owner, and closes that window on
 * request. WinHelp keeps no pointer to it: ViewerOf finds it again by object name on each call.
 * The file is opened and read before a window is built or changed, so a failure leaves an open
 * viewer as it was.
 */
#include "platform/ui/HelpViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/base/Paths.h"
#include "platform/ui/Dialogs.h"

namespace platform {
namespace {

const QString kViewerName = QStringLiteral("HelpViewer");

// The owner's viewer, open or hidden; it lives as the owner's child until it
// is closed.
QDialog* ViewerOf(QWidget* owner)
{
    if (owner)
        return owner->findChild<QDialog*>(kViewerName, Qt::FindDirectChildrenOnly);
    // Top-level windows include dialogs that have a parent. Those belong to some owner and are
    // passed over here.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == kViewerName && !window->parentWidget())
            if (auto* dialog = qobject_cast<QDialog*>(window))
                return dialog;
    return nullptr;
}

// Help files are small; anything larger is not ours.
constexpr qint64 kMaxHelpSize = 4 << 20;

} // namespace

void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command, const std::vector<std::filesystem::path>& searchPath)
{
    QDialog* viewer = ViewerOf(owner);
    // Handled before the file lookup, so closing works without the file and reports nothing.
    if (command == HelpCommand::Quit) {
        if (viewer)
            viewer->close();
        return;
    }

    const auto path = FindBesideProgram(helpFile.toStdString(), searchPath);
    QFile file(QString::fromStdString(path.string()));
    // The limit is 4 << 20 = 4194304 bytes; a file of exactly that size still opens. Not found,
    // too large and unreadable all end in the same message.
    if (path.empty() || file.size() > kMaxHelpSize || !file.open(QIODevice::ReadOnly)) {
        ModalRequest request;
        request.Icon = BoxIcon::Warning;
        request.Caption = QCoreApplication::translate("HelpViewer", "Hilfe");
        request.Text = QCoreApplication::translate("HelpViewer", "Die Hilfedatei »%1« kann nicht geöffnet werden.").arg(helpFile);
        RunMessageBox(request);
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());

    if (!viewer) {
        auto* dialog = new QDialog(owner, Qt::Window);
        dialog->setObjectName(kViewerName);
        // Closing deletes the window instead of hiding it, so a later call builds a new one.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->resize(560, 620);
        auto* browser = new QTextBrowser(dialog);
        browser->setObjectName(QStringLiteral("HelpText"));
        browser->setOpenExternalLinks(false);
        // With both settings off, a clicked link neither replaces the help text nor starts another
        // program.
        browser->setOpenLinks(false);
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        viewer = dialog;
    }
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    browser->setMarkdown(text);
    // Read after setMarkdown, since the title belongs to the document just loaded.
    viewer->setWindowTitle(browser->documentTitle().isEmpty() ? QCoreApplication::translate("HelpViewer", "Hilfe")
                                                              : browser->documentTitle());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace platform
