/*
 * Chooses the display language, installs the translators for it and looks texts up through them.
 * The first Translations constructor picks a language with ChooseLanguage and delegates to the
 * second, which loads the program's file and then Qt's own. language_ changes only after a file
 * has loaded, so Qt's texts follow the language really in use. Installing does not hand over
 * ownership: the texts stay translated only while the Translations object lives.
 */
#include "platform/ui/Translation.h"

#include <memory>
#include <system_error>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/base/Paths.h"

namespace platform {
namespace {

QString QmName(const QString& language) { return QStringLiteral("chromalia_") + language; }

// The folder holding chromalia_<language>.qm, or nothing.
QString FolderOf(const QString& language, const std::vector<std::filesystem::path>& folders)
{
    // The first folder with the file wins. The error_code overload makes an unreadable folder
    // count as a miss instead of throwing.
    for (const auto& folder : folders) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / (QmName(language) + ".qm").toStdString(), ec))
            return QString::fromStdString(folder.string());
    }
    return {};
}

// Qt's own texts (the line editor's menu, standard dialogs) in the language;
// Qt speaks English without a file.
std::unique_ptr<QTranslator> InstallQtTexts(const QString& language)
{
    const QString qtDir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto qt = std::make_unique<QTranslator>();
    // For "pt_BR" the second attempt asks for "qtbase_pt". If both fail, nothing is installed and
    // the caller holds nullptr.
    if (!qt->load(QStringLiteral("qtbase_") + language, qtDir) &&
        !qt->load(QStringLiteral("qtbase_") + language.section('_', 0, 0), qtDir))
        return nullptr;
    QCoreApplication::installTranslator(qt.get());
    return qt;
}

} // namespace

std::vector<std::filesystem::path> TranslationFolders(const std::vector<std::filesystem::path>& searchPath)
{
    std::vector<std::filesystem::path> folders;
    for (const auto& dir : searchPath)
        folders.push_back(dir / "translations");
    return folders;
}

QString ChooseLanguage(const QStringList& uiLanguages, const std::function<bool(const QString&)>& available)
{
    for (QString wanted : uiLanguages) {
        wanted.replace('-', '_');
        const QString language = wanted.section('_', 0, 0).toLower();
        // German is taken without asking available(), as the source texts are German and need no
        // file. With "fr_FR", "de_DE", "en_US" and no French file the result is "de", even if an
        // English file exists.
        if (language == QLatin1String("de"))
            return QStringLiteral("de");
        // "en_GB" before "en"; a script part ("en_Latn_US") names no file of ours.
        if (wanted.count('_') == 1 && available(wanted))
            return wanted;
        // "en-Latn-US" has become "en_Latn_US", with two underscores, so it skips the test above
        // and is tried as "en".
        if (!language.isEmpty() && available(language))
            return language;
    }
    return QStringLiteral("de");
}

Translations::Translations(const std::vector<std::filesystem::path>& folders)
    : Translations(
          ChooseLanguage(QLocale::system().uiLanguages(), [&](const QString& l) { return !FolderOf(l, folders).isEmpty(); }),
          folders)
{}

Translations::Translations(const QString& language, const std::vector<std::filesystem::path>& folders)
{
    if (language != QLatin1String("de")) {
        auto game = std::make_unique<QTranslator>();
        const QString folder = FolderOf(language, folders);
        // load() adds ".qm" itself, which gives the name FolderOf looked for. If loading fails,
        // the translator is dropped and language_ keeps its initial value.
        if (!folder.isEmpty() && game->load(QmName(language), folder)) {
            QCoreApplication::installTranslator(game.get());
            game_ = std::move(game);
            language_ = language;
        }
    }
    // German as before: Qt's own texts in German too.
    qt_ = InstallQtTexts(language_);
}

Translations::~Translations()
{
    // Taken out of the application before the members free them. Either may be null: game_ for
    // German or after a failed load, qt_ when Qt has no file for the language.
    for (QTranslator* translator : {game_.get(), qt_.get()})
        if (translator)
            QCoreApplication::removeTranslator(translator);
}

QString Tr(const Text& text)
{
    // translate() gives back the source text when no translator knows it, so an untranslated text
    // appears in German.
    const QString words = QCoreApplication::translate(text.context.c_str(), text.source.c_str());
    // Without arguments Fill is skipped and the words are returned exactly as translated.
    if (text.args.empty())
        return words;
    return QString::fromStdString(Fill(words.toStdString(), text.args));
}

} // namespace platform
