#pragma once
// Texts for the player from code without Qt. Such code keeps the German
// source text; the window side translates it where it shows it
// (platform::TranslateText). The mark lets lupdate find the text: the build
// runs lupdate with CHROMALIA_TR_NOOP as an alias of QT_TRANSLATE_NOOP, so
// the first argument is the translation context, a string literal.
#define CHROMALIA_TR_NOOP(context, text) text
