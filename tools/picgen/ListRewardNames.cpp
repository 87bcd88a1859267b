// Prints "<resource name>:<library file name>" for every reward picture, in
// order and as a CMake list: the build names the pictures and their
// libraries by the program's own rule.
#include <cstdio>

#include "pictures/core/RewardLibrary.h"

int main()
{
    for (int n = 1; n <= pictures::kRewardPictureCount; ++n)
        std::printf("%s%s:%s", n > 1 ? ";" : "", pictures::RewardResourceName(n).c_str(),
                    pictures::RewardLibraryName(n).value_or("").c_str());
    return 0;
}
