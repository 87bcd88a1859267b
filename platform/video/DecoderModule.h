#pragma once
// Finds and loads the video decoder module the first time a clip is opened.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/video/MediaPlugin.h"

namespace platform::video {

inline constexpr const char* kDecoderModuleFile = "chromalia-avivideo.so";

// Where a program in programDir keeps the module, in order: beside it, then
// its installed library folder.
std::vector<std::filesystem::path> DecoderModuleFolders(const std::filesystem::path& programDir);

class DecoderModule {
public:
    // Looks for the module in these folders, in order.
    explicit DecoderModule(std::vector<std::filesystem::path> folders);
    DecoderModule(const DecoderModule&) = delete;
    DecoderModule& operator=(const DecoderModule&) = delete;

    // The loaded module, or nullptr when it is missing or unusable. Loaded at
    // the first call and kept; a failure is retried at the next call.
    const ChromaliaMediaApi* Api();
    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

private:
    std::mutex mutex_;
    const std::vector<std::filesystem::path> folders_;
    const ChromaliaMediaApi* api_ = nullptr;
};

// An open clip of the module, closed by the module when it goes.
struct ClipCloser {
    const ChromaliaMediaApi* Api = nullptr;
    void operator()(ChromaliaMediaClip* clip) const { Api->close(clip); }
};
using ClipPtr = std::unique_ptr<ChromaliaMediaClip, ClipCloser>;

// Opens path with api; no clip when the module's result, in *result, is not OK.
inline ClipPtr OpenClip(const ChromaliaMediaApi& api, const std::string& path, ChromaliaMediaInfo& info, int* result)
{
    ChromaliaMediaClip* clip = nullptr;
    *result = api.open(path.c_str(), &clip, &info);
    return ClipPtr(*result == CHROMALIA_MEDIA_OK ? clip : nullptr, ClipCloser{&api});
}

} // namespace platform::video
