#pragma once
// The artwork the main window shows first (background, gems and the reward
// picture of the thumbnail), decoded on a worker thread while the application
// starts up. Each piece is handed over once; anything else, or anything asked
// for again, is decoded on the spot, as it would be without reading ahead.
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Bitmap.h"
#include "platform/base/ReadAhead.h"
#include "platform/resources/ResourceModule.h"

namespace app_ui {

class ArtworkPreloader {
public:
    // Reads nothing ahead. Reward pictures come from their libraries along
    // searchPath.
    ArtworkPreloader(const platform::ResourceModule& program, std::vector<std::filesystem::path> searchPath);
    // Starts `fonts` (reading the font configuration) when given, then
    // decoding these bitmap resources of the program, then reward picture
    // `rewardPicture` when there is one.
    ArtworkPreloader(const platform::ResourceModule& program, std::vector<std::filesystem::path> searchPath,
                     std::vector<std::string> bitmaps, std::optional<int> rewardPicture, std::function<void()> fonts = {});
    ArtworkPreloader(const ArtworkPreloader&) = delete;
    ArtworkPreloader& operator=(const ArtworkPreloader&) = delete;

    // As LoadBitmapResource(Program(), name) gives it, waiting for the worker
    // if need be.
    platform::Bitmap Bitmap(std::string_view name);
    // As pictures::LoadRewardPicture(n, searchPath) gives it.
    std::optional<platform::Bitmap> RewardPicture(int n);

    // Until `fonts` has run, so that the first text measured does not read
    // the configuration a second time meanwhile. What it threw is dropped:
    // whoever reads it again meets the error.
    void WaitForFonts();

    const platform::ResourceModule& Program() const { return program_; }

private:
    const platform::ResourceModule& program_;
    const std::vector<std::filesystem::path> searchPath_;
    std::vector<std::string> names_;
    std::future<void> fonts_;
    std::future<std::vector<platform::Bitmap>> bitmaps_;
    std::vector<std::optional<platform::Bitmap>> taken_; // once bitmaps_ has arrived
    int rewardNumber_ = 0;
    std::future<std::optional<platform::Bitmap>> reward_;
    // Last, so it ends first: a job never outlives what it reads.
    platform::ReadAhead worker_;
};

} // namespace app_ui
