// soundgen <output folder>: writes the game's sounds as WAVE files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Sounds.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::uint32_t seed = 1;
    try {
        for (const auto& sound : soundgen::Sounds()) {
            soundgen::Track track(sound.Rate, sound.Seconds);
            sound.Compose(track);
            soundgen::Finish(track, sound.Peak);
            soundgen::WriteWav(dir / sound.File, track, sound.Format, seed++);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
