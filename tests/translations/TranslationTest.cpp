// The game in English: the language choice, the texts of every window and of
// the rules, and whether each text fits its control. The same fit check runs
// in German, the layout's own language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "ModalScript.h"
#include "TempSystem.h"
#include "TestMainWindow.h"
#include "app/TForm1.h"
#include "highscore/core/HighscoreFile.h"
#include "highscore/core/Insertion.h"
#include "highscore/ui/Highscore.h"
#include "highscore/ui/NameEntry.h"
#include "info/TForm3.h"
#include "pictures/Vollbild.h"
#include "platform/base/Errors.h"
#include "platform/base/Paths.h"
#include "platform/base/RecordFile.h"
#include "platform/base/SystemQueries.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LinkControls.h"
#include "platform/ui/Translation.h"
#include "platform/video/DecoderModule.h"

namespace fs = std::filesystem;

namespace {

const QSize kScreen(1024, 768);
const std::vector<fs::path> kFolders{fs::path(CHROMALIA_RUNTIME_DIR) / "translations"};

// A working directory with no free space: the files go to a new folder in
// the home folder, which may refuse to be created.
struct FullDisk : TempSystem {
    // Set to false by a test before it builds the window, since start-up runs in that constructor.
    bool canCreate = true;
    // The base class has already made dir, so only the last level is missing. Home lies inside dir
    // and is removed with it.
    FullDisk() { fs::create_directory(Home()); }
    fs::path Home() const { return dir / "home"; }
    // No free space at all is what sends start-up to the home folder.
    std::optional<std::uint64_t> FreeSpaceOfWorkingDirectory() const override { return 0; }
    bool CreateDirectory(const fs::path& folder) const override { return canCreate && TempSystem::CreateDirectory(folder); }
    fs::path HomeDirectory() const override { return Home(); }
};

// Runs a test with the translations of the language given as its parameter. They are installed
// before the test body and go with the fixture, after the body's windows are gone.
class InLanguage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        Speak(Language());
        // Translations falls back to German when it finds no file, so without this check a missing
        // translation would be tested as German under another name.
        ASSERT_EQ(installed_->Language(), Language());
    }
    QString Language() const { return QString::fromStdString(GetParam()); }
    void Speak(const QString& language)
    {
        // The old translations are gone before the new ones are built, so two are not installed at
        // the same time.
        installed_.reset();
        installed_.emplace(language, kFolders);
    }

private:
    std::optional<platform::Translations> installed_;
};

// A suite of its own for tests that expect English wording; those on InLanguage run once for every
// language found.
class English : public InLanguage {};

// German and every language the build compiled a translation for.
std::vector<std::string> Languages()
{
    std::vector<std::string> languages{"de"};
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, and German
    // alone remains.
    for (const auto& entry : fs::directory_iterator(kFolders.front(), ec)) {
        // "chromalia_en.qm" has the stem "chromalia_en", which leaves "en".
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".qm" && name.starts_with("chromalia_"))
            languages.push_back(name.substr(std::string("chromalia_").size()));
    }
    // A folder is listed in no fixed order. Sorting behind the first entry keeps German in front
    // and the test numbering steady.
    std::sort(languages.begin() + 1, languages.end());
    return languages;
}

// Drops the access key marker, so "&OK" compares equal to "OK".
QString Plain(QString text) { return text.remove('&'); }

// Every text a window shows, by the control's name.
std::map<QString, QString> Texts(const QWidget& window)
{
    // Later entries replace earlier ones of the same key, so controls without an object name share
    // one empty key and the last of them stays.
    std::map<QString, QString> texts{{"window title", window.windowTitle()}};
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts[label->objectName()] = label->text();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts[button->objectName()] = button->text();
    for (const QAction* action : window.findChildren<QAction*>())
        if (!action->objectName().isEmpty() && !action->isSeparator())
            texts[action->objectName()] = action->text();
    for (const QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->accessibleName().isEmpty())
            texts[widget->objectName() + " (name)"] = widget->accessibleName();
    return texts;
}

