#pragma once
// The player's language. German is the source language of every text; a
// translation is a Qt Linguist file chromalia_<language>.qm in a folder
// "translations" beside the program or in its data folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/base/Texts.h"

namespace platform {

// The folders searched for translations, in order.
std::vector<std::filesystem::path> TranslationFolders();

// The first of the player's languages (most wanted first, as
// QLocale::uiLanguages gives them) that the game speaks: "de" for German,
// the source, or a language that `available` says has a translation ("en").
// "de" when none of them has one.
QString ChooseLanguage(const QStringList& uiLanguages, const std::function<bool(const QString&)>& available);

// Installs the game's translation and Qt's own for the language chosen from
// the system's settings, once, before the first window. Returns the language
// ("de" when the game stays German).
QString InstallTranslations(const std::vector<std::filesystem::path>& folders = TranslationFolders());
// The same for one language, for tests; "de" removes every translation.
QString InstallTranslationsFor(const QString& language, const std::vector<std::filesystem::path>& folders);
// The language the game speaks now.
QString CurrentLanguage();

// The one place where texts from code without Qt (the rules' questions, the
// errors of file and device access) become the player's language: the
// translation of the text's source in its context, its %1, %2, ... filled
// with its values. A text without a translation, and every text while the
// game speaks German, gives its German words.
QString Tr(const Text& text);

} // namespace platform
