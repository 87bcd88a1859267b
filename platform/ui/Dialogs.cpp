/*
 * Runs modal message boxes and windows, or hands them to a responder that answers in a person's
 * place. MessageDlg and ShowMessage fill a ModalRequest and pass it to RunMessageBox; ExecModal
 * takes a ready-made QDialog. RunMessageBox and ExecModal both ask ModalResponder::Current first
 * and only then start an event loop of their own. Responders are found among the application
 * object's direct children, so the application must exist before one is created.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Application.h"
#include "platform/ui/Translation.h"

namespace platform {
namespace {

constexpr QLatin1StringView kResponderName{"chromalia-modal-responder"};

QMessageBox::Icon ToQt(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Error: return QMessageBox::Critical;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

ModalResponder::ModalResponder(Answer answer) : QObject(QCoreApplication::instance()), answer_(std::move(answer))
{
    // Current searches by this name, so a responder renamed later would no longer be found.
    setObjectName(kResponderName);
}

const ModalResponder* ModalResponder::Current()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    // Children are listed in the order they were added, so the last is the newest. ModalResponder
    // has no Q_OBJECT, so findChildren cannot pick out the class itself; the static_cast relies on
    // no other direct child of the application bearing this name.
    const QList<QObject*> responders = app->findChildren<QObject*>(kResponderName, Qt::FindDirectChildrenOnly);
    return responders.isEmpty() ? nullptr : static_cast<const ModalResponder*>(responders.back());
}

void MessageBeep() { QApplication::beep(); }

ModalResult RunMessageBox(const ModalRequest& request)
{
    if (const ModalResponder* responder = ModalResponder::Current())
        return responder->Respond(request);

    // NoButton leaves out the standard buttons, so the box holds just those added below with
    // translated captions.
    QMessageBox box(ToQt(request.Icon), request.Caption, request.Text, QMessageBox::NoButton, QApplication::activeWindow());
    QAbstractButton* yes = nullptr;
    QAbstractButton* ok = nullptr;
    if (request.Buttons == MsgButtons::YesNo) {
        yes = box.addButton(QCoreApplication::translate("Dialogs", "&Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QCoreApplication::translate("Dialogs", "&Nein"), QMessageBox::NoRole);
        box.setDefaultButton(static_cast<QPushButton*>(yes));
        // Escape and the window's close button count as a click on this one, so the comparison
        // after exec() yields No for them.
        box.setEscapeButton(no);
    } else {
        ok = box.addButton(QCoreApplication::translate("Dialogs", "OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(static_cast<QPushButton*>(ok));
        box.setEscapeButton(ok);
    }
    // With buttons added by text and role, exec() returns an opaque value; the answer is read from
    // clickedButton() instead.
    box.exec();
    if (request.Buttons == MsgButtons::YesNo)
        return box.clickedButton() == yes ? ModalResult::Yes : ModalResult::No;
    return ModalResult::Ok;
}

ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgButtons buttons)
{
    ModalRequest request;
    request.Text = text;
    request.Buttons = buttons;
    switch (type) {
    case MsgDlgType::Warning:
        request.Caption = QCoreApplication::translate("Dialogs", "Warnung");
        request.Icon = BoxIcon::Warning;
        break;
    case MsgDlgType::Error:
        request.Caption = QCoreApplication::translate("Dialogs", "Fehler");
        request.Icon = BoxIcon::Error;
        break;
    case MsgDlgType::Information:
        request.Caption = QCoreApplication::translate("Dialogs", "Information");
        request.Icon = BoxIcon::Information;
        break;
    case MsgDlgType::Confirmation:
        request.Caption = QCoreApplication::translate("Dialogs", "Bestätigung");
        request.Icon = BoxIcon::Question;
        break;
    }
    return RunMessageBox(request);
}

void ShowMessage(const QString& text)
{
    ModalRequest request;
    request.Caption = ApplicationTitle();
    request.Text = text;
    RunMessageBox(request);
}

void ShowPlainMessage(const Text& text) { ShowMessage(Tr(text)); }

int ExecModal(QDialog& dialog)
{
    if (const ModalResponder* responder = ModalResponder::Current()) {
        ModalRequest request;
        request.Kind = ModalRequest::Window;
        request.Caption = dialog.windowTitle();
        request.Dialog = &dialog;
        // Modality must be set before show(), as it has no effect on a visible window. show()
        // returns at once, so the responder gets a visible window without a nested event loop.
        dialog.setModal(true);
        dialog.show();
        responder->Respond(request);
        // A responder that called accept() has hidden the window and set the result to 1, which is
        // returned as it stands. One that left it open gets it rejected here, so the window does
        // not stay up after the call.
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace platform
