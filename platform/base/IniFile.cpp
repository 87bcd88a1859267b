/*
 * Reads and writes values in INI text by handling the file as a list of lines. Reads and writes
 * share the same helpers for section headers and key lines, so both pick the same first matching
 * section and key. Nothing is cached: each call loads the file afresh, and a write rebuilds the
 * whole text and passes it to ReplaceFileContent. Each line keeps its carriage return and whether
 * a newline followed it, so lines that are not edited go back with the bytes they had. Integers
 * travel as text and are parsed by StrToIntDef.
 */
#include "platform/base/IniFile.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/FileReplace.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// The carriage return counts as blank because SplitLines cuts at the newline only, so lines of a
// CRLF file still end in one.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Folds only the ASCII letters A to Z, independent of the locale. Bytes of other characters, such
// as UTF-8 umlauts, must match exactly.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// One physical line of the file, without its line break.
struct Line {
    std::string text;
    // False only for a last line that ends without a newline, so that joining the lines again
    // gives the same bytes.
    bool hasBreak = false;
};

// Gives the trimmed text between a leading bracket and the first closing one, and ignores what
// follows: " [ Game ] ; note" yields "Game". A header without its closing bracket is no section.
std::optional<std::string> SectionName(const std::string& line)
{
    const std::string t = Trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// Key and value of a "key=value" line, or nothing for other lines.
std::optional<std::pair<std::string, std::string>> KeyValue(const std::string& line)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    const std::string key = Trim(line.substr(0, eq));
    // A line whose first non-blank character is a semicolon is a comment even if it contains an
    // equals sign, so "; speed=3" never matches a key.
    if (key.empty() || key.front() == ';')
        return std::nullopt;
    std::string value = Trim(line.substr(eq + 1));
    // Strips one pair of matching quotes after trimming, which lets a value keep blanks at its
    // ends. The size test leaves a lone quote character as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::make_pair(key, value);
}

// Reads the whole file; nothing when it is missing, unreadable or too large.
std::optional<std::string> Slurp(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > IniFile::kMaxFileSize)
        return std::nullopt;
    // Binary mode keeps the line breaks as they are in the file; WriteString depends on seeing the
    // carriage returns.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return buf.str();
}

// "a\nb" gives "a" with a break and "b" without one. "a\n" gives a single line, not a second empty
// one, and empty text gives no lines.
std::vector<Line> SplitLines(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back({text.substr(start), false});
            break;
        }
        lines.push_back({text.substr(start, nl - start), true});
        start = nl + 1;
    }
    return lines;
}

// Since this never returns, WriteString can use the optional it has just tested without another
// branch.
[[noreturn]] void CannotWrite(const fs::path& path)
{
    throw EIniFileException(CHROMALIA_TR_NOOP("Texts", "nach %1 kann nicht geschrieben werden").With(path.string()));
}

} // namespace

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const auto text = Slurp(path_);
    if (!text)
        return def;
    bool inSection = false;
    for (const Line& line : SplitLines(*text)) {
        // Headers are tested before keys, so a bracketed line that also holds an equals sign is
        // never taken for an entry.
        if (const auto name = SectionName(line.text)) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = SameText(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto kv = KeyValue(line.text); kv && SameText(kv->first, key))
            return kv->second;
    }
    return def;
}

// ReadString has already removed outer blanks and one pair of quotes, so a value stored as "12" in
// quotes still reads as 12.
int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    return StrToIntDef(ReadString(section, key, ""), def);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) const
{
    std::error_code ec;
    std::string text;
    if (fs::exists(path_, ec)) {
        // A file that exists but cannot be loaded, or exceeds kMaxFileSize, stops the write here.
        // Going on with empty text would replace all its content with one section.
        const auto existing = Slurp(path_);
        if (!existing)
            CannotWrite(path_);
        text = *existing;
    }
    // One CRLF anywhere in the file is enough for the written entry to use CRLF; a new file gets
    // plain newlines.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string entry = key + "=" + value;
    std::vector<Line> lines = SplitLines(text);

    // The scan finds the header, the last non-blank line of its section and the key's line. It
    // ends at the next header, so an equal key in a later section is not touched.
    std::optional<std::size_t> sectionAt, lastEntryAt, keyAt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionName(lines[i].text)) {
            if (sectionAt)
                break;
            if (SameText(*name, section)) {
                sectionAt = i;
                // Starting at the header lets a section without entries take its first one
                // directly below it.
                lastEntryAt = i;
            }
            continue;
        }
        if (!sectionAt)
            continue;
        if (!Trim(lines[i].text).empty())
            lastEntryAt = i;
        if (const auto kv = KeyValue(lines[i].text); kv && SameText(kv->first, key)) {
            keyAt = i;
            break;
        }
    }

    // The carriage return belongs to the line's text, while the newline is added from hasBreak
    // when the lines are joined.
    const std::string cr = eol == "\r\n" ? "\r" : "";
    if (keyAt) {
        lines[*keyAt].text = entry + cr;
    } else if (sectionAt) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastEntryAt) + 1, Line{entry + cr, true});
    } else {
        if (!lines.empty() && !lines.back().hasBreak)
            lines.back().hasBreak = true;
        lines.push_back({"[" + section + "]" + cr, true});
        lines.push_back({entry + cr, true});
    }
    // A line that gained a successor needs its break.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        lines[i].hasBreak = true;

    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        if (line.hasBreak)
            out += '\n';
    }
    // ops_ is a plain pointer to the object given to the constructor, so that object must outlive
    // this IniFile.
    if (ReplaceFileContent(path_, std::as_bytes(std::span(out)), *ops_) != 0)
        CannotWrite(path_);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) const
{
    WriteString(section, key, std::to_string(value));
}

// Skips leading spaces, then takes a sign, a base prefix and digits. Any other character gives
// def, including a trailing space, and so does a prefix with no digits after it.
int StrToIntDef(const std::string& text, int def)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return def;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return def;
        value = value * base + digit;
        // Checked after each digit, so value is at most 2^32 before the next multiplication and
        // cannot overflow 64 bits however long the text is.
        if (value > (std::int64_t{1} << 32))
            return def;
    }
    if (negative)
        value = -value;
    // "$FFFFFFFF" becomes -1 and "$80000000" becomes -2147483648. The same numbers in decimal, or
    // "-$FFFFFFFF", fall through to the range check and give def.
    if (base == 16 && !negative && value <= 0xFFFFFFFF && value > INT32_MAX)
        return static_cast<int>(static_cast<std::uint32_t>(value)); // hex wraps, as in Delphi
    if (value < INT32_MIN || value > INT32_MAX)
        return def;
    return static_cast<int>(value);
}

} // namespace platform
