/*
 * Loads the decoder library at run time from the first search directory that holds a usable one
 * and hands out its function table. Success is remembered for the rest of the process, while a
 * failed search is repeated on the next call. Lock() guards both the remembered table and the test
 * directory.
 */
#include "platform/media/DecoderModule.h"

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <system_error>

#include "platform/base/Paths.h"

#ifndef CHROMALIA_INSTALL_PLUGINDIR
#define CHROMALIA_INSTALL_PLUGINDIR ""
#endif

namespace fs = std::filesystem;

namespace platform::media {
namespace {

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}

fs::path& TestDir()
{
    static fs::path dir;
    return dir;
}

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

const ChromaliaMediaApi* TryLoad(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return nullptr;
    // RTLD_NOW makes a library with unresolved functions fail here rather than during decoding.
    std::unique_ptr<void, LibraryCloser> handle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!handle)
        return nullptr;
    auto entry = reinterpret_cast<ChromaliaMediaEntry>(dlsym(handle.get(), CHROMALIA_MEDIA_ENTRY));
    const ChromaliaMediaApi* api = entry ? entry() : nullptr;
    // Any mismatch rejects the module, and handle then closes the library on return.
    if (!api || api->abi_version != CHROMALIA_MEDIA_ABI_VERSION || !api->open || !api->next || !api->close)
        return nullptr;
    // Never unloaded once in use: the codec libraries keep state of their own.
    static_cast<void>(handle.release());
    return api;
}

} // namespace

// DecoderModule calls this while holding Lock(), which is not recursive, so taking it here would
// deadlock.
std::vector<fs::path> DecoderModuleSearchPath()
{
    std::vector<fs::path> dirs;
    if (!TestDir().empty())
        dirs.push_back(TestDir());
    dirs.push_back(ProgramDirectory());
    dirs.push_back((ProgramDirectory() / ".." / "lib" / "chromalia").lexically_normal());
    const fs::path configured = CHROMALIA_INSTALL_PLUGINDIR;
    if (!configured.empty())
        dirs.push_back(configured);
    return dirs;
}

const ChromaliaMediaApi* DecoderModule()
{
    std::lock_guard lock(Lock());
    static const ChromaliaMediaApi* loaded = nullptr;
    if (loaded)
        return loaded;
    for (const fs::path& dir : DecoderModuleSearchPath()) {
        if ((loaded = TryLoad(dir / kDecoderModuleFile)) != nullptr)
            break;
    }
    return loaded;
}

// Takes effect only before a module has been loaded, because DecoderModule then returns the one it
// has.
void SetDecoderModuleDirForTesting(fs::path dir)
{
    std::lock_guard lock(Lock());
    TestDir() = std::move(dir);
}

} // namespace platform::media
