/*
 * Wraps the sound library's play and stop calls as the window's callbacks.
 */
#include "highscore/ui/HighscoreSounds.h"

#include "media/SoundEffects.h"
#include "platform/ui/Dialogs.h"

namespace highscore {

HighscoreWindowSounds LibrarySounds(media::SoundEffects& effects, bool soundEffectsOn)
{
    HighscoreWindowSounds sounds;
    // Holds effects by reference, so it must outlive the callbacks; the switch is copied as it
    // stands now.
    sounds.PlayHighscore = [&effects, soundEffectsOn] {
        effects.PlayLibrarySound("Highscore", soundEffectsOn, platform::ShowPlainMessage);
    };
    sounds.Stop = [&effects] { effects.StopSound(); };
    return sounds;
}

} // namespace highscore
