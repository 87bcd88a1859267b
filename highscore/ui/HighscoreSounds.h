#pragma once
// The window's sounds from the sound library (media/SoundEffects).
#include "highscore/ui/Highscore.h"

namespace highscore {

// "Highscore" from MMRES.DLL while sound effects are on (a library that can't
// be loaded gives the plain box "Fehler beim Laden der DLL"); "OK" stops it.
HighscoreWindowSounds LibrarySounds(bool soundEffectsOn);

} // namespace highscore
