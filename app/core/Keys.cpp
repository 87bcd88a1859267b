#include "app/core/Keys.h"

#include <array>
#include <cstdlib>

namespace chromalia {
namespace {

struct Spot {
    int x, y;
};
// The diamond on a grid of half tile steps: across, half a tile between
// neighbouring columns; down, a row is two units, as on screen.
constexpr std::array<Spot, kCells + 1> kSpots{{{0, 0}, {2, 0}, {1, 2}, {3, 2}, {0, 4}, {2, 4}, {4, 4}, {1, 6}, {3, 6}, {2, 8}}};

// A step off to the side weighs three steps ahead: 5 goes up to 1, not to
// the diagonal 2 or 3, while 4 goes up to 2 because nothing lies straight above.
constexpr int kSideWeight = 3;

} // namespace

int ArrowTarget(int from, KeyInput::Kind arrow)
{
    if (!IsCell(from))
        return from;
    int best = from;
    int bestScore = 0;
    for (int cell = 1; cell <= kCells; ++cell) {
        const int dx = kSpots[cell].x - kSpots[from].x;
        const int dy = kSpots[cell].y - kSpots[from].y;
        int ahead = 0;
        int side = 0;
        switch (arrow) {
        case KeyInput::Kind::Left: ahead = -dx, side = dy; break;
        case KeyInput::Kind::Right: ahead = dx, side = dy; break;
        case KeyInput::Kind::Up: ahead = -dy, side = dx; break;
        case KeyInput::Kind::Down: ahead = dy, side = dx; break;
        default: return from;
        }
        if (ahead <= 0)
            continue;
        const int score = ahead + kSideWeight * std::abs(side);
        // Cells are tried in order, so a tie goes to the lower number.
        if (best == from || score < bestScore) {
            best = cell;
            bestScore = score;
        }
    }
    return best;
}

KeyAction InterpretKey(const GameState& state, int focus, const KeyInput& key)
{
    const int from = IsCell(focus) ? focus : kCentreCell;
    switch (key.kind) {
    case KeyInput::Kind::Other: return {false, focus, {}};
    case KeyInput::Kind::Left:
    case KeyInput::Kind::Right:
    case KeyInput::Kind::Up:
    case KeyInput::Kind::Down: return {true, ArrowTarget(from, key.kind), {}};
    case KeyInput::Kind::Digit:
        if (!IsCell(key.digit))
            return {false, focus, {}};
        return {true, key.digit, {}};
    case KeyInput::Kind::Activate: return {true, from, InterpretMove(state, from, DueButton(state))};
    case KeyInput::Kind::Escape:
        if (state.GameRunning && state.SwapTurn && state.SelectedCell())
            return {true, from, {Move::Kind::Cancel, state.SelectedCell()}};
        return {false, focus, {}};
    }
    return {false, focus, {}};
}

} // namespace chromalia
