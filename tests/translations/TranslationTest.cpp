// The game in English: the language choice, the texts of every window and of
// the rules, and whether each text fits its control. The same fit check runs
// in German, the layout's own language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "ModalScript.h"
#include "TempSystem.h"
#include "app/TForm1.h"
#include "app/core/DataDirectory.h"
#include "highscore/core/HighscoreFile.h"
#include "highscore/core/Insertion.h"
#include "highscore/ui/Highscore.h"
#include "highscore/ui/NameEntry.h"
#include "info/TForm3.h"
#include "pictures/Vollbild.h"
#include "platform/base/Cp1252.h"
#include "platform/base/Errors.h"
#include "platform/base/IniFile.h"
#include "platform/base/Paths.h"
#include "platform/base/RecordFile.h"
#include "platform/base/SystemQueries.h"
#include "platform/resources/ResourceModule.h"
#include "platform/ui/Controls.h"
#include "platform/ui/LinkControls.h"
#include "platform/ui/Translation.h"
#include "platform/video/DecoderModule.h"

namespace fs = std::filesystem;

namespace {

const QSize kScreen(1024, 768);
const std::vector<fs::path> kFolders{fs::path(CHROMALIA_RUNTIME_DIR) / "translations"};

// A working directory with no free space, a home folder where nothing can be
// created.
struct FullDisk : platform::SystemQueries {
    std::optional<std::uint64_t> FreeSpaceOfWorkingDirectory() const override { return 0; }
    bool DirectoryExists(const fs::path&) const override { return false; }
    bool CreateDirectory(const fs::path&) const override { return false; }
    fs::path HomeDirectory() const override { return "/home/anna"; }
};

class InLanguage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const QString language = QString::fromStdString(GetParam());
        ASSERT_EQ(platform::InstallTranslationsFor(language, kFolders), language);
    }
    void TearDown() override { platform::InstallTranslationsFor("de", kFolders); }
};

class English : public InLanguage {};

// German and every language the build compiled a translation for.
std::vector<std::string> Languages()
{
    std::vector<std::string> languages{"de"};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kFolders.front(), ec)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".qm" && name.starts_with("chromalia_"))
            languages.push_back(name.substr(std::string("chromalia_").size()));
    }
    std::sort(languages.begin() + 1, languages.end());
    return languages;
}

QString Plain(QString text) { return text.remove('&'); }

// Every text a window shows, by the control's name.
std::map<QString, QString> Texts(const QWidget& window)
{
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
        const QSize needed = QFontMetrics(font).size(Qt::TextShowMnemonic, text);
        if (needed.width() > control.width() || needed.height() > control.height())
            misfits.push_back(control.objectName().toStdString() + " \"" + text.toStdString() + "\" needs " +
                              std::to_string(needed.width()) + " px, has " + std::to_string(control.width()));
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(&window) || label->wordWrap())
            continue;
        check(*label, label->text(), label->font());
        for (const QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const bool control = qobject_cast<const QLabel*>(other) || qobject_cast<const QAbstractButton*>(other) ||
                                 qobject_cast<const platform::BevelPanel*>(other);
            if (other != label && control && other->isVisibleTo(&window) && other->geometry().intersects(label->geometry()))
                misfits.push_back(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\" runs into " +
                                  other->objectName().toStdString());
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            check(*button, button->text(), button->font());
    return misfits;
}

// The windows the game shows, built offscreen. The highscore window reads
// the default file.
struct Windows {
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    TForm1 main{system, kScreen, video};
    info::TForm3 about{nullptr, false};
    pictures::TForm5 fullSize{nullptr, main.RewardPicture(), false};
    highscore::TForm6 scores{nullptr, system.dir / "Highscore.cmz", {}};
    highscore::NameInputBox nameEntry;

    std::vector<QWidget*> All() { return {&main, &about, &fullSize, &scores, &nameEntry}; }
};

} // namespace

TEST(LanguageChoice, FirstLanguageTheGameSpeaks)
{
    const std::set<QString> have{"en", "pt_BR"};
    auto available = [&](const QString& l) { return have.count(l) > 0; };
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
    EXPECT_EQ(platform::InstallTranslationsFor("fr", kFolders), "de");
    EXPECT_EQ(platform::InstallTranslationsFor("en", {"/nonexistent"}), "de");
    EXPECT_EQ(platform::CurrentLanguage(), "de");
    EXPECT_EQ(platform::TranslateText(std::string("Programm beenden?")), "Programm beenden?");
}

TEST_P(English, MainWindowMenuAndScreenReaderNames)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    TForm1 form(system, kScreen, video);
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
                                                            {"Hilfe1", "&Help"},
                                                            {"Programminfo1", "&About Chromalia"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(form.findChild<QAction*>(name)->text(), caption) << name;
    // "Moves:" would run into its counter.
    EXPECT_EQ(form.findChild<QLabel*>("Label3")->text(), "Left:");

    EXPECT_EQ(form.HelpFile(), "Chromalia.en.hlp");

    EXPECT_EQ(form.findChild<QWidget*>("s3")->accessibleName(), "Field 3: empty");
    EXPECT_EQ(form.findChild<QWidget*>("ppunkte")->accessibleName(), "Points: 0");
    form.Game().Neu();
    const QString target = form.findChild<QWidget*>("v5")->accessibleName();
    EXPECT_TRUE(QRegularExpression("^Target 5: (aqua|blue|yellow|grey|green|red|violet)$").match(target).hasMatch())
        << target.toStdString();
    EXPECT_EQ(form.findChild<QWidget*>("s1")->accessibleDescription(), "Next move: swap");
    EXPECT_EQ(form.findChild<QWidget*>("pleben")->accessibleName(), "Lives: 5");
    EXPECT_EQ(form.findChild<QWidget*>("pzuege")->accessibleName(), "Moves left: 40");

    // A question of the rules, through the one place that translates them.
    script.answers = {platform::ModalResult::No};
    form.Game().Neu();
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].Caption, "Confirmation");
    EXPECT_EQ(script.seen[0].Text, "Do you really want to abandon the current game?");
}

