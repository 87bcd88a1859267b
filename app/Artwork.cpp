#include "app/Artwork.h"

#include <exception>
#include <iterator>
#include <system_error>
#include <utility>

#include <sched.h>

#include "pictures/core/RewardLibrary.h"

namespace app_ui {
namespace {

// A new thread starts on the core of the thread that made it, and the
// scheduler moves it away only after a while, if at all: meanwhile the two
// share that core, and Qt's start-up on it took a third longer. The worker
// leaves the user-interface thread's core at once, where there is another.
void LeaveCore(int core)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (core < 0 || core >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(core, &allowed))
        return;
    CPU_CLR(core, &allowed);
    if (CPU_COUNT(&allowed) > 0)
        sched_setaffinity(0, sizeof allowed, &allowed); // the calling thread only; no harm where refused
}

} // namespace

ArtworkPreloader::ArtworkPreloader(const platform::ResourceModule& program, std::vector<std::filesystem::path> searchPath)
    : program_(program), searchPath_(std::move(searchPath))
{}

ArtworkPreloader::ArtworkPreloader(const platform::ResourceModule& program, std::vector<std::filesystem::path> searchPath,
                                   std::vector<std::string> bitmaps, std::optional<int> rewardPicture,
                                   std::function<void()> fonts)
    : program_(program), searchPath_(std::move(searchPath)), names_(std::move(bitmaps))
{
    try {
        worker_.Run([core = sched_getcpu()] { LeaveCore(core); });
        // First: the window measures its texts before it takes a picture.
        if (fonts)
            fonts_ = worker_.Run(std::move(fonts));
        bitmaps_ = worker_.Run([this] {
            std::vector<platform::Bitmap> decoded;
            for (const std::string& name : names_)
                decoded.push_back(platform::LoadBitmapResource(program_, name));
            return decoded;
        });
        if (rewardPicture) {
            rewardNumber_ = *rewardPicture;
            reward_ = worker_.Run([this, n = *rewardPicture] { return pictures::LoadRewardPicture(n, searchPath_); });
        }
    } catch (const std::system_error&) {
        // No thread to be had: the window decodes everything itself, only a
        // little later.
    }
}

void ArtworkPreloader::WaitForFonts()
{
    if (!fonts_.valid())
        return;
    try {
        fonts_.get();
    } catch (const std::exception&) {
        // Read again where it is needed, and reported there.
    }
}

platform::Bitmap ArtworkPreloader::Bitmap(std::string_view name)
{
    if (bitmaps_.valid()) {
        try {
            std::vector<platform::Bitmap> results = bitmaps_.get();
            taken_.assign(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()));
        } catch (const std::exception&) {
            // Decoded again below, where an error that lasts reaches the
            // caller.
        }
    }
    const platform::ResId wanted = platform::ResId::Str(name);
    for (std::size_t i = 0; i < names_.size() && i < taken_.size(); ++i)
        if (platform::SameResId(platform::ResId::Str(names_[i]), wanted))
            if (std::optional<platform::Bitmap> ready = std::exchange(taken_[i], std::nullopt))
                return std::move(*ready);
    return platform::LoadBitmapResource(program_, name);
}

std::optional<platform::Bitmap> ArtworkPreloader::RewardPicture(int n)
{
    if (reward_.valid() && rewardNumber_ == n) {
        try {
            return reward_.get();
        } catch (const std::exception&) {
            // Loaded again below, where an error that lasts reaches the
            // caller.
        }
    }
    return pictures::LoadRewardPicture(n, searchPath_);
}

} // namespace app_ui
