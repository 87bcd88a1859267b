#pragma once
// Modal message boxes and windows. Every one of them passes through a single
// seam, so tests can answer them without a person.
#include <functional>
#include <string>

#include <QObject>
#include <QString>

#include "platform/base/Texts.h"

class QDialog;
class QWidget;

namespace platform {

enum class MsgDlgType { Warning, Error, Information, Confirmation };
enum class BoxIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, YesNo };
enum class ModalResult { None, Ok, Cancel, Yes, No };

struct ModalRequest {
    enum KindType { Box, Window } Kind = Box;
    BoxIcon Icon = BoxIcon::None;
    QString Caption;
    QString Text;
    MsgButtons Buttons = MsgButtons::Ok;
    QWidget* Dialog = nullptr; // the window, for Kind == Window
};

// A message box of a kind: caption "Warnung", "Fehler", "Information" or
// "Bestätigung", buttons "OK" or "&Ja" and "&Nein". Closing the box counts as
// No.
ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgButtons buttons);
// The plain box: no icon, one "OK", the application's title as caption.
void ShowMessage(const QString& text);
// The same for a text from code without Qt (the sound library's "Fehler beim
// Laden der DLL"), in the player's language.
void ShowPlainMessage(const Text& text);
// Shows any box described by the request.
ModalResult RunMessageBox(const ModalRequest& request);
// Shows a window modally; returns its result code.
int ExecModal(QDialog& dialog);

// While one lives, it sees every modal box and window instead of a person
// (tests). It is a child of the application, where the dialogs find it, and
// must not outlive it; of several, the newest answers. For a window the
// answer may drive it (it is already shown) and must close it; its return
// value is ignored.
class ModalResponder : public QObject {
public:
    using Answer = std::function<ModalResult(const ModalRequest&)>;
    explicit ModalResponder(Answer answer);
    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    ModalResult Respond(const ModalRequest& request) const { return answer_(request); }
    // The newest living one; nullptr while a person answers.
    static const ModalResponder* Current();

private:
    Answer answer_;
};

// The system's standard warning sound, for input that is refused.
void MessageBeep();

} // namespace platform
