#pragma once
// Texts for the player from code without Qt. Such code keeps the German
// source text and hands it on as a value: the source as lupdate finds it, its
// translation context and the values that fill its %1, %2, ... A front end
// turns the value into the player's language where it shows it, from the same
// translation files whichever front end it is. The mark lets lupdate find the
// text: the build runs lupdate with CHROMALIA_TR_NOOP as an alias of
// QT_TRANSLATE_NOOP, so the first argument is the context, a string literal.
#include <string>
#include <utility>
#include <vector>

#define CHROMALIA_TR_NOOP(context, text) text

namespace platform {

struct Text {
    std::string context;
    std::string source;
    std::vector<std::string> args;

    friend bool operator==(const Text&, const Text&) = default;
};

// The source language's words: %1..%9 replaced by the arguments, as
// QString::arg would (a marker without its argument stays as it is).
inline std::string German(const Text& text)
{
    std::string out;
    out.reserve(text.source.size());
    for (std::size_t i = 0; i < text.source.size(); ++i) {
        const char c = text.source[i];
        if (c == '%' && i + 1 < text.source.size() && text.source[i + 1] >= '1' && text.source[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text.source[i + 1] - '1');
            if (n < text.args.size()) {
                out += text.args[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace platform
