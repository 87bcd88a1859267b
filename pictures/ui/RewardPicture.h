#pragma once
// The main window's ShowTitts: the current reward picture from its library
// into the value the window keeps and into the thumbnail.
#include "platform/base/Bitmap.h"

#include "pictures/ui/ThumbView.h"

namespace pictures {

// Loads picture n into `current`, marked transparent by its bottom-left
// colour, and gives the thumbnail a copy with that mark. Without a library
// for n, or when it cannot be loaded, the plain box says "Fehler beim Laden
// der DLL" and both keep what they had. A library without the picture
// empties both, silently.
void ShowRewardPicture(int n, platform::Bitmap& current, TThumbView& thumb);

} // namespace pictures
