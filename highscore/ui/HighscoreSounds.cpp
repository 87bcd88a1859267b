#include "highscore/ui/HighscoreSounds.h"

#include "media/SoundEffects.h"
#include "platform/ui/Dialogs.h"

namespace highscore {

HighscoreWindowSounds LibrarySounds(bool soundEffectsOn)
{
    HighscoreWindowSounds sounds;
    sounds.PlayHighscore = [soundEffectsOn] { media::PlayLibrarySound("Highscore", soundEffectsOn, platform::ShowPlainMessage); };
    sounds.Stop = [] { media::StopSound(); };
    return sounds;
}

} // namespace highscore
