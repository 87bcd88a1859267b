/*
 * Derives a picture's resource and library names from its number.
 */
#include "pictures/core/RewardLibrary.h"

namespace pictures {

std::string RewardResourceName(int n) { return (n < 10 ? "TA00" : "TA0") + std::to_string(n); }

std::optional<std::string> RewardLibraryName(int n)
{
    if (n < 1 || n > kRewardPictureCount)
        return std::nullopt;
    // Picture 5 gives 4 / 5 + 1 = 1, picture 6 gives 2.
    const int library = (n - 1) / kPicturesPerLibrary + 1;
    return "Img00" + std::to_string(library) + ".dll";
}

} // namespace pictures
