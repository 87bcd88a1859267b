#pragma once
// Finds and loads the video decoder module the first time a clip is opened.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MediaPlugin.h"

namespace platform::media {

inline constexpr const char* kDecoderModuleFile = "chromalia-avivideo.so";

// Where the module is looked for, in order: beside the program, then the
// installed library folder.
std::vector<std::filesystem::path> DecoderModuleSearchPath();

// The loaded module, or nullptr when it is missing or unusable. Loads it once
// per run and keeps it; a failure is retried at the next call.
const ChromaliaMediaApi* DecoderModule();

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

// Tests (whose executables live elsewhere) name the folder to search first.
void SetDecoderModuleDirForTesting(std::filesystem::path dir);

} // namespace platform::media
