#pragma once
// The game's state is its own; tests and benchmarks set up boards and
// counters in it directly.
#include "app/core/Game.h"

namespace chromalia {

struct GameStateAccess {
    static GameState& Of(Game& game) { return game.state_; }
};

} // namespace chromalia

inline chromalia::GameState& StateOf(chromalia::Game& game) { return chromalia::GameStateAccess::Of(game); }
