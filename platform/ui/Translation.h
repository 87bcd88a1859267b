#pragma once
// The player's language. German is the source language of every text; a
// translation is a Qt Linguist file chromalia_<language>.qm in a folder
// "translations" beside the program or in its data folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/base/Texts.h"

class QTranslator;

namespace platform {

// The folders searched for translations, in order: "translations" in each
// folder of the library search path.
std::vector<std::filesystem::path> TranslationFolders(const std::vector<std::filesystem::path>& searchPath);

// The first of the player's languages (most wanted first, as
// QLocale::uiLanguages gives them) that the game speaks: "de" for German,
// the source, or a language that `available` says has a translation ("en").
// "de" when none of them has one.
QString ChooseLanguage(const QStringList& uiLanguages, const std::function<bool(const QString&)>& available);

// The game's translation and Qt's own, installed into the application while
// the object lives; made once, before the first window.
class Translations {
public:
    // For the language chosen from the system's settings.
    explicit Translations(const std::vector<std::filesystem::path>& folders);
    // For one language; German when it has no translation in the folders.
    Translations(const QString& language, const std::vector<std::filesystem::path>& folders);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language the game speaks: "de" when it stays German.
    const QString& Language() const { return language_; }

private:
    QString language_ = QStringLiteral("de");
    std::unique_ptr<QTranslator> game_;
    std::unique_ptr<QTranslator> qt_;
};

// The one place where texts from code without Qt (the rules' questions, the
// errors of file and device access) become the player's language: the
// translation of the text's source in its context, its %1, %2, ... filled
// with its values. A text without a translation, and every text while the
// game speaks German, gives its German words.
QString Tr(const Text& text);

} // namespace platform
