/*
 * Converts a running game to a text of key=value lines and back, and refuses a text whose values
 * could not come from play. SavedGameOf takes the record out of the state, in practice together
 * with a window of the undo list turned back into moves, and WriteSavedGame prints it.
 * ReadSavedGame parses the lines into a SavedGame and hands it to RestoreGame on a scratch state
 * as a final test. RestoreGame checks the values, replays a practice history through ApplyMove,
 * and writes to the caller's state once everything has passed. A refusal travels back as a Text
 * naming the reason.
 */
#include "app/core/SavedGame.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "app/core/Game.h"

namespace chromalia {
namespace {

using platform::Text;

// The values index both kKeyNames and the reader's table, so names and enumerators must keep the
// same order. The keys before kStart are required; kStart, kMoves and kMark form the optional undo
// list.
enum Key { kTarget, kField, kPicture, kPoints, kLives, kMovesLeft, kBudget, kSwapTurn, kStart, kMoves, kMark, kKeys };
constexpr std::array<std::string_view, kKeys> kKeyNames = {"TargetColors", "FieldColors",  "PictureNumber", "Points",
                                                           "Lives",        "MovesLeft",    "MovesPerRound", "SwapTurn",
                                                           "HistoryStart", "HistoryMoves", "HistoryMark"};

// Every scored round fails with fewer than nine cells right.
constexpr int kMostMatchingOnFailure = kCells - 1;
// Both the upper limit for Lives and the base for counting lost rounds: 3 lives left means 2
// rounds lost.
constexpr int kLivesAtStart = 5;

Text NotASavedGame() { return CHROMALIA_TR_NOOP("Texts", "Die Datei ist kein Chromalia-Spielstand."); }
Text Newer(std::string_view version)
{
    return CHROMALIA_TR_NOOP("Texts", "Der Spielstand stammt aus einer neueren Version von Chromalia (Format %1).")
        .With(std::string(version));
}
Text TooLarge()
{
    return CHROMALIA_TR_NOOP("Texts", "Der Spielstand ist größer als %1 Bytes.").With(std::to_string(kMaxSavedGameBytes));
}
Text BadLine(std::size_t line)
{
    return CHROMALIA_TR_NOOP("Texts", "Zeile %1 des Spielstands ist unleserlich.").With(std::to_string(line));
}
Text Missing(Key key) { return CHROMALIA_TR_NOOP("Texts", "Im Spielstand fehlt „%1“.").With(std::string(kKeyNames[key])); }
Text BadValue(Key key)
{
    return CHROMALIA_TR_NOOP("Texts", "Im Spielstand ist der Wert von „%1“ ungültig.").With(std::string(kKeyNames[key]));
}
Text Mismatch(Key key)
{
    return CHROMALIA_TR_NOOP("Texts", "Im Spielstand passt „%1“ nicht zum Spiel.").With(std::string(kKeyNames[key]));
}
Text BadMove(std::size_t move)
{
    return CHROMALIA_TR_NOOP("Texts", "Im Spielstand ist Zug %1 des Verlaufs nach den Regeln nicht erlaubt.")
        .With(std::to_string(move));
}

// Slot 0 belongs to no cell and must be 0, as whole arrays are compared elsewhere and a stray
// value there would make equal boards differ.
bool ValidColours(const CellColours& colours)
{
    for (int cell = 1; cell <= kCells; ++cell)
        if (!IsColour(colours[cell]))
            return false;
    return colours[0] == 0;
}

// The practice tag shares the field with the scored budgets, so it has to be accepted here and
// told apart later.
bool KnownBudget(int budget) { return budget == 40 || budget == 30 || budget == 20 || budget == kPracticeTag; }

// Whether a scored game can have made `points` on this budget with this many
// rounds lost. Every solved round gives the base and up to budget - 1 moves
// left, every lost one up to eight matching cells; the number of rounds is
// free. For a count k of matching cells the solved rounds n must lie where
// their least and most points enclose the rest; within that range whether
// the moves left can make up the difference repeats with a period below the
// points per move left, so a few n decide it.
bool Reachable(std::int64_t points, int budget, int lost)
{
    const Scoring s = ScoringFor(budget);
    // Solving takes at least one move, hence budget - 1. The arithmetic is in 64 bits so that the
    // sums below cannot overflow with large points.
    const std::int64_t most = s.SolvedBase + static_cast<std::int64_t>(budget - 1) * s.PerMoveLeft;
    for (std::int64_t k = 0; k <= static_cast<std::int64_t>(lost) * kMostMatchingOnFailure; ++k) {
        // rest only falls as k grows, so once it is negative no later k can help.
        const std::int64_t rest = points - k * s.PerMatchingCell;
        if (rest < 0)
            break;
        // The fewest rounds are rest / most rounded up, the most are rest / SolvedBase rounded
        // down. If a solved round gave 100 plus 10 per move left on a budget of 20, most would be
        // 290, and a rest of 300 would allow 2 or 3 rounds; 2 leaves 100, which 10 divides. A rest
        // of 0 gives n = 0 and passes.
        const std::int64_t low = (rest + most - 1) / most;
        const std::int64_t high = rest / s.SolvedBase;
        for (std::int64_t n = low; n <= high && n <= low + s.PerMoveLeft; ++n)
            if ((rest - n * s.SolvedBase) % s.PerMoveLeft == 0)
                return true;
    }
    return false;
}

// The completed move that leads from one position of the undo list to the
// next. A swap of two equal colours leaves no trace: any such pair stands
// for it.
std::optional<Move> MoveBetween(const MoveHistory::Position& from, const MoveHistory::Position& to)
{
    // Collecting stops at three, which is enough to tell that neither a swap nor a recolour
    // explains the difference.
    int changed[kCells + 1]{};
    int count = 0;
    for (int cell = 1; cell <= kCells; ++cell)
        if (from.field[cell] != to.field[cell] && count < 3)
            changed[count++] = cell;
    if (from.swapTurn && !to.swapTurn) {
        // The two colours must have crossed over. Which tile was picked first cannot be seen from
        // the positions, so the lower cell stands in as the first.
        if (count == 2 && from.field[changed[0]] == to.field[changed[1]] && from.field[changed[1]] == to.field[changed[0]])
            return Move{Move::Kind::Swap, changed[1], changed[0]};
        // With colours 1, 2, 3, 1 in the first four cells this finds 1 and 4, written later as
        // "1-4". Nine cells holding seven colours always contain such a pair.
        if (count == 0)
            for (int a = 1; a <= kCells; ++a)
                for (int b = a + 1; b <= kCells; ++b)
                    if (from.field[a] == from.field[b])
                        return Move{Move::Kind::Swap, b, a};
        return std::nullopt;
    }
    if (!from.swapTurn && to.swapTurn && count == 1 && to.field[changed[0]] == NextColour(from.field[changed[0]]))
        return Move{Move::Kind::Recolour, changed[0]};
    return std::nullopt;
}

// ---- Checking -----------------------------------------------------------------

std::optional<Text> CheckValues(const SavedGame& g)
{
    // Each value is tested by itself first, so that a Mismatch further down means values that are
    // fine alone but contradict each other.
    if (!ValidColours(g.TargetColors))
        return BadValue(kTarget);
    if (!ValidColours(g.FieldColors))
        return BadValue(kField);
    // Any picture number goes: the settings file's is taken without a range
    // test as well, and an edited one counts on past 30.
    if (!KnownBudget(g.MovesPerRound))
        return BadValue(kBudget);
    if (g.Points < 0)
        return BadValue(kPoints);
    if (g.Lives < 1 || g.Lives > kLivesAtStart)
        return BadValue(kLives);
    if (g.MovesLeft < 0)
        return BadValue(kMovesLeft);
    // Practice leaves through this branch, because the budget and score tests below would make no
    // sense with the tag as budget. Its undo list is checked in Replay.
    if (g.MovesPerRound == kPracticeTag) {
        // Practice counts nothing, scores nothing and never fails.
        if (g.MovesLeft != 0)
            return Mismatch(kMovesLeft);
        if (g.Points != 0)
            return Mismatch(kPoints);
        if (g.Lives != kLivesAtStart)
            return Mismatch(kLives);
        return std::nullopt;
    }
    // A round whose budget is used up has ended; moves alternate from a swap.
    if (g.MovesLeft < 1 || g.MovesLeft > g.MovesPerRound)
        return Mismatch(kMovesLeft);
    // With a budget of 40 and 37 left, 3 moves were made, an odd number, so a recolour is due and
    // SwapTurn must be false.
    if (g.SwapTurn != ((g.MovesPerRound - g.MovesLeft) % 2 == 0))
        return Mismatch(kSwapTurn);
    // A solving move ends the round: a solved field is a deal not yet played.
    if (g.FieldColors == g.TargetColors && g.MovesLeft != g.MovesPerRound)
        return Mismatch(kField);
    // Each life missing stands for one lost round.
    if (!Reachable(g.Points, g.MovesPerRound, kLivesAtStart - g.Lives))
        return Mismatch(kPoints);
    // SavedGameOf stores an undo list for practice alone.
    if (!g.HistoryMoves.empty() || g.HistoryMark != 0 || g.HistoryStart != CellColours{})
        return Mismatch(kMoves);
    return std::nullopt;
}

// The undo list rebuilt by playing its moves through the rules from its
// start, then stepping back to the mark.
std::optional<Text> Replay(const SavedGame& g, GameState& scratch)
{
    // ApplyMove refuses moves unless a game runs and undo unless it is practice, so both are set
    // up before the replay. Practice also keeps the replay from counting moves.
    scratch.TargetColors = g.TargetColors;
    scratch.MovesPerRound = kPracticeTag;
    scratch.GameRunning = true;
    scratch.EndSelection();
    if (g.HistoryMoves.empty()) {
        if (g.HistoryMark != 0 || g.HistoryStart != CellColours{})
            return Mismatch(kMoves);
        // Without moves to explain it, a solved field passes only with a swap due, as on a fresh
        // deal; with a recolour due, a swap must have just solved it.
        if (g.FieldColors == g.TargetColors && !g.SwapTurn)
            return Mismatch(kSwapTurn);
        scratch.FieldColors = g.FieldColors;
        scratch.SwapTurn = g.SwapTurn;
        scratch.History.Start({scratch.FieldColors, scratch.SwapTurn});
        return std::nullopt;
    }
    if (!ValidColours(g.HistoryStart))
        return BadValue(kStart);
    if (g.HistoryMoves.size() > kMaxHistoryMoves)
        return BadValue(kMoves);
    if (g.HistoryMark > g.HistoryMoves.size())
        return BadValue(kMark);
    scratch.FieldColors = g.HistoryStart;
    // The file holds no turn for the start. SavedGameOf picks a start where a swap is due, and the
    // replay relies on that.
    scratch.SwapTurn = true;
    scratch.History.Start({scratch.FieldColors, scratch.SwapTurn});
    for (std::size_t i = 0; i < g.HistoryMoves.size(); ++i) {
        const Move& move = g.HistoryMoves[i];
        bool allowed = false;
        // The rules accept a swap only when its other tile is selected, so the pick is replayed
        // first: "1-2" becomes Select 1, then Swap {2, 1}. Kinds other than Swap and Recolour
        // leave allowed false.
        if (move.kind == Move::Kind::Swap)
            allowed = ApplyMove(scratch, {Move::Kind::Select, move.other}) == MoveCheck::Allowed &&
                      ApplyMove(scratch, move) == MoveCheck::Allowed;
        else if (move.kind == Move::Kind::Recolour)
            allowed = ApplyMove(scratch, move) == MoveCheck::Allowed;
        // A move that solves the round ends it: no list goes on past one.
        if (!allowed || scratch.FieldColors == scratch.TargetColors)
            return BadMove(i + 1);
    }
    // With 5 moves and a mark of 3 this undoes twice. The moves are played to the end first so
    // that the later ones remain for redo.
    for (std::size_t i = g.HistoryMark; i < g.HistoryMoves.size(); ++i)
        ApplyMove(scratch, {Move::Kind::Undo});
    // The board stored in the file must be the one the history leads to at the mark.
    if (scratch.FieldColors != g.FieldColors)
        return Mismatch(kField);
    if (scratch.SwapTurn != g.SwapTurn)
        return Mismatch(kSwapTurn);
    return std::nullopt;
}

// ---- Reading --------------------------------------------------------------

std::optional<std::int32_t> ParseInt(std::string_view s)
{
    std::int32_t value = 0;
    if (s.empty() || s.front() == '+')
        return std::nullopt;
    // from_chars stops at the first character that does not fit, so the end is compared as well:
    // "12x" is refused. A number beyond 32 bits comes back as an error.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<CellColours> ParseColours(std::string_view s)
{
    if (s.size() != kCells)
        return std::nullopt;
    // Slot 0 keeps its 0, which ValidColours asks for; the first character belongs to cell 1.
    CellColours colours{};
    for (int cell = 1; cell <= kCells; ++cell) {
        const char c = s[static_cast<std::size_t>(cell - 1)];
        if (c < '1' || c > '0' + kColours)
            return std::nullopt;
        colours[cell] = c - '0';
    }
    return colours;
}

bool IsCellDigit(char c) { return c >= '1' && c <= '0' + kCells; }

// "1-2 5 3-9": a swap of 1 with 2, 1 picked first; a recolour of 5; ...
std::optional<std::vector<Move>> ParseMoves(std::string_view s)
{
    std::vector<Move> moves;
    std::size_t at = 0;
    while (at < s.size()) {
        // Tested before another move is taken, so a list of exactly kMaxHistoryMoves still passes.
        if (moves.size() == kMaxHistoryMoves)
            return std::nullopt;
        // Without a further space, find gives npos and the token runs to the end of the text. A
        // leading or doubled space yields an empty token, which matches neither form below.
        const std::size_t end = std::min(s.find(' ', at), s.size());
        const std::string_view token = s.substr(at, end - at);
        if (token.size() == 1 && IsCellDigit(token[0]))
            moves.push_back({Move::Kind::Recolour, token[0] - '0'});
        else if (token.size() == 3 && IsCellDigit(token[0]) && token[1] == '-' && IsCellDigit(token[2]))
            moves.push_back({Move::Kind::Swap, token[2] - '0', token[0] - '0'});
        else
            return std::nullopt;
        // One space between moves, none at either end.
        at = end + 1;
        // Catches a trailing space: for "5 " the token ends at 1 and at becomes 2, the size, so
        // the loop would otherwise simply finish.
        if (end < s.size() && at == s.size())
            return std::nullopt;
    }
    if (moves.empty())
        return std::nullopt;
    return moves;
}

SavedGameRead Refuse(Text why) { return {std::nullopt, std::move(why)}; }

std::optional<Text> CheckFormatLine(std::string_view line)
{
    const std::string_view format(kSavedGameFormat);
    // The length comes first, so that the character after the format name exists when it is read.
    if (line.size() <= format.size() || line.substr(0, format.size()) != format || line[format.size()] != ' ')
        return NotASavedGame();
    const std::string_view version = line.substr(format.size() + 1);
    if (version.empty() || version.size() > 12 || version.find_first_not_of("0123456789") != std::string_view::npos)
        return NotASavedGame();
    // The version is all digits by now, so a failed parse means a number too large for 32 bits,
    // which counts as newer. A lower number than the current one is refused as no saved game.
    const auto number = ParseInt(version);
    if (number && *number == kSavedGameVersion)
        return std::nullopt;
    if (!number || *number > kSavedGameVersion)
        return Newer(version);
    return NotASavedGame();
}

} // namespace

std::optional<SavedGame> SavedGameOf(const GameState& state)
{
    if (!state.GameRunning)
        return std::nullopt;
    SavedGame g;
    // Copies the GameRecord part alone; selection and history of the state do not come along.
    static_cast<GameRecord&>(g) = state;
    const auto& positions = state.History.Positions();
    // Fewer than two positions hold no move, so the game is saved without an undo list.
    if (!state.PracticeMode() || positions.size() < 2)
        return g;

    // A window of at most kMaxHistoryMoves moves, newest first kept, the
    // position on the board inside it, starting where a swap is due.
    const std::size_t last = positions.size() - 1;
    // From here on the list may be cut or dropped, but the board itself is already in g, so every
    // early return still yields a usable record.
    const std::size_t mark = std::min(state.History.Current(), last);
    // If the limit were 100, then 130 moves with the mark at 10 would give start 30, pulled back
    // to 10 so that the current position stays inside; the window then ends at 110 and the newest
    // moves drop out.
    std::size_t start = last > kMaxHistoryMoves ? last - kMaxHistoryMoves : 0;
    start = std::min(start, mark);
    // Replay begins with a swap due. When no such position lies between start and the mark, the
    // list is left out.
    while (start < mark && !positions[start].swapTurn)
        ++start;
    if (!positions[start].swapTurn)
        return g;
    const std::size_t end = std::min(last, start + kMaxHistoryMoves);
    std::vector<Move> moves;
    for (std::size_t i = start; i < end; ++i) {
        // A step that no single move explains ends the list, but the moves before it are kept.
        const auto move = MoveBetween(positions[i], positions[i + 1]);
        if (!move)
            break;
        moves.push_back(*move);
    }
    // If the list broke off before the mark, a replay could not reach the current board.
    if (moves.empty() || start + moves.size() < mark)
        return g;
    g.HistoryStart = positions[start].field;
    g.HistoryMoves = std::move(moves);
    // The mark is counted from the window's start: position 12 in a window from 10 is stored as 2.
    g.HistoryMark = mark - start;
    return g;
}

std::optional<Text> RestoreGame(const SavedGame& game, GameState& state)
{
    // All checks work on the game and a scratch state. A refusal therefore leaves the caller's
    // state as it was.
    if (auto why = CheckValues(game))
        return why;
    GameState scratch;
    if (game.MovesPerRound == kPracticeTag) {
        if (auto why = Replay(game, scratch))
            return why;
    } else {
        // A scored round starts its history afresh with the current board as the one position.
        scratch.History.Start({game.FieldColors, game.SwapTurn});
    }
    // Past this point nothing is refused. The selection is not part of a saved game, so it is
    // ended rather than left over from the previous one.
    static_cast<GameRecord&>(state) = game;
    state.GameRunning = true;
    state.EndSelection();
    state.History = std::move(scratch.History);
    return std::nullopt;
}

std::string WriteSavedGame(const SavedGame& g)
{
    // One digit per cell, from cell 1 on, without slot 0; ParseColours reads the same form.
    const auto colours = [](const CellColours& c) {
        std::string s;
        for (int cell = 1; cell <= kCells; ++cell)
            s += static_cast<char>('0' + c[cell]);
        return s;
    };
    std::string out = std::string(kSavedGameFormat) + ' ' + std::to_string(kSavedGameVersion) + '\n';
    const auto line = [&out](Key key, const std::string& value) {
        out += kKeyNames[key];
        out += '=';
        out += value;
        out += '\n';
    };
    line(kTarget, colours(g.TargetColors));
    line(kField, colours(g.FieldColors));
    line(kPicture, std::to_string(g.PictureNumber));
    line(kPoints, std::to_string(g.Points));
    line(kLives, std::to_string(g.Lives));
    line(kMovesLeft, std::to_string(g.MovesLeft));
    line(kBudget, std::to_string(g.MovesPerRound));
    line(kSwapTurn, g.SwapTurn ? "1" : "0");
    // The three history keys are written together or not at all, as the reader demands.
    if (!g.HistoryMoves.empty()) {
        std::string moves;
        for (const Move& move : g.HistoryMoves) {
            if (!moves.empty())
                moves += ' ';
            // The first pick goes in front: Swap {2, 1} is written "1-2", Recolour of 5 as "5".
            if (move.kind == Move::Kind::Swap) {
                moves += static_cast<char>('0' + move.other);
                moves += '-';
            }
            moves += static_cast<char>('0' + move.cell);
        }
        line(kStart, colours(g.HistoryStart));
        line(kMoves, moves);
        line(kMark, std::to_string(g.HistoryMark));
    }
    return out;
}

SavedGameRead ReadSavedGame(std::string_view text)
{
    if (text.size() > kMaxSavedGameBytes)
        return Refuse(TooLarge());
    // The entries are views into text, not copies, and an empty optional marks a key not yet seen.
    std::array<std::optional<std::string_view>, kKeys> values{};
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank lines count too, so the number in a message matches the line in the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (number == 1) {
            if (auto why = CheckFormatLine(line))
                return Refuse(std::move(*why));
            continue;
        }
        if (line.empty())
            continue;
        const std::size_t eq = line.find('=');
        std::size_t key = 0;
        // A line without "=" runs through to kKeys just like an unknown name. After the first line
        // the keys may come in any order.
        while (key < kKeys && (eq == std::string_view::npos || kKeyNames[key] != line.substr(0, eq)))
            ++key;
        // The key == kKeys test must stand first, as it keeps values from being indexed past its
        // end. A key given twice is refused too.
        if (key == kKeys || values[key])
            return Refuse(BadLine(number));
        values[key] = line.substr(eq + 1);
    }
    // An empty text never enters the loop and so never meets the format check.
    if (number == 0)
        return Refuse(NotASavedGame());

