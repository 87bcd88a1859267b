#pragma once
// Modal message boxes and windows. Every one of them passes through a single
// seam, so tests can answer them without a person.
#include <functional>
#include <string>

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

// Tests install a responder that sees every modal box and window instead of a
// person. For a window the responder may drive it (it is already shown) and
// must close it; its return value is ignored.
using ModalResponder = std::function<ModalResult(const ModalRequest&)>;
void SetModalResponder(ModalResponder responder);
bool HasModalResponder();

// The system's standard warning sound, for input that is refused.
void MessageBeep();

} // namespace platform
