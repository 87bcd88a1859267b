#pragma once
// Sound effects: the game's own WAVE resources and the sounds of the sound
// library MMRES.DLL, one at a time on the mixer's effects voice. The
// sound-effects switch (the check mark of the menu item Soundeffekte1)
// belongs to the main window, which passes its state in.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/base/Texts.h"
#include "platform/resources/ResourceModule.h"

namespace media {

inline constexpr std::string_view kSoundLibraryFile = "MMRES.DLL";
inline constexpr platform::TextSource kLibraryLoadError = CHROMALIA_TR_NOOP("Texts", "Fehler beim Laden der DLL");

// The sounds on one mixer's effects voice, and how the sound library is
// loaded. The composition owns one for the program; tests build theirs on a
// pulled mixer with a library of their own.
class SoundEffects {
public:
    // Loads the sound library by its file name; nullptr when it cannot be loaded.
    using LibraryLoader = std::function<std::shared_ptr<const platform::ResourceModule>(std::string_view)>;

    // Plays on `mixer`, which outlives this.
    SoundEffects(platform::audio::Mixer& mixer, LibraryLoader loadLibrary);
    // The library is looked for along searchPath (platform::LoadLibrary).
    SoundEffects(platform::audio::Mixer& mixer, std::vector<std::filesystem::path> searchPath);

    // playwave: while the switch is on, starts the WAVE resource `name` of
    // `module` (the program's own) and returns at once, cutting off the sound
    // in progress. A name the module lacks plays the default sound.
    void PlayWave(std::string_view name, bool switchOn, const platform::ResourceModule& module);

    // Silences whatever sound plays, from either source, whatever the switch.
    void StopSound();

    // While the switch is on: loads the sound library anew and plays its sound
    // `name`; the library stays loaded until that sound has been replaced or
    // stopped. When the library cannot be loaded, showPlainMessage gets
    // "Fehler beim Laden der DLL" (for a plain box: no icon, one OK button) and
    // nothing plays. While the switch is off nothing is loaded or shown.
    void PlayLibrarySound(std::string_view name, bool switchOn,
                          const std::function<void(const platform::Text&)>& showPlainMessage);

    // The mixer the sounds play on; the victory video's sound plays there too.
    platform::audio::Mixer& Mixer() const { return mixer_; }

private:
    platform::audio::Mixer& mixer_;
    LibraryLoader loadLibrary_;
};

} // namespace media
