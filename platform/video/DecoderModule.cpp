/*
 * Finds and loads the decoder module: Api tries the file in each folder in turn until TryLoad
 * gives back a usable function table, then keeps it for later calls.
 */
#include "platform/video/DecoderModule.h"

#include <dlfcn.h>

#include <memory>
#include <system_error>

#ifndef CHROMALIA_INSTALL_PLUGINDIR
#define CHROMALIA_INSTALL_PLUGINDIR ""
#endif

namespace fs = std::filesystem;

namespace platform::video {
namespace {

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

const ChromaliaMediaApi* TryLoad(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return nullptr;
    // The holder closes the library on each rejection below; RTLD_NOW makes missing symbols fail
    // here, not during playback.
    std::unique_ptr<void, LibraryCloser> handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle)
        return nullptr;
    auto entry = reinterpret_cast<ChromaliaMediaEntry>(dlsym(handle.get(), CHROMALIA_MEDIA_ENTRY));
    const ChromaliaMediaApi* api = entry ? entry() : nullptr;
    // The version is tested first, as only a matching one vouches for the layout of the pointers
    // after it.
    if (!api || api->abi_version != CHROMALIA_MEDIA_ABI_VERSION || !api->open || !api->next || !api->close)
        return nullptr;
    // Never unloaded once in use: the codec libraries keep state of their own.
    static_cast<void>(handle.release());
    return api;
}

} // namespace

std::vector<fs::path> DecoderModuleFolders(const fs::path& programDir)
{
    std::vector<fs::path> dirs{programDir, (programDir / ".." / "lib" / "chromalia").lexically_normal()};
    const fs::path configured = CHROMALIA_INSTALL_PLUGINDIR;
    if (!configured.empty())
        dirs.push_back(configured);
    return dirs;
}

DecoderModule::DecoderModule(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

const ChromaliaMediaApi* DecoderModule::Api()
{
    std::lock_guard lock(mutex_);
    // A hit ends the search, and a table already held skips it; the lock keeps two callers from
    // loading at once.
    for (auto dir = folders_.begin(); !api_ && dir != folders_.end(); ++dir)
        api_ = TryLoad(*dir / kDecoderModuleFile);
    return api_;
}

} // namespace platform::video
