#include "pictures/core/RewardLibrary.h"

#include "platform/resources/Library.h"

namespace pictures {
std::optional<platform::Bitmap> LoadRewardPicture(int n, const std::vector<std::filesystem::path>& searchPath)
{
    const std::optional<std::string> libraryName = RewardLibraryName(n);
    if (!libraryName)
        return std::nullopt;
    // The library lives only for this call: the decoded bitmap owns its
    // pixels, and no library stays loaded between two pictures.
    const std::unique_ptr<platform::LibraryModule> library = platform::LoadLibrary(*libraryName, searchPath);
    if (!library)
        return std::nullopt;
    return platform::LoadBitmapResource(*library, RewardResourceName(n));
}

} // namespace pictures
