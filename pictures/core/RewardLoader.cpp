#include "pictures/core/RewardLibrary.h"

#include <mutex>

#include "platform/base/ReadAhead.h"
#include "platform/resources/Library.h"

namespace pictures {
namespace {

std::optional<platform::Bitmap> Load(int n)
{
    const std::optional<std::string> libraryName = RewardLibraryName(n);
    if (!libraryName)
        return std::nullopt;
    // The library lives only for this call: the decoded bitmap owns its
    // pixels, and no library stays loaded between two pictures.
    const std::unique_ptr<platform::LibraryModule> library = platform::LoadLibrary(*libraryName);
    if (!library)
        return std::nullopt;
    return platform::LoadBitmapResource(*library, RewardResourceName(n));
}

struct Prefetched {
    int Number = 0;
    std::future<std::optional<platform::Bitmap>> Result;
};

std::mutex prefetchMutex;

Prefetched& PrefetchState()
{
    static Prefetched state;
    return state;
}

} // namespace

std::optional<platform::Bitmap> LoadRewardPicture(int n)
{
    {
        const std::lock_guard lock(prefetchMutex);
        Prefetched& state = PrefetchState();
        if (state.Result.valid() && state.Number == n)
            return state.Result.get();
    }
    return Load(n);
}

void PrefetchRewardPicture(int n)
{
    const std::lock_guard lock(prefetchMutex);
    Prefetched& state = PrefetchState();
    if (state.Result.valid())
        return;
    state.Number = n;
    state.Result = platform::ReadAhead([n] { return Load(n); });
}

} // namespace pictures
