#pragma once
// The board's cells and colours, the words every other part of the rules
// speaks in.
#include <array>
#include <cstdint>

namespace chromalia {

inline constexpr int kCells = 9;
inline constexpr int kColours = 7;

constexpr bool IsCell(int cell) { return cell >= 1 && cell <= kCells; }
constexpr bool IsColour(int code) { return code >= 1 && code <= kColours; }

// Colour codes follow the alphabetical order of the German colour names, which
// is also the legend order and the recolour cycle.
enum ColourCode : int { Aqua = 1, Blau, Gelb, Grau, Gruen, Rot, Violett };

// The colours of a board's nine cells: index = cell 1..9, element 0 unused.
using CellColours = std::array<std::int32_t, kCells + 1>;

} // namespace chromalia