// A text that is wider or taller than its control, or a label that runs
// into a neighbour.
std::vector<std::string> Misfits(const QWidget& window)
{
    std::vector<std::string> misfits;
    auto check = [&](const QWidget& control, const QString& text, const QFont& font) {
        // With this flag the "&" of an access key takes no width, just as it is drawn. A text that
        // is only too tall is reported as well, though the message gives widths.
        const QSize needed = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
        if (needed.width() > control.width() || needed.height() > control.height())
            misfits.push_back(control.objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                              std::to_string(needed.width()) + " px, has " + std::to_string(control.width()));
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // The windows are never shown, so isVisible would be false for everything; isVisibleTo
        // asks whether the label would appear along with its window. Wrapping labels are left out
        // because size() measures lines unbroken.
        if (label->text().isEmpty() || !label->isVisibleTo(&window) || label->wordWrap())
            continue;
        check(*label, label->text(), label->font());
        // Only siblings are compared, since their geometry is in the same parent's coordinates.
        for (const QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Other kinds of widget may lie under or over a label. Of two labels with text that
            // overlap, each reports the other, so one clash can give two entries.
            const bool control = qobject_cast<const QLabel*>(other) || qobject_cast<const QAbstractButton*>(other) ||
                                 qobject_cast<const platform::BevelPanel*>(other);
            if (other != label && control && other->isVisibleTo(&window) && other->geometry().intersects(label->geometry()))
                misfits.push_back(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\" runs into " +
                                  other->objectName().toStdString());
        }
    }
    // Buttons are measured against their whole area, with nothing taken off for a frame, and
    // hidden ones are checked too.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            check(*button, button->text(), button->font());
    return misfits;
}

// The windows the game shows, built offscreen. The highscore window reads
// the default file.
struct Windows {
    // The members are built in the order they are declared, and that order matters: script must be
    // there to answer boxes raised while main is built, system must exist before main reads it,
    // and the other windows borrow the sounds, picture, link opener and table of main.
    explicit Windows(const QString& spoken) : language(spoken) {}

    QString language;
    ModalScript script;
    TempSystem system;
    TestMainWindow main{system, language};
    info::TForm3 about{nullptr, main.sounds, main.openUrl, false, language};
    pictures::TForm5 fullSize{nullptr, main.RewardPicture(), main.sounds, false};
    highscore::TForm6 scores{nullptr, main.highscores, system.dir / "Highscore.cmz", {}};
    highscore::NameInputBox nameEntry;

    // The pointers lead to members, so they are valid only as long as this object.
    std::vector<QWidget*> All() { return {&main, &about, &fullSize, &scores, &nameEntry}; }
};

} // namespace

TEST(LanguageChoice, FirstLanguageTheGameSpeaks)
{
    const std::set<QString> have{"en", "pt_BR"};
    auto available = [&](const QString& l) { return have.count(l) > 0; };
    // The first entry of the user's list that the game speaks wins, and German is both a candidate
    // and the fallback. "de-AT" before "en" gives "de", because a region falls back to its plain
    // language. "pt-PT", "pt" gives "de", because only "pt_BR" is at hand and a Brazilian text
    // does not serve for plain Portuguese.
    const struct {
        QStringList ui;
        const char* chosen;
    } cases[] = {
        {{"C"}, "de"},
        {{}, "de"},
        {{"de-DE", "de-Latn-DE", "de"}, "de"},
        {{"en-US", "en-Latn-US", "en"}, "en"},
        {{"en-GB", "en-Latn-GB"}, "en"},
        {{"fr", "fr-Latn-FR", "fr-FR", "en", "en-Latn-US", "en-US"}, "en"},
        {{"fr-FR", "fr-Latn-FR", "fr"}, "de"},
        {{"de", "de-Latn-DE", "de-DE", "en"}, "de"},
        {{"de-AT", "en"}, "de"},
        {{"pt-BR", "pt-Latn-BR", "pt"}, "pt_BR"},
        {{"pt-PT", "pt"}, "de"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ChooseLanguage(c.ui, available), c.chosen) << c.ui.join(',').toStdString();
}

TEST(LanguageChoice, MissingTranslationKeepsGerman)
{
    // No French translation is expected in the build's folder; the second case has a known
    // language but a folder that does not exist.
    EXPECT_EQ(platform::Translations("fr", kFolders).Language(), "de");
    const platform::Translations missing("en", {"/nonexistent"});
    EXPECT_EQ(missing.Language(), "de");
    // Without a translation the source text comes back, with its number filled in.
    EXPECT_EQ(platform::Tr(platform::InOutErrorText(1117)), "E/A-Fehler 1117");
}

TEST_P(English, MainWindowMenuAndScreenReaderNames)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system, Language());
    const std::pair<const char*, const char*> captions[] = {{"Spiel1", "&Game"},
                                                            {"Neu1", "&New"},
                                                            {"Rueckgaengig1", "&Undo"},
                                                            {"Wiederholen1", "&Redo"},
                                                            {"Tipp1", "&Hint"},
                                                            {"Highscoreanzeigen1", "High &scores"},
                                                            {"Beenden1", "&Quit"},
                                                            {"Optionen1", "&Options"},
                                                            {"Leicht1", "&Easy (40 moves)"},
                                                            {"ben1", "&Practice (no limit, no points)"},
                                                            {"Loesbar1", "&Only solvable puzzles"},
                                                            {"Soundeffekte1", "&Sound effects"},
                                                            {"WenigerBewegung1", "&Reduce motion"},
                                                            {"Hilfe1", "&Help"},
                                                            {"Programminfo1", "&About Chromalia"}};
    // findChild returns null for an unknown name, so these must match the form's object names
    // exactly.
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(form.findChild<QAction*>(name)->text(), caption) << name;
    // "Moves:" would run into its counter.
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "Left:");

    EXPECT_EQ(form.HelpFile(), "Chromalia.en.hlp");

    // Read before any game has started, so the field is empty and the points are 0.
    EXPECT_EQ(form.findChild<QWidget*>("s3")->accessibleName(), "Field 3: empty");
    EXPECT_EQ(form.findChild<QWidget*>("ppunkte")->accessibleName(), "Points: 0");
    form.Game().Neu();
    const QString target = form.findChild<QWidget*>("v5")->accessibleName();
    // The colour is left open: any of the seven English names passes, a German one does not.
    EXPECT_TRUE(QRegularExpression("^Target 5: (aqua|blue|yellow|grey|green|red|violet)$").match(target).hasMatch())
        << target.toStdString();
    EXPECT_EQ(form.findChild<QWidget*>("s1")->accessibleDescription(), "Next move: swap");
    EXPECT_EQ(form.findChild<QWidget*>("pleben")->accessibleName(), "Lives: 5");
    EXPECT_EQ(form.findChild<QWidget*>("pzuege")->accessibleName(), "Moves left: 40");

    // A question of the rules, through the one place that translates them.
    script.answers = {platform::ModalResult::No};
    // A game is running now, so Neu has to ask first; the scripted No answers it.
    form.Game().Neu();
    // Exactly one box also shows that neither start-up nor the first Neu asked anything.
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Caption, "Confirmation");
    EXPECT_EQ(script.seen[0].Text, "Do you really want to abandon the current game?");
}

