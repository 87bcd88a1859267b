/*
 * Checks the two boxes a player meets when entering a name, first each alone and then together
 * with InsertHighscore. The input box drops characters that Windows-1252 cannot hold while they
 * are being entered, so the name handed on is the one that can be stored. QtHighscoreDialogs turns
 * the outcome of the boxes into an optional name and a yes or no. ModalScript stands in for the
 * player: onWindow works the input box, and the answers list serves the message boxes.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModalScript.h"
#include "highscore/ui/NameEntry.h"
#include "tests/highscore/TestFiles.h"

using namespace highscore;
using platform::ModalRequest;
using platform::ModalResult;

namespace {

// Gives null when the open dialog is some other window, so callers check before using it.
NameInputBox* BoxOf(const ModalRequest& r) { return qobject_cast<NameInputBox*>(r.Dialog); }

// Types into the input box and presses one of its buttons.
auto Type(QString text, const char* button = "OK")
{
    // Returns the action instead of doing it, since the box exists only while AskName is running.
    // The text is copied, but the button name is kept as a pointer and has to be a literal or live
    // as long.
    return [text, button](const ModalRequest& r) {
        NameInputBox* box = BoxOf(r);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->Edit()->text().isEmpty()); // every box starts empty
        box->Edit()->insert(text);
        // The button is looked up by its object name, which is the same as its caption here.
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
    };
}

} // namespace

TEST(NameInputBox, LooksLikeTheStandardInputBox)
{
    NameInputBox box;
    EXPECT_EQ(box.windowTitle(), "Highscoreeintrag");
    EXPECT_EQ(box.findChild<QLabel*>("Prompt")->text(), "Bitte Name angeben");
    EXPECT_EQ(box.OkButton()->text(), "OK");
    EXPECT_TRUE(box.OkButton()->isDefault());
    EXPECT_EQ(box.CancelButton()->text(), "Abbrechen");
    EXPECT_EQ(box.Edit()->maxLength(), 255);
}

// The field keeps only what the file can store, so nothing changes on the way.
TEST(NameInputBox, TakesOnlyWindows1252AndAtMost255Characters)
{
    struct Case {
        QString typed, kept;
    };
    // Omega and the emoji are missing from Windows-1252, while the euro sign is in it. Tab, DEL
    // and the unassigned 0x81 go as well. The "c" stands in a literal of its own because it would
    // otherwise be read as a further hex digit of \x7F.
    const Case cases[] = {
        {"Jürgen Müller", "Jürgen Müller"},
        {"Zoë 😀Ω€", "Zoë €"},
        {"a\tb\x7F"
         "c",
         "abc"},
        {QString(QChar(0x81)) + "x", "x"},
        {QString(300, 'n'), QString(255, 'n')},
    };
    for (const auto& c : cases) {
        NameInputBox box;
        box.Edit()->insert(c.typed);
        EXPECT_EQ(box.Edit()->text(), c.kept) << c.typed.toStdString();
    }
}

// A character the file cannot hold is refused with the warning sound and a
// hint in the box; the next key takes the hint away again.
TEST(NameInputBox, RefusedCharacterBeepsAndSaysWhy)
{
    int beeps = 0;
    // Takes the place of the warning sound, so the signals can be counted.
    NameInputBox box(nullptr, [&] { ++beeps; });
    // Needed for the later check that the hint is visible: a child of a hidden window never counts
    // as visible.
    box.show();
    const QSize size = box.size();
    auto press = [&](const QString& text) {
        // Sends a real key event, so the refusal is tested on the path of the keyboard. The text
        // decides what is entered; the key code is only derived from its first letter.
        QTest::sendKeyEvent(QTest::Click, box.Edit(), Qt::Key(text.at(0).toUpper().unicode()), text, Qt::NoModifier);
    };
    for (const QString& c : QStringList{"Z", "o", "ë"})
        press(c);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(box.Hint()->text().isEmpty());

    press("Ł");
    EXPECT_EQ(box.Edit()->text(), "Zoë");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(box.Hint()->text(), "Dieses Zeichen ist nicht möglich.");
    EXPECT_TRUE(box.Hint()->isVisible());
    // The hint's room is there from the start, so showing it must not make the box grow.
    EXPECT_EQ(box.size(), size);

    press("y");
    EXPECT_EQ(box.Edit()->text(), "Zoëy");
    EXPECT_TRUE(box.Hint()->text().isEmpty());

    // Pasted text keeps what can be stored, with one sign for the rest.
    box.Edit()->insert("a😀bŁ");
    EXPECT_EQ(box.Edit()->text(), "Zoëyab");
    // Two characters were refused in this one insertion, yet the count goes only from 1 to 2.
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(box.Hint()->text().isEmpty());
}

TEST(QtHighscoreDialogs, AskNameGivesTheTextOrNothingWhenCancelled)
{
    ModalScript script;
    QtHighscoreDialogs dialogs;
    script.onWindow = Type("Jürgen");
    // Each call opens one box, so the script is set anew before it. The button and Escape must
    // both give no value, which differs from confirming an empty field.
    EXPECT_EQ(dialogs.AskName(), std::optional<std::string>("Jürgen"));
    script.onWindow = Type("Anna", "Abbrechen");
    EXPECT_EQ(dialogs.AskName(), std::nullopt);
    script.onWindow = [](const ModalRequest& r) { QTest::keyClick(r.Dialog, Qt::Key_Escape); };
    EXPECT_EQ(dialogs.AskName(), std::nullopt);
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[0].Caption, "Highscoreeintrag");
}

TEST(QtHighscoreDialogs, ConfirmIsAConfirmationBoxAndOnlyYesCounts)
{
    ModalScript script;
    // Used up in this order, one for each question. None must count as a no, just like No itself.
    script.answers = {ModalResult::Yes, ModalResult::No, ModalResult::None};
    QtHighscoreDialogs dialogs;
    EXPECT_TRUE(dialogs.Confirm(ConfirmationQuestion("Anna")));
    EXPECT_FALSE(dialogs.Confirm(ConfirmationQuestion("x")));
    EXPECT_FALSE(dialogs.Confirm(ConfirmationQuestion("x")));
    const ModalRequest& r = script.seen[0];
    EXPECT_EQ(r.Caption, "Bestätigung");
    EXPECT_EQ(r.Icon, platform::BoxIcon::Question);
    EXPECT_EQ(r.Buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(r.Text, "\"Anna\" übernehmen?");
}

TEST(QtHighscoreDialogs, TheQuestionBoxHolds255Characters)
{
    const std::string cp255 = std::string(250, 'a') + "\xE4\xF6\xFC\xDF\xE9";
    // The quotes and the closing words add 14 characters. With 241 letters the question is exactly
    // 255 long and fits; with 242 it loses its question mark. A name of 255 leaves room for the
    // opening quote and 254 of its characters.
    const std::pair<std::string, QString> cases[] = {
        {cp255, "\"" + QString(250, 'a') + "äöüß"},
        {std::string(241, 'b'), "\"" + QString(241, 'b') + "\" übernehmen?"},
        {std::string(242, 'b'), "\"" + QString(242, 'b') + "\" übernehmen"},
    };
    ModalScript script;
    QtHighscoreDialogs dialogs;
    for (const auto& [name, shown] : cases)
        dialogs.Confirm(ConfirmationQuestion(name));
    ASSERT_EQ(script.seen.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(script.seen[i].Text, cases[i].second) << i;
}

TEST(QtHighscoreDialogs, AnEntryGoesThroughTheBoxesIntoTheFile)
{
    hstest::TempDir dir;
    hstest::WriteBytes(dir / "Highscore.cmz", hstest::Leer() + hstest::Leer() + hstest::Leer() + hstest::Leer() + hstest::Leer());
    ModalScript script;
    script.answers = {ModalResult::No, ModalResult::Yes};
    int boxes = 0;
    // The first box gets "Anna", which the scripted No refuses; the second gets "Jürgen", which
    // the Yes accepts.
    script.onWindow = [&](const ModalRequest& r) { Type(++boxes == 1 ? "Anna" : "Jürgen")(r); };
    HighscoreTable table{};
    QtHighscoreDialogs dialogs;
    InsertHighscore(10, dir / "Highscore.cmz", table, dialogs);

    // Two rounds of an input box and a question, so the questions are at 1 and 3.
    ASSERT_EQ(script.seen.size(), 4u);
    EXPECT_EQ(script.seen[1].Text, "\"Anna\" übernehmen?");
    EXPECT_EQ(script.seen[3].Text, "\"Jürgen\" übernehmen?");
    EXPECT_EQ(hstest::ReadBytes(dir / "Highscore.cmz"), hstest::Rec("J\xFC"
                                                                    "rgen",
                                                                    10) +
                                                            hstest::Leer() + hstest::Leer() + hstest::Leer() + hstest::Leer());
}
