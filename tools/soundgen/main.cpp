// soundgen <output folder>: writes the game's sounds as WAVE files.
#include <cstdint>

#include "Sounds.h"
#include "tools/artkit/Tool.h"

int main(int argc, char** argv)
{
    return artkit::RunTool(argc, argv, "soundgen <output folder>", [](std::span<const std::string> args) {
        const std::filesystem::path dir = artkit::OutputFolder(args);
        std::uint32_t seed = 1;
        for (const auto& sound : soundgen::Sounds()) {
            artkit::Track track(sound.Rate, sound.Seconds);
            sound.Compose(track);
            // Must follow Compose, because the peak is known only once everything is mixed, and
            // precede WriteWav, which takes 1 as full scale and clips what lies beyond.
            artkit::Finish(track, sound.Peak);
            soundgen::WriteWav(dir / sound.File, track, sound.Format, seed++);
        }
    });
}
