#pragma once
// Where the main window puts its controls over the background, in client
// pixels. The artwork is drawn around these places.
#include <array>

namespace artgen::layout {

struct Point {
    int X, Y;
};

constexpr int kWidth = 700;
constexpr int kHeight = 525;
constexpr int kTile = 32;

constexpr std::array<Point, 9> kTargetTiles{
    {{73, 172}, {44, 225}, {97, 225}, {20, 277}, {73, 277}, {125, 277}, {44, 330}, {97, 330}, {73, 382}}};
constexpr std::array<Point, 9> kFieldTiles{
    {{593, 172}, {564, 225}, {617, 225}, {540, 277}, {592, 277}, {645, 277}, {564, 330}, {617, 330}, {592, 382}}};
constexpr std::array<int, 7> kLegendLefts{232, 266, 301, 335, 369, 403, 437};
constexpr int kLegendTop = 153;

// The black square, both corners inclusive.
constexpr Point kInnerTopLeft{221, 152};
constexpr Point kInnerBottomRight{477, 439};
constexpr Point kThumbnail{225, 188};
constexpr int kThumbnailSize = 249;

// Texts and counter panels the window draws itself over the background.
struct Box {
    int X, Y, W, H;
};
constexpr std::array<Box, 2> kHeadings{{{60, 140, 64, 13}, {584, 140, 43, 13}}};
constexpr std::array<Box, 3> kCounterLabels{{{8, 488, 60, 19}, {256, 488, 54, 19}, {536, 488, 44, 19}}};
constexpr std::array<Box, 3> kCounterPanels{{{72, 480, 105, 36}, {312, 480, 105, 36}, {584, 480, 105, 36}}};

} // namespace artgen::layout
