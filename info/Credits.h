#pragma once
// The info window's settings: the three web addresses and the credit texts,
// kept in this one place.

#include "platform/base/Texts.h"
namespace info {

// One address per link; each link's label shows its address.
inline constexpr const char* kFirstLinkUrl = "https://chromalia.de/bilder";
inline constexpr const char* kSecondLinkUrl = "https://chromalia.de/hilfe";
inline constexpr const char* kThirdLinkUrl = "https://chromalia.de/";

// Label1: the credit line with the year and the author.
inline constexpr platform::TextSource kCreditLine = CHROMALIA_TR_NOOP("info::TForm3", "© 2026 Das Chromalia-Team");
// Label4: author of game, graphics and music.
inline constexpr platform::TextSource kAuthor = CHROMALIA_TR_NOOP("info::TForm3", "Das Chromalia-Team");
// Label5: the pictures are drawn by the program's build, not photographed.
inline constexpr platform::TextSource kPhotographer = CHROMALIA_TR_NOOP("info::TForm3", "Computergeneriert");

} // namespace info