TEST_P(English, AccessKeysAreUniqueInEveryMenu)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system, Language());
    // The null entry stands for the menu bar, whose own keys are checked like those of a menu.
    std::vector<QMenu*> menus{nullptr};
    for (QMenu* menu : form.findChildren<QMenu*>())
        menus.push_back(menu);
    for (QMenu* menu : menus) {
        const QList<QAction*> actions = menu ? menu->actions() : form.menuBar()->actions();
        // A fresh set for each menu: the same key may appear again in another one.
        std::set<QChar> keys;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const auto at = action->text().indexOf('&');
            // indexOf gives -1 for a text without a marker, which must stop the test before the
            // next line reads the character behind it.
            ASSERT_GE(at, 0) << action->text().toStdString();
            // Lower case makes "&S" and "&s" the same key. insert reports false for a key that is
            // already in the set.
            EXPECT_TRUE(keys.insert(action->text().at(at + 1).toLower()).second)
                << "access key of " << action->text().toStdString() << " taken";
        }
    }
}

TEST_P(English, EveryWindowSpeaksEnglish)
{
    std::map<QString, QString> german;
    {
        // The German windows live in a block of their own and are gone before the English ones are
        // built. Both sets use a folder named after the process id, so the later end of the first
        // would delete the files of the second.
        Speak("de");
        Windows windows("de");
        for (QWidget* w : windows.All())
            for (const auto& [name, text] : Texts(*w))
                german[w->objectName() + "/" + name] = text;
        Speak("en");
    }
    // The same in both languages: numbers, names, addresses and a few words.
    const std::set<QString> same{"OK", "presented by", "Chromalia V1.0", "Information"};
    Windows windows(Language());
    int compared = 0;
    for (QWidget* w : windows.All()) {
        for (const auto& [name, text] : Texts(*w)) {
            // The window's name is part of the key, since two windows may use the same control
            // name.
            const QString key = w->objectName() + "/" + name;
            // A text can only be compared if German has the same key, and an empty one has nothing
            // to translate.
            if (!german.count(key) || text.isEmpty())
                continue;
            ++compared;
            // Numbers, web addresses and names starting with "Link " may be alike in both
            // languages. "Field " and "Target " are passed by their English beginning.
            const bool neutral = same.count(Plain(text)) ||
                                 QRegularExpression("^[0-9.: ]*$|^https?://|^Link ").match(text).hasMatch() ||
                                 text.startsWith("Field ") || text.startsWith("Target ");
            if (!neutral) {
                EXPECT_NE(text, german[key]) << key.toStdString() << " is still German";
            }
        }
    }
    // If control names changed or the windows came up empty, the loop would skip everything and
    // pass. Neutral texts count towards this number too.
    EXPECT_GT(compared, 60);
}

