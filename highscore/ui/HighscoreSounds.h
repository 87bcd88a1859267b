#pragma once
// The window's sounds from the sound library (media/SoundEffects).
#include "highscore/ui/Highscore.h"

namespace media {
class SoundEffects;
} // namespace media

namespace highscore {

// "Highscore" from MMRES.DLL through effects while sound effects are on (a library that can't
// be loaded gives the plain box "Fehler beim Laden der DLL"); "OK" stops it.
HighscoreWindowSounds LibrarySounds(media::SoundEffects& effects, bool soundEffectsOn);

} // namespace highscore