TEST_P(English, AccessKeysAreUniqueInEveryMenu)
{
    ModalScript script;
    TempSystem system;
    platform::video::DecoderModule video{{CHROMALIA_RUNTIME_DIR}};
    TForm1 form(system, kScreen, video);
    std::vector<QMenu*> menus{nullptr};
    for (QMenu* menu : form.findChildren<QMenu*>())
        menus.push_back(menu);
    for (QMenu* menu : menus) {
        const QList<QAction*> actions = menu ? menu->actions() : form.menuBar()->actions();
        std::set<QChar> keys;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const auto at = action->text().indexOf('&');
            ASSERT_GE(at, 0) << action->text().toStdString();
            EXPECT_TRUE(keys.insert(action->text().at(at + 1).toLower()).second)
                << "access key of " << action->text().toStdString() << " taken";
        }
    }
}

TEST_P(English, EveryWindowSpeaksEnglish)
{
    std::map<QString, QString> german;
    {
        platform::InstallTranslationsFor("de", kFolders);
        Windows windows;
        for (QWidget* w : windows.All())
            for (const auto& [name, text] : Texts(*w))
                german[w->objectName() + "/" + name] = text;
        platform::InstallTranslationsFor("en", kFolders);
    }
    // The same in both languages: numbers, names, addresses and a few words.
    const std::set<QString> same{"OK", "presented by", "Chromalia V1.0", "Information"};
    Windows windows;
    int compared = 0;
    for (QWidget* w : windows.All()) {
        for (const auto& [name, text] : Texts(*w)) {
            const QString key = w->objectName() + "/" + name;
            if (!german.count(key) || text.isEmpty())
                continue;
            ++compared;
            const bool neutral = same.count(Plain(text)) ||
                                 QRegularExpression("^[0-9.: ]*$|^https?://|^Link ").match(text).hasMatch() ||
                                 text.startsWith("Field ") || text.startsWith("Target ");
            if (!neutral) {
                EXPECT_NE(text, german[key]) << key.toStdString() << " is still German";
            }
        }
    }
    EXPECT_GT(compared, 60);
}

TEST_P(InLanguage, EveryTextFitsItsControl)
{
    Windows windows;
    for (QWidget* w : windows.All()) {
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
    const bool german = GetParam() == "de";
    info::TForm3 about{nullptr, false};
    const std::pair<platform::LinkPicture*, std::string> links[] = {{about.ProUrlImage1, "INFOLINK1"},
                                                                    {about.ProUrlImage2, "INFOLINK2"}};
    for (const auto& [picture, name] : links) {
        const auto stored = [&](const std::string& resource) {
            return platform::ToQImage(platform::LoadBitmapResource(platform::ProgramModule(), resource));
        };
        const QImage shown = platform::ToQImage(picture->Picture());
        EXPECT_EQ(shown.size(), picture->size()) << name;
        EXPECT_EQ(shown, stored(german ? name : name + "_EN")) << name;
        EXPECT_NE(shown, stored(german ? name + "_EN" : name)) << name;
    }
}

TEST_P(English, TextsOfTheRulesAndThePlatform)
{
    EXPECT_EQ(platform::TranslateText(std::string("Leider haben Sie diese Spielrunde verloren.")),
              "Sorry, you have lost this round.");
    EXPECT_EQ(platform::TranslateText(platform::InOutErrorText(5)), "File access denied");
    EXPECT_EQ(platform::TranslateText(platform::InOutErrorText(1117)), "I/O error 1117");
    EXPECT_EQ(platform::TranslateText(platform::Cp1252ToUtf8(highscore::ConfirmationQuestion("Anna"))), "Accept \"Anna\"?");
    // Texts with a value are built from pieces; the pattern must match them.
    std::vector<std::string> notices;
    try {
        chromalia::ChooseDataFiles(FullDisk(), [&](const std::string& t) { notices.push_back(t); });
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(platform::TranslateText(std::string(e.what())), "The folder /home/anna/CL_Temp cannot be created");
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(platform::TranslateText(notices[0]).startsWith("A folder named “CL_Temp” will now be created in /home/anna/ "));
    try {
        platform::IniFile("/nonexistent/Chromalia.ini").WriteInteger("PICS", "LastPicture", 2);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(platform::TranslateText(std::string(e.what())), "Cannot write to /nonexistent/Chromalia.ini");
    }
}

INSTANTIATE_TEST_SUITE_P(Translations, English, ::testing::Values("en"));
INSTANTIATE_TEST_SUITE_P(Translations, InLanguage, ::testing::ValuesIn(Languages()));
