#pragma once
// Texts for the player from code without Qt. Such code keeps the German
// source text and hands it on as a value: the source as lupdate finds it, its
// translation context and the values that fill its %1, %2, ... A front end
// turns the value into the player's language where it shows it, from the same
// translation files whichever front end it is.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct Text {
    std::string context;
    std::string source;
    std::vector<std::string> args;

    friend bool operator==(const Text&, const Text&) = default;
};

// A source text and its context as CHROMALIA_TR_NOOP marks them; a constant
// that becomes a Text where it is handed on.
struct TextSource {
    const char* context;
    const char* source;

    operator Text() const { return {context, source, {}}; }
    // The text with the values for its %1, %2, ... in this order.
    template <class... Args> Text With(Args&&... args) const
    {
        return {context, source, {std::string(std::forward<Args>(args))...}};
    }
};

// The build runs lupdate with CHROMALIA_TR_NOOP as an alias of
// QT_TRANSLATE_NOOP, so both arguments must be string literals, and the
// context lupdate records is the one the value carries.
#define CHROMALIA_TR_NOOP(context, text) (::platform::TextSource{context, text})

// `words` with %1..%9 replaced by the arguments in one pass, so that an
// argument holding "%2" is shown as it is; a marker without its argument
// stays. Every front end fills a translation this way.
inline std::string Fill(std::string_view words, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        if (c == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(words[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The source language's words.
inline std::string German(const Text& text) { return Fill(text.source, text.args); }

} // namespace platform
