#pragma once
// The info window's settings: the three web addresses and the credit texts,
// kept in this one place.
namespace info {

// One address per link; each link's label shows its address.
inline constexpr const char* kFirstLinkUrl = "https://chromalia.de/bilder";
inline constexpr const char* kSecondLinkUrl = "https://chromalia.de/hilfe";
inline constexpr const char* kThirdLinkUrl = "https://chromalia.de/";

// Label1: the credit line with the year and the author.
inline constexpr const char* kCreditLine = "© 2026 Das Chromalia-Team";
// Label4: author of game, graphics and music.
inline constexpr const char* kAuthor = "Das Chromalia-Team";
// Label5: the pictures are drawn by the program's build, not photographed.
inline constexpr const char* kPhotographer = "Computergeneriert";

} // namespace info