TEST_P(InLanguage, EveryTextFitsItsControl)
{
    Windows windows(Language());
    for (QWidget* w : windows.All()) {
        // The windows are not shown, so the style's fonts and the layout's sizes have to be
        // applied by hand before anything is measured.
        w->ensurePolished();
        if (w->layout())
            w->layout()->activate();
        for (const std::string& misfit : Misfits(*w))
            ADD_FAILURE() << GetParam() << " " << w->objectName().toStdString() << ": " << misfit;
    }
}

// "Bilder" and "Hilfe" are drawn into the info window's link pictures.
TEST_P(InLanguage, InfoLinkPicturesCarryTheWordsOfTheLanguage)
{
    // German uses the plain resource names, every other language the ones ending in "_EN": for
    // "en", INFOLINK1 becomes INFOLINK1_EN.
    const bool german = GetParam() == "de";
    TempSystem system;
    // The info window needs only the sounds and the link opener, so no main window is built.
    TestProgram program(system);
    info::TForm3 about{nullptr, program.sounds, program.openUrl, false, Language()};
    const std::pair<platform::LinkPicture*, std::string> links[] = {{about.ProUrlImage1, "INFOLINK1"},
                                                                    {about.ProUrlImage2, "INFOLINK2"}};
    for (const auto& [picture, name] : links) {
        const auto stored = [&](const std::string& resource) {
            return platform::ToQImage(platform::LoadBitmapResource(platform::ProgramModule(), resource));
        };
        const QImage shown = platform::ToQImage(picture->Picture());
        // The control has exactly the picture's size, so nothing is stretched or cut.
        EXPECT_EQ(shown.size(), picture->size()) << name;
        EXPECT_EQ(shown, stored(german ? name : name + "_EN")) << name;
        // Shows that the two stored pictures differ; if they were the same, the line above would
        // prove nothing about the language.
        EXPECT_NE(shown, stored(german ? name + "_EN" : name)) << name;
    }
}

TEST_P(English, TextsOfTheRulesAndThePlatform)
{
    EXPECT_EQ(platform::Tr(CHROMALIA_TR_NOOP("Texts", "Leider haben Sie diese Spielrunde verloren.")),
              "Sorry, you have lost this round.");
    EXPECT_EQ(platform::Tr(platform::InOutErrorText(5)), "File access denied");
    // Values are filled in once: a value that looks like a marker stays.
    EXPECT_EQ(platform::Tr(platform::InOutErrorText(1117)), "I/O error 1117");
    // With the name "%1%2" a second round of filling in would find new markers and change the
    // text.
    EXPECT_EQ(platform::Tr(highscore::ConfirmationQuestion("%1%2")), "Accept \"%1%2\"?");
    // Errors end in the error box in English.
    ModalScript script;
    // Guard catches the error and shows it as a box, which the script records.
    platform::Guard([] { platform::RaiseInOutError(5); });
    ASSERT_EQ(script.seen.size(), 1u);
    // The full stop comes from the box; the translated text itself has none, as checked above.
    EXPECT_EQ(script.seen[0].Text, "File access denied.");
}

// Each text that carries a value, as the windows show it.

TEST_P(English, ANewDataFolderIsAnnounced)
{
    // Must exist before the window, because the announcement appears during its construction.
    ModalScript script;
    FullDisk system;
    TestMainWindow form(system, Language());
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Caption, "Information");
    EXPECT_EQ(script.seen[0].Text, "A folder named “CL_Temp” will now be created in " + QString::fromStdString(system.Home()) +
                                       "/ to hold all the files the game needs.\nThis folder can safely be deleted later "
                                       "if need be.");
    // The folder is really made, as canCreate is still true and the call goes on to the base
    // class.
    EXPECT_TRUE(fs::is_directory(system.Home() / "CL_Temp"));
}

TEST_P(English, ADataFolderThatCannotBeCreated)
{
    ModalScript script;
    FullDisk system;
    system.canCreate = false;
    TestMainWindow form(system, Language());
    // The announcement still comes first, so the failure is the second box.
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1].Text, "The folder " + QString::fromStdString(system.Home() / "CL_Temp") + " cannot be created.");
}