    SavedGame g;
    // Must precede the two helpers below, which dereference the entries without testing them.
    for (int key = 0; key < kStart; ++key)
        if (!values[static_cast<std::size_t>(key)])
            return Refuse(Missing(static_cast<Key>(key)));
    const auto colours = [&values](Key key, CellColours& out) {
        const auto c = ParseColours(*values[key]);
        if (c)
            out = *c;
        return c.has_value();
    };
    const auto integer = [&values](Key key, std::int32_t& out) {
        const auto n = ParseInt(*values[key]);
        if (n)
            out = *n;
        return n.has_value();
    };
    if (!colours(kTarget, g.TargetColors))
        return Refuse(BadValue(kTarget));
    if (!colours(kField, g.FieldColors))
        return Refuse(BadValue(kField));
    for (const auto& [key, field] :
         {std::pair{kPicture, &g.PictureNumber}, std::pair{kPoints, &g.Points}, std::pair{kLives, &g.Lives},
          std::pair{kMovesLeft, &g.MovesLeft}, std::pair{kBudget, &g.MovesPerRound}})
        if (!integer(key, *field))
            return Refuse(BadValue(key));
    // Exactly "0" or "1" is taken; "01" is refused although it would parse as an integer.
    if (*values[kSwapTurn] != "0" && *values[kSwapTurn] != "1")
        return Refuse(BadValue(kSwapTurn));
    g.SwapTurn = *values[kSwapTurn] == "1";

    // The undo list's three keys come together or not at all.
    const int history = (values[kStart] ? 1 : 0) + (values[kMoves] ? 1 : 0) + (values[kMark] ? 1 : 0);
    if (history != 0) {
        for (const Key key : {kStart, kMoves, kMark})
            if (!values[key])
                return Refuse(Missing(key));
        if (!colours(kStart, g.HistoryStart))
            return Refuse(BadValue(kStart));
        auto moves = ParseMoves(*values[kMoves]);
        if (!moves)
            return Refuse(BadValue(kMoves));
        g.HistoryMoves = std::move(*moves);
        std::int32_t mark = 0;
        // ParseInt accepts a minus sign, and a negative mark would turn into a huge size_t. The
        // upper limit is tested in Replay, against the number of moves.
        if (!integer(kMark, mark) || mark < 0)
            return Refuse(BadValue(kMark));
        g.HistoryMark = static_cast<std::size_t>(mark);
    }

    // Restoring into a throwaway state applies the same rules as loading, so a SavedGame is
    // returned only if RestoreGame accepts it.
    GameState scratch;
    if (auto why = RestoreGame(g, scratch))
        return Refuse(std::move(*why));
    return {std::move(g), {}};
}

} // namespace chromalia
