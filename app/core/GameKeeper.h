#pragma once
// The running game kept in a file of the data folder from run to run, so that
// closing the window, a crash or a power cut loses at most the round on the
// board: written at the close and whenever a round has ended, read back at
// the next start, gone once the game is over. A file that cannot be resumed
// is set aside under a name of its own for the player to look at, never
// deleted nor overwritten.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/core/GameState.h"
#include "app/core/SavedGame.h"
#include "platform/base/FileReplace.h"
#include "platform/base/Texts.h"

namespace chromalia {

inline constexpr char kSetAsideSuffix[] = ".defekt";
// Set-aside files beyond this many are not made: the file then stays.
inline constexpr int kMostSetAside = 999;

// What changes when a round ends or a game begins or ends, and never while a
// round is played; the game is kept when it has changed.
struct RoundMark {
    bool GameRunning = false;
    int Lives = 0;
    int Points = 0;
    int PictureNumber = 0;
    CellColours TargetColors{};

    static RoundMark Of(const GameState& state)
    {
        return {state.GameRunning, state.Lives, state.Points, state.PictureNumber, state.TargetColors};
    }
    friend bool operator==(const RoundMark&, const RoundMark&) = default;
};

// A kept game that could not be resumed: why, and where the file is now.
struct RefusedGame {
    platform::Text reason;
    // The file's new name; empty when it could not be set aside and stays
    // where it was (and is then left alone for the rest of the run).
    std::string setAsideAs;
};

class GameKeeper {
public:
    // Keeps nothing: there is no data folder.
    GameKeeper() = default;
    explicit GameKeeper(std::string path, const platform::ReplaceOps& ops = platform::SystemReplaceOps())
        : path_(std::move(path)), ops_(&ops)
    {}

    // At start-up: the kept game, read and checked, handed to `resume`, which
    // gives the rules' reason when they refuse it. Nothing when there is no
    // file or the game was resumed.
    std::optional<RefusedGame> Resume(const std::function<std::optional<platform::Text>(const SavedGame&)>& resume);

    // The game written, replacing the file in one step, or with no game the
    // file removed. Nothing before Resume: a run that never came to resume
    // the kept game (its window never activated) must not take it away.
    // Throws platform::Exception naming the file when it cannot be written or
    // removed, as a settings write does.
    void Keep(const std::optional<SavedGame>& game) const;

private:
    std::optional<RefusedGame> SetAside(platform::Text reason);

    std::string path_;
    const platform::ReplaceOps* ops_ = &platform::SystemReplaceOps();
    bool resumed_ = false;
};

} // namespace chromalia
