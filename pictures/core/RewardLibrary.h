#pragma once
// Where each of the thirty reward pictures lives: six picture libraries beside
// the program, five bitmap resources in each.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Bitmap.h"

namespace pictures {

constexpr int kRewardPictureCount = 30;
constexpr int kPicturesPerLibrary = 5;

// "TA00" + n below 10, else "TA0" + n: TA007, TA010, TA030.
std::string RewardResourceName(int n);

// "Img001.dll" .. "Img006.dll" for pictures 1..30; nothing for any other number.
std::optional<std::string> RewardLibraryName(int n);

// Loads picture n from its library by bare name along searchPath, then releases the library again; nothing stays cached. Nothing
// when n has no library or the library cannot be loaded; an empty bitmap when the library lacks the resource or holds a damaged
// one. The bitmap comes back exactly as stored, without any transparency mark.
std::optional<platform::Bitmap> LoadRewardPicture(int n, const std::vector<std::filesystem::path>& searchPath);

} // namespace pictures
