/*
 * Makes a loaded reward picture the current one and shows it in the thumbnail; a failed load only
 * brings a message and leaves both as they were.
 */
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
    // An empty bitmap skips the marking but still replaces the current picture.
    if (!picture->Empty())
        picture->MarkTransparentAuto();
    current = std::move(*picture);
    thumb.SetBitmap(current, QString());
}

void ShowRewardPicture(int n, const std::vector<std::filesystem::path>& searchPath, platform::Bitmap& current, TThumbView& thumb)
{
    ShowRewardPicture(LoadRewardPicture(n, searchPath), current, thumb);
}

} // namespace pictures
