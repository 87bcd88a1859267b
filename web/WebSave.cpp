#include "web/WebSave.h"

#include <charconv>
#include <vector>

namespace chromalia {
// The one way in to a game's state from outside the rules: a saved game put
// back on the board.
struct GameStateAccess {
    static GameState& Of(Game& game) { return game.state_; }
};
} // namespace chromalia

namespace web {
namespace {

using chromalia::GameState;
using chromalia::IsCell;
using chromalia::IsColour;
using chromalia::kCells;

constexpr std::string_view kMagic = "CG1";
// Colours first, then the scalars in this order.
constexpr int kScalars = 10;

} // namespace

std::string SaveGame(const chromalia::Game& game)
{
    const GameState& s = game.State();
    // A game that has ended leaves nothing to resume.
    if (!s.GameRunning)
        return {};
    std::string out(kMagic);
    auto put = [&out](long v) {
        out += ' ';
        out += std::to_string(v);
    };
    for (int cell = 1; cell <= kCells; ++cell)
        put(s.TargetColors[cell]);
    for (int cell = 1; cell <= kCells; ++cell)
        put(s.FieldColors[cell]);
    put(s.PictureNumber);
    put(s.Points);
    put(s.Lives);
    put(s.MovesLeft);
    put(s.MovesPerRound);
    put(s.GameRunning);
    put(s.SwapTurn);
    // The selection is no part of the game: a reload puts the tile back.
    put(0);
    put(-1);
    put(s.OnlySolvable);
    return out;
}

bool RestoreGame(chromalia::Game& game, std::string_view saved)
{
    if (saved.substr(0, kMagic.size()) != kMagic)
        return false;
    std::vector<long> v;
    const char* p = saved.data() + kMagic.size();
    const char* end = saved.data() + saved.size();
    while (p < end) {
        if (*p != ' ')
            return false;
        ++p;
        long x = 0;
        const auto [next, ec] = std::from_chars(p, end, x);
        if (ec != std::errc() || x < -2147483648L || x > 2147483647L)
            return false;
        v.push_back(x);
        p = next;
    }
    if (v.size() != static_cast<std::size_t>(2 * kCells + kScalars))
        return false;
    GameState& state = chromalia::GameStateAccess::Of(game);
    GameState s;
    for (int cell = 1; cell <= kCells; ++cell) {
        s.TargetColors[cell] = static_cast<std::int32_t>(v[cell - 1]);
        s.FieldColors[cell] = static_cast<std::int32_t>(v[kCells + cell - 1]);
    }
    const long* x = v.data() + 2 * kCells;
    s.PictureNumber = static_cast<std::int32_t>(x[0]);
    s.Points = static_cast<std::int32_t>(x[1]);
    s.Lives = static_cast<std::int32_t>(x[2]);
    s.MovesLeft = static_cast<std::int32_t>(x[3]);
    s.MovesPerRound = static_cast<std::int32_t>(x[4]);
    s.GameRunning = x[5] != 0;
    s.SwapTurn = x[6] != 0;
    s.TileSelected = x[7] != 0;
    s.SelectedTile = static_cast<std::int32_t>(x[8]);
    s.OnlySolvable = state.OnlySolvable; // the player's setting, not the game's
    const bool budgetKnown = s.PracticeMode() || s.MovesPerRound == 40 || s.MovesPerRound == 30 || s.MovesPerRound == 20;
    // Only a running game is kept, with a dealt board, no selection and a
    // budget it can still count down.
    if (!budgetKnown || !s.GameRunning || s.TileSelected || s.SelectedTile != -1)
        return false;
    for (int cell = 1; cell <= kCells; ++cell)
        if (!IsColour(s.TargetColors[cell]) || !IsColour(s.FieldColors[cell]))
            return false;
    if (s.Lives < 1 || s.Lives > 5 || s.MovesLeft < 0 || (!s.PracticeMode() && s.MovesLeft == 0))
        return false;
    s.SoundEffects = state.SoundEffects;
    s.FirstActivation = state.FirstActivation;
    s.History.Start({s.FieldColors, s.SwapTurn});
    state = s;
    return true;
}

} // namespace web
