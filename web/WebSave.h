#pragma once
// The game in progress as a line of text for the browser's storage, so that a
// reload or a closed tab loses nothing.
#include <string>
#include <string_view>

#include "app/core/Game.h"

namespace web {

std::string SaveGame(const chromalia::Game& game);
// Puts a saved game on the board; false (and nothing changed) when the text
// is damaged or describes a board the rules could not have reached.
bool RestoreGame(chromalia::Game& game, std::string_view saved);

} // namespace web