TEST_P(English, SettingsThatCannotBeWritten)
{
    ModalScript script;
    TempSystem system;
    TestMainWindow form(system, Language());
    // Makes sure that the boxes counted below come from closing the window and not from start-up.
    ASSERT_TRUE(script.seen.empty());
    const fs::path settings = system.dir / "Chromalia.ini";
    fs::remove(settings);
    // A folder in the file's place cannot be opened for writing by any user, whereas removed write
    // permission would not stop root.
    fs::create_directory(settings);
    form.close();
    // Closing raises two boxes; only the wording of the first is checked.
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].Text, "Cannot write to " + QString::fromStdString(settings) + ".");
}

TEST_P(English, AnInputOutputErrorWithoutTextOfItsOwn)
{
    ModalScript script;
    TempSystem system;
    // Opening a socket fails with an error the classic codes have no text for.
    const fs::path file = system.dir / "Highscore.cmz";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a small fixed size. The strict comparison leaves room for the terminating zero
    // that strcpy writes.
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    // bind is what creates the socket's file; nobody has to listen, and the file stays when the
    // descriptor is closed.
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    highscore::HighscoreTable table{};
    // The highscore window reads its file while it is built, so the error box has appeared by the
    // next check.
    highscore::TForm6 scores{nullptr, table, file, {}};
    ::close(listener);
    ASSERT_EQ(script.seen.size(), 1u);
    // The number is taken from the platform's own ENXIO instead of being written out.
    EXPECT_EQ(script.seen[0].Text, "I/O error " + QString::number(ENXIO) + ".");
}

TEST_P(English, AHighscoreNameIsConfirmed)
{
    TempSystem system;
    const fs::path file = system.dir / "Highscore.cmz";
    highscore::HighscoreTable table{};
    // Gives InsertHighscore an existing file and a filled table to work on.
    highscore::CreateDefaultHighscoreFile(file, table);
    ModalScript script;
    // The name box is a window, so it comes here and not to the answers. Inserting the text and
    // accepting stand in for typing a name and pressing OK.
    script.onWindow = [](const platform::ModalRequest& r) {
        auto* box = qobject_cast<highscore::NameInputBox*>(r.Dialog);
        box->Edit()->insert("Anna");
        box->accept();
    };
    highscore::QtHighscoreDialogs dialogs;
    highscore::InsertHighscore(10, file, table, dialogs);
    // First the name box, then the question. The answer queue is empty, so the question gets Yes
    // and the name is not asked for again.
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1].Text, "Accept \"Anna\"?");
    // A name too long for the whole question still gets the English one, cut
    // where the box ends.
    dialogs.Confirm(highscore::ConfirmationQuestion(std::string(250, 'a')));
    ASSERT_EQ(script.seen.size(), 3u);
    // The box ends at 255 characters: "Accept " and the opening quote take 8, which leaves 247 of
    // the 250 letters and drops the closing quote and question mark.
    EXPECT_EQ(script.seen[2].Text, "Accept \"" + QString(247, 'a'));
}

TEST_P(English, ASavedGameThatCannotBeContinued)
{
    ModalScript script;
    TempSystem system;
    // Written before the window is built, with a format number higher than the game knows.
    std::ofstream(system.dir / "Spielstand.txt") << "Chromalia-Spielstand 7\n";
    TestMainWindow form(system, Language());
    QEvent activate(QEvent::WindowActivate);
    // The saved game is taken up when the window is activated, not when it is built. This window
    // is never shown, so the test sends the event itself.
    QApplication::sendEvent(&form, &activate);
    ASSERT_EQ(script.seen.size(), 2u); // the info window, then the message
    // The message also names the file's new place, so the unreadable game is kept under another
    // name and not deleted.
    EXPECT_EQ(script.seen[1].Text, "The saved game cannot be continued: The saved game comes from a newer version of "
                                   "Chromalia (format 7).\n\nThe file has been renamed to " +
                                       QString::fromStdString(system.dir / "Spielstand.txt.defekt") +
                                       " for you to look at. “New” starts a new game.");
}

INSTANTIATE_TEST_SUITE_P(Translations, English, ::testing::Values("en"));
// The list comes from the folder at run time, so a newly compiled translation is tested without a
// change here.
INSTANTIATE_TEST_SUITE_P(Translations, InLanguage, ::testing::ValuesIn(Languages()));
