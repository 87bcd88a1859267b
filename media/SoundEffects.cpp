#include "media/SoundEffects.h"

#include <utility>

#include "platform/audio/PlaySound.h"
#include "platform/resources/Library.h"

namespace media {

namespace {
LibraryLoader& TestLoader()
{
    static LibraryLoader loader;
    return loader;
}

std::shared_ptr<const platform::ResourceModule> LoadSoundLibrary()
{
    if (TestLoader())
        return TestLoader()(kSoundLibraryFile);
    return platform::LoadLibrary(kSoundLibraryFile);
}
} // namespace

void PlayWave(std::string_view name, bool switchOn, const platform::ResourceModule& module)
{
    if (!switchOn)
        return;
    platform::audio::PlaySoundResource(module, name);
}

void StopSound() { platform::audio::StopSound(); }

void PlayLibrarySound(std::string_view name, bool switchOn, const std::function<void(const platform::Text&)>& showPlainMessage)
{
    if (!switchOn)
        return;
    // Loaded anew for every request; the mixer holds the library for as long
    // as its sound may play and releases it once the sound is replaced or stopped.
    auto library = LoadSoundLibrary();
    if (!library) {
        if (showPlainMessage)
            showPlainMessage(kLibraryLoadError);
        return;
    }
    const auto& module = *library;
    platform::audio::PlaySoundResource(module, name, std::move(library));
}

void SetLibraryLoaderForTesting(LibraryLoader loader) { TestLoader() = std::move(loader); }

} // namespace media
