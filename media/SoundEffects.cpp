#include "media/SoundEffects.h"

#include <utility>

#include "platform/audio/PlaySound.h"
#include "platform/resources/Library.h"

namespace media {

SoundEffects::SoundEffects(platform::audio::Mixer& mixer, LibraryLoader loadLibrary)
    : mixer_(mixer), loadLibrary_(std::move(loadLibrary))
{}

SoundEffects::SoundEffects(platform::audio::Mixer& mixer, std::vector<std::filesystem::path> searchPath)
    : SoundEffects(
          mixer, [searchPath = std::move(searchPath)](std::string_view file) -> std::shared_ptr<const platform::ResourceModule> {
              return platform::LoadLibrary(file, searchPath);
          })
{}

void SoundEffects::PlayWave(std::string_view name, bool switchOn, const platform::ResourceModule& module)
{
    if (!switchOn)
        return;
    platform::audio::PlaySoundResource(module, name, {}, mixer_);
}

void SoundEffects::StopSound() { platform::audio::StopSound(mixer_); }

void SoundEffects::PlayLibrarySound(std::string_view name, bool switchOn,
                                    const std::function<void(const platform::Text&)>& showPlainMessage)
{
    if (!switchOn)
        return;
    // Loaded anew for every request; the mixer holds the library for as long
    // as its sound may play and releases it once the sound is replaced or stopped.
    std::shared_ptr<const platform::ResourceModule> library = loadLibrary_(kSoundLibraryFile);
    if (!library) {
        if (showPlainMessage)
            showPlainMessage(kLibraryLoadError);
        return;
    }
    const auto& module = *library;
    platform::audio::PlaySoundResource(module, name, std::move(library), mixer_);
}

} // namespace media
