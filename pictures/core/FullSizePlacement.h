#pragma once
// Where the full-size picture window draws its picture: at its own size,
// centred on the 600 x 600 picture area, cut off where it is larger.
namespace pictures {

inline constexpr int kFullSizeArea = 600;

struct FullSizePlacement {
    int Left = 0;
    int Top = 0;
    friend constexpr bool operator==(const FullSizePlacement&, const FullSizePlacement&) = default;
};

// Integer halves truncated toward zero, as the picture control centres.
constexpr FullSizePlacement PlaceFullSize(int width, int height, int areaWidth = kFullSizeArea, int areaHeight = kFullSizeArea)
{
    return {(areaWidth - width) / 2, (areaHeight - height) / 2};
}

} // namespace pictures
