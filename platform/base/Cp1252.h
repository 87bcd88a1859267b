#pragma once
// Windows-1252, the single-byte code page of the program's files (highscore
// names), and UTF-8, the text of the user interface.
#include <string>
#include <string_view>

namespace platform {

// Every byte has a character: the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control of the same number, as
// Windows converts them, so that bytes read from a file survive a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters Windows-1252 cannot hold, and malformed UTF-8 sequences, become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// The Windows-1252 byte for a code point, or -1 when there is none.
int Cp1252FromCodePoint(char32_t cp);

// True when every character of the UTF-8 text has a Windows-1252 byte (and the
// text is well-formed).
bool FitsCp1252(std::string_view utf8);

} // namespace platform
