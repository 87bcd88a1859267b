#pragma once
// The main window's ShowTitts: the current reward picture from its library
// into the invisible full-size picture and the thumbnail.
#include "platform/ui/Controls.h"

#include "pictures/ui/ThumbView.h"

namespace pictures {

// Loads picture n. The full-size picture control `bkg` (transparent) takes the
// bitmap and marks its bottom-left colour; the thumbnail gets a copy with that
// mark. Without a library for n, or when it cannot be loaded, the plain box
// says "Fehler beim Laden der DLL" and both keep what they had. A library
// without the picture empties both, silently.
void ShowRewardPicture(int n, platform::PictureControl& bkg, TThumbView& thumb);

} // namespace pictures
