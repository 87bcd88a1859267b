#pragma once
// The name entry at the end of a game on Qt: the input box "Highscoreeintrag"
// and the question "…" übernehmen?.
#include <functional>

#include <QDialog>
#include <QValidator>
#include <optional>
#include <string>

#include "highscore/core/Insertion.h"
#include "platform/ui/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace highscore {

// Lets through only what the highscore file can hold: printable characters
// of Windows-1252. Anything else typed or pasted is left out, so what the
// player sees in the field is exactly what gets stored.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // Something was left out.
    void refused();
};

// The standard input box: caption, prompt, a field of at most 255
// characters, "OK" (default) and "Abbrechen". A character the field leaves
// out is answered with the warning sound and a hint below the field, which
// the next key takes away again.
class NameInputBox : public QDialog {
    Q_OBJECT
public:
    // beep is the warning sound, the system's unless a test listens.
    explicit NameInputBox(QWidget* parent = nullptr, std::function<void()> beep = platform::MessageBeep);
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* Hint() const { return hint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QLabel* hint_;
    QPushButton* ok_;
    QPushButton* cancel_;
    std::function<void()> beep_;
};

// The two boxes through platform/ui, so tests answer them like any other box.
class QtHighscoreDialogs : public HighscoreDialogs {
public:
    explicit QtHighscoreDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<std::string> AskName() override;
    bool Confirm(const platform::Text& question) override;

private:
    QWidget* parent_;
};

} // namespace highscore
