#pragma once
// Sound effects: the game's own WAVE resources and the sounds of the sound
// library MMRES.DLL, one at a time on the mixer's effects voice. The
// sound-effects switch (the check mark of the menu item Soundeffekte1)
// belongs to the main window, which passes its state in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Texts.h"
#include "platform/resources/ResourceModule.h"

namespace media {

inline constexpr std::string_view kSoundLibraryFile = "MMRES.DLL";
inline constexpr platform::TextSource kLibraryLoadError = CHROMALIA_TR_NOOP("Texts", "Fehler beim Laden der DLL");

// playwave: while the switch is on, starts the WAVE resource `name` of
// `module` (the program's own) and returns at once, cutting off the sound in
// progress. A name the module lacks plays the default sound.
void PlayWave(std::string_view name, bool switchOn, const platform::ResourceModule& module);

// Silences whatever sound plays, from either source, whatever the switch.
void StopSound();

// While the switch is on: loads the sound library anew and plays its sound
// `name`; the library stays loaded until that sound has been replaced or
// stopped. When the library cannot be loaded, showPlainMessage gets
// "Fehler beim Laden der DLL" (for a plain box: no icon, one OK button) and
// nothing plays. While the switch is off nothing is loaded or shown.
void PlayLibrarySound(std::string_view name, bool switchOn, const std::function<void(const platform::Text&)>& showPlainMessage);

// Tests: replaces the loading of the sound library (called with its file
// name; nullptr means it cannot be loaded). An empty function restores it.
using LibraryLoader = std::function<std::shared_ptr<const platform::ResourceModule>(std::string_view)>;
void SetLibraryLoaderForTesting(LibraryLoader loader);

} // namespace media
