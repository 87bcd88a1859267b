#include "pictures/ui/RewardPicture.h"

#include <QCoreApplication>

#include "pictures/core/RewardLibrary.h"
#include "platform/ui/Dialogs.h"

namespace pictures {

void ShowRewardPicture(std::optional<platform::Bitmap> picture, platform::Bitmap& current, TThumbView& thumb)
{
    if (!picture) {
        platform::ShowMessage(QCoreApplication::translate("Texts", "Fehler beim Laden der DLL"));
        return;
    }
    if (!picture->Empty())
        picture->MarkTransparentAuto();
    current = std::move(*picture);
    thumb.SetBitmap(current, QString());
}

void ShowRewardPicture(int n, platform::Bitmap& current, TThumbView& thumb)
{
    ShowRewardPicture(LoadRewardPicture(n), current, thumb);
}

} // namespace pictures
