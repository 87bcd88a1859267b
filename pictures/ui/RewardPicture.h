#pragma once
// The main window's ShowTitts: the current reward picture from its library
// into the value the window keeps and into the thumbnail.
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/Bitmap.h"

#include "pictures/ui/ThumbView.h"

namespace pictures {

// Puts a picture LoadRewardPicture gave into `current`, marked transparent by
// its bottom-left colour, and gives the thumbnail a copy with that mark.
// Without a picture (no library for its number, or one that cannot be
// loaded) the plain box says "Fehler beim Laden der DLL" and both keep what
// they had. An empty picture (the library lacks it) empties both, silently.
void ShowRewardPicture(std::optional<platform::Bitmap> picture, platform::Bitmap& current, TThumbView& thumb);
// The same for picture n, loaded from its library along searchPath.
void ShowRewardPicture(int n, const std::vector<std::filesystem::path>& searchPath, platform::Bitmap& current, TThumbView& thumb);

} // namespace pictures
