#include "pictures/ui/RewardPicture.h"

#include "pictures/core/RewardLibrary.h"
#include "platform/ui/Dialogs.h"

namespace pictures {

void ShowRewardPicture(int n, platform::PictureControl& bkg, TThumbView& thumb)
{
    const std::optional<platform::Bitmap> picture = LoadRewardPicture(n);
    if (!picture) {
        platform::ShowMessage(QStringLiteral("Fehler beim Laden der DLL"));
        return;
    }
    bkg.SetPicture(*picture);
    thumb.SetBitmap(bkg.Picture(), QString());
}

} // namespace pictures
