#pragma once
// Finds and loads the video decoder module the first time a clip is opened.
#include <filesystem>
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

// Tests (whose executables live elsewhere) name the folder to search first.
void SetDecoderModuleDirForTesting(std::filesystem::path dir);

} // namespace platform::media
