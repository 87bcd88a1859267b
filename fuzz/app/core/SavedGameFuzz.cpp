// Any bytes as a saved game: reading either refuses them with a reason or
// gives a game that the rules take, that writes and reads back as itself,
// and that the running game's state saves again to a text the reader takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/core/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const chromalia::SavedGameRead read = chromalia::ReadSavedGame(text);
    if (!read.game) {
        if (read.error.source.empty())
            std::abort();
        return 0;
    }
    const auto again = chromalia::ReadSavedGame(chromalia::WriteSavedGame(*read.game));
    if (!again.game || !(*again.game == *read.game))
        std::abort();

    chromalia::GameState state;
    if (chromalia::RestoreGame(*read.game, state) || !state.GameRunning || state.SelectedCell() != 0)
        std::abort();
    const auto saved = chromalia::SavedGameOf(state);
    if (!saved)
        std::abort();
    const auto reread = chromalia::ReadSavedGame(chromalia::WriteSavedGame(*saved));
    chromalia::GameState restored;
    if (!reread.game || chromalia::RestoreGame(*reread.game, restored) || !(restored == state))
        std::abort();
    return 0;
}
