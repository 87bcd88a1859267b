/*
 * Asks for the player's name and has it confirmed. Typed or pasted text passes through the
 * validator, which strips what the code page lacks and signals it; the input box answers that
 * signal with a beep and a hint. The dialogs class runs the boxes modally and hands the name on as
 * UTF-8, which the caller converts to Windows-1252.
 */
#include "highscore/ui/NameEntry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/base/Cp1252.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translation.h"

namespace highscore {
namespace {

bool Storable(QChar c)
{
    // Tests one UTF-16 unit at a time, so a character outside the basic plane arrives as two
    // surrogates, each judged by itself. The euro sign, U+20AC, passes; U+0081 is stopped by the
    // range check.
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
        return false; // controls, including the code page's five gaps
    return platform::Cp1252FromCodePoint(u) >= 0;
}

} // namespace

// Cleans the text in place and accepts the result, so a paste keeps its good characters instead of
// being rejected whole. The cursor moves back by the characters dropped before it: "aЖb" with the
// cursor at 2 becomes "ab" with the cursor at 1.
QValidator::State Cp1252Validator::validate(QString& input, int& pos) const
{
    int removedBeforeCursor = 0;
    QString kept;
    kept.reserve(input.size());
    for (int i = 0; i < input.size(); ++i) {
        if (Storable(input[i]))
            kept += input[i];
        else if (i < pos)
            ++removedBeforeCursor;
    }
    if (kept.size() != input.size()) {
        input = kept;
        pos -= removedBeforeCursor;
        // The signal is not const, but QValidator declares validate as const, hence the cast.
        emit const_cast<Cp1252Validator*>(this)->refused();
    }
    return Acceptable;
}

void Cp1252Validator::fixup(QString& input) const
{
    // There is no cursor to keep here, so a throwaway position serves.
    int pos = 0;
    validate(input, pos);
}

NameInputBox::NameInputBox(QWidget* parent, std::function<void()> beep) : QDialog(parent), beep_(std::move(beep))
{
    setObjectName("InputBox");
    setWindowTitle(tr("Highscoreeintrag"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* prompt = new QLabel(tr("Bitte Name angeben"), this);
    prompt->setObjectName("Prompt");
    edit_ = new QLineEdit(this);
    edit_->setObjectName("Edit");
    // Qt counts UTF-16 units here. A storable character is one unit and one byte, so the limit
    // matches the record's name field.
    edit_->setMaxLength(static_cast<int>(kNameCapacity));
    auto* validator = new Cp1252Validator(edit_);
    edit_->setValidator(validator);
    edit_->setMinimumWidth(260);
    edit_->installEventFilter(this);
    // Its line is kept free, so the box does not change size when it speaks.
    hint_ = new QLabel(this);
    hint_->setObjectName("Hint");
    hint_->setMinimumHeight(hint_->fontMetrics().height());
    connect(validator, &Cp1252Validator::refused, this, [this] {
        if (beep_)
            beep_();
        hint_->setText(tr("Dieses Zeichen ist nicht möglich."));
    });
    ok_ = new QPushButton(tr("OK"), this);
    ok_->setObjectName("OK");
    ok_->setDefault(true);
    cancel_ = new QPushButton(tr("Abbrechen"), this);
    cancel_->setObjectName("Abbrechen");
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(edit_);
    layout->addWidget(hint_);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Must follow the filling of the layout, since sizeHint is computed from its contents.
    setFixedSize(sizeHint());
}

bool NameInputBox::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the key before the field does, so the old hint goes first and a refusal
    // caused by this same key can still set a new one.
    if (watched == edit_ && event->type() == QEvent::KeyPress)
        hint_->clear();
    return QDialog::eventFilter(watched, event);
}

std::optional<std::string> QtHighscoreDialogs::AskName()
{
    NameInputBox box(parent_);
    if (platform::ExecModal(box) != QDialog::Accepted)
        return std::nullopt;
    // Read while the box still exists, as the field belongs to it.
    return box.Edit()->text().left(static_cast<int>(kNameCapacity)).toStdString();
}

// The cut is made after translation, so it applies to the words actually shown. A name of 250
// characters makes a German question of 264, which loses its last nine. An answer other than Yes
// counts as a refusal.
bool QtHighscoreDialogs::Confirm(const platform::Text& question)
{
    // QUIRK: the box holds a short string as the original's did, so a long
    // name loses the question's end.
    const QString words = platform::Tr(question).left(static_cast<qsizetype>(kQuestionCapacity));
    return platform::MessageDlg(words, platform::MsgDlgType::Confirmation, platform::MsgButtons::YesNo) ==
           platform::ModalResult::Yes;
}

} // namespace highscore
